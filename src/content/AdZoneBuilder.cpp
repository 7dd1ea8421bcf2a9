// Interstitial pacing in the city: the pacing service, its "Ad in: N" countdown above
// every dialog (below the advertisement itself), and the ad zones marked on the pavement.
#include <vector>

#include "content/Colliders.h"
#include "content/GuidanceBuilder.h"
#include "content/UiKit.h"
#include "monetization/AdTriggerZone.h"
#include "monetization/InterstitialAdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel3D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sky::content {
namespace {

const Vec3 kZoneSize{4, 3, 4};

void AddZone(World& world, GameObject* parent, const Vec3& centre, int number) {
    GameObject* zone = world.CreateObject("AdZone (" + std::to_string(number) + ")", parent);
    zone->transform().SetPosition(centre);
    AddTriggerCollider(zone, kZoneSize);
    zone->AddComponent<AdTriggerZone>();
    auto* pad = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, "Pad", zone);
    pad->transform().SetLocalPosition(Vec3(0, -kZoneSize.y * 0.5f + 0.03f, 0));
    pad->transform().SetLocalScale(Vec3(kZoneSize.x, 0.04f, kZoneSize.z));
    auto m = Material::Create(ShaderKind::Unlit, "AdZone");
    m->SetColor(Color(0.9f, 0.3f, 0.8f, 0.45f));
    m->SetTransparent(true);
    pad->SetSharedMaterial(m);
    pad->castShadows = false;
    auto* label = world.CreateObject("Label", zone)->AddComponent<TextLabel3D>();
    label->transform().SetLocalPosition(Vec3(0, 0.2f, 0));
    label->text = "AD ZONE";
    label->color = Color(1, 0.6f, 0.95f);
    label->fontSize = 0.6f;
}

}  // namespace

const std::vector<Vec3>& DefaultAdZones() {
    // On the plaza north-east of the pad (clear of the pet machines to the east, the
    // board, the instant win orb, the portal's offer and the tutorial's way south), and
    // on the avenue of the second district.
    static const std::vector<Vec3> zones = {{7, 1.75f, 15}, {-25, 1.5f, 100}};
    return zones;
}

void AddInterstitialPacing(World& world) {
    World::ConstructionScope scope(world);
    GameObject* root = &RootCanvas(world, "InterstitialCountdown", modal::kAboveDialogsSortOrder)->gameObject();
    Image* panel = UiPanel(world, "Panel", root, layout::kCentre, {0, 200}, {520, 130}, Color(0.1f, 0.08f, 0.16f, 0.9f));
    panel->raycastTarget = false;
    Text* text = UiLabel(world, "Text", &panel->gameObject(), layout::kCentre, Vec2(0), {500, 120}, 56, "");
    text->bold = true;
    auto* pacing = world.CreateObject("InterstitialAdsManager")->AddComponent<InterstitialAdsManager>();
    pacing->countdownImage = panel;
    pacing->countdownText = text;
    GameObject* zones = world.CreateObject("AdZones", world.Find("City"));
    int number = 1;
    for (const Vec3& centre : DefaultAdZones()) AddZone(world, zones, centre, number++);
}

}  // namespace sky::content
