/*
 * Collects the current sky state into ordered JSON, reading render settings, main camera and zone
 * controller without changing them. Values that cannot be found become null, so the keys stay the
 * same in each section.
 */
#include "ambience/SkyDump.h"

#include "ambience/SkyboxController.h"
#include "ambience/SkyboxExposureChanger.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/text/Format.h"

namespace sky {
namespace {
using Json = nlohmann::ordered_json;
// Goes through the shortest decimal text, so 0.1f is dumped as 0.1 and not as 0.10000000149.
double Num(float f) { return std::stod(text::Shortest(f)); }
}  // namespace

nlohmann::ordered_json SkyDumpSection(World& world) {
    const RenderSettings* rs = RenderSettings::Of(world);
    const Camera* cam = Camera::main();
    if (!rs || !cam) return nullptr;
    Json s = Json::object();
    float exposure = 0;
    // Null covers both a missing sky material and one without this property.
    s["exposure"] = rs->skybox && rs->skybox->TryGetFloat(SkyboxExposureChanger::kExposure, exposure)
                        ? Json(Num(exposure))
                        : Json(nullptr);
    const Color c = cam->backgroundColor;
    s["backgroundColor"] = Json::array({Num(c.r), Num(c.g), Num(c.b), Num(c.a)});
    const SkyboxController* zones = world.FindObjectOfType<SkyboxController>();
    const SkyboxController::SkyboxZone* zone = zones ? zones->current() : nullptr;
    s["zone"] = zone ? Json(zone->zoneName) : Json(nullptr);
    return s;
}

}  // namespace sky
