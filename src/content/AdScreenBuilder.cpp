#include "content/AdScreenBuilder.h"

#include "content/ProgressionBuilder.h"
#include "content/UiKit.h"
#include "monetization/AdScreen.h"
#include "monetization/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sky::content {
namespace {

using layout::kBottom;
using layout::kCentre;
using layout::kTop;
using layout::kTopRight;
// Above the game's dialogs, below the advertisement itself.
constexpr int kErrorSortOrder = 900;

void BuildErrorOverlay(World& world) {
    GameObject* root = &RootCanvas(world, "AdsError", kErrorSortOrder)->gameObject();
    Image* box = UiPanel(world, "Overlay", root, kBottom, {0, 420}, {820, 150}, Color(0.55f, 0.1f, 0.1f, 0.92f));
    box->raycastTarget = false;  // a notice: the game under it stays clickable
    Text* message = UiLabel(world, "Message", &box->gameObject(), kCentre, Vec2(0), {780, 130}, 48, "");
    message->bold = true;
    auto* ads = world.FindObjectOfType<AdsManager>(true);
    if (!ads) {
        Log::Warning("[AdScreenBuilder] AdsManager не найден, оверлей ошибок рекламы не подключён");
        return;
    }
    ads->errorOverlay = &box->gameObject();
    ads->errorMessageText = message;
}

}  // namespace

AdScreen* BuildAdScreen(World& world) {
    World::ConstructionScope scope(world);
    BuildErrorOverlay(world);
    Canvas* canvas = RootCanvas(world, "AdScreen", AdScreen::kSortOrder);
    GameObject* root = &canvas->gameObject();
    auto* screen = root->AddComponent<AdScreen>();
    // Opaque and a raycast target: nothing of the game shows through or takes a click.
    Image* page = UiPanel(world, "Page", root, kCentre, Vec2(0), Vec2(0), Color(0.05f, 0.06f, 0.1f, 1));
    page->gameObject().GetComponent<RectTransform>()->Stretch();
    GameObject* p = &page->gameObject();
    // Laid out to read on a landscape screen (a 1920 x 1080 canvas) as on a portrait one.
    Text* format = UiLabel(world, "Format", p, kTop, {0, -110}, {1000, 90}, 58, "");
    format->bold = true;
    Text* network = UiLabel(world, "Network", p, kTop, {0, -185}, {1000, 60}, 36, "");
    network->color = Color(0.7f, 0.74f, 0.82f, 1);
    Image* creative = UiPanel(world, "Creative", p, kCentre, {0, 0}, {760, 400}, Color(0.2f, 0.45f, 0.85f, 1));
    creative->raycastTarget = false;
    UiLabel(world, "Text", &creative->gameObject(), kCentre, Vec2(0), {700, 380}, 64, "Simulated advertisement")
        ->bold = true;
    Text* countdown = UiLabel(world, "Countdown", p, kBottom, {0, 250}, {900, 100}, 60, "");
    Text* granted = UiLabel(world, "RewardGranted", p, kBottom, {0, 250}, {900, 100}, 64, "Reward granted");
    granted->bold = true;
    granted->color = Color(1, 0.84f, 0.2f, 1);
    Text* hint = UiLabel(world, "Hint", p, kBottom, {0, 150}, {900, 70}, 36, "");
    hint->color = Color(1, 0.6f, 0.55f, 1);
    Button* close = UiButton(world, "CloseButton", p, kTopRight, {-150, -110}, {240, 110}, "Close",
                             Color(0.3f, 0.3f, 0.36f, 1));
    screen->panel = p;
    screen->formatText = format;
    screen->networkText = network;
    screen->countdownText = countdown;
    screen->rewardGranted = &granted->gameObject();
    screen->hintText = hint;
    screen->closeButton = close;
    if (GameObject* hud = world.FindWithTag("GameCanvas")) screen->coveredCanvas = hud->GetComponent<Canvas>();
    // On the dialog rule too, so any dialog opened under the advertisement waits for it to close.
    // Escape presses its close button, which is only there once closing is allowed; the key
    // is then the advertisement's alone and reaches no game code.
    MakeModal(p, modal::kAdvertisement, close);
    p->SetActive(false);
    return screen;
}

}  // namespace sky::content
