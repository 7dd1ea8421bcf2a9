/*
 * Turns the portals and the rebirth station into JSON sections, reading their state without
 * changing it. The ordered type keeps the keys in the order they are written here.
 */
#include "progression/ProgressionDump.h"

#include "platform/core/World.h"
#include "progression/PortalController.h"
#include "progression/RebirthController.h"

namespace sky {

nlohmann::ordered_json PortalsDumpSection(World& world) {
    // Made an array explicitly, so a scene without portals gives an empty list rather than null.
    auto out = nlohmann::ordered_json::array();
    for (PortalController* portal : world.FindObjectsOfType<PortalController>()) {
        nlohmann::ordered_json p;
        p["name"] = portal->portalName;
        p["state"] = PortalController::StateName(portal->state());
        // The raw field: a negative price appears as it was set, although Price() reads it as 0.
        p["price"] = portal->winsToOpen;
        out.push_back(std::move(p));
    }
    return out;
}

nlohmann::ordered_json RebirthDumpSection(World& world) {
    RebirthController* r = world.FindObjectOfType<RebirthController>();
    if (!r) return nullptr;
    nlohmann::ordered_json out;
    out["count"] = r->rebirthCount;
    out["nextPrice"] = r->winsForRebirth;
    out["bonus"] = r->rebirthBonus;
    out["freeRebirthSecondsLeft"] = r->FreeRebirthSecondsLeft();
    out["freeRebirthProcessing"] = r->isFreeRebirthProcessing();
    return out;
}

}  // namespace sky
