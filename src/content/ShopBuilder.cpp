/*
 * Assembles three dialogs with a common layout, a root canvas, a screen that can be hidden and a
 * panel in it, and connects their controls to the managers placed on the roots. Two of them show
 * models that stand on stages far from the city: a camera there draws into a render texture, and a
 * picture in the panel shows that texture. Pieces are often found by object name, so the names of
 * models, outfit categories and button captions must agree with the code that creates them.
 * BuildShopAndLocations finds the HUD by its tag and runs the three builders in an order that
 * matters.
 */
#include "content/ShopBuilder.h"

#include <memory>
#include <string>

#include "content/OutfitBuilder.h"
#include "content/PlayerBuilder.h"
#include "content/ShopStage.h"
#include "content/Templates.h"
#include "content/UiKit.h"
#include "core/GameLevelsManager.h"
#include "hud/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "save/GameSaveManager.h"
#include "shop/ModelButtonRotator.h"
#include "shop/PlayerNameText.h"
#include "shop/PlayerOutfit.h"
#include "shop/ShopCameraInventoryController.h"
#include "shop/ShopItemManager.h"
#include "shop/ShopManager.h"
#include "shop/ShopPlayerInventory.h"
#include "shop/ShopPlayerInventoryApply.h"
#include "shop/ShopPlayerNameChanger.h"
#include "shop/StartShopManager.h"

namespace sky::content {
namespace {

using layout::kBottom;
using layout::kCentre;
using layout::kTop;
using layout::kTopLeft;

// Far beyond the far plane of the city's camera (2 km) from anywhere in the city.
const Vec3 kPreviewStage(0, 0, -4000);
// 30 units beside the other stage. At the sizes set below, the widest view covers under 4 units,
// so neither camera shows the other's models.
const Vec3 kSelectionStage(30, 0, -4000);
const Color kPanelColor{0.08f, 0.1f, 0.18f, 0.96f};
const Color kYes{0.2f, 0.68f, 0.3f, 1};
const Color kNo{0.8f, 0.26f, 0.26f, 1};
const Color kNeutral{0.25f, 0.4f, 0.8f, 1};
const Color kStepper{0.3f, 0.36f, 0.55f, 1};
const Color kPictureBackground{0.32f, 0.42f, 0.6f};

// ---------------------------------------------------------------- pieces

// A full-screen root canvas holding a hidden "Screen": the dialog as a whole (backdrop
// and panel), so the backdrop goes with it when another dialog takes the screen.
GameObject* DialogScreen(World& world, const std::string& name, int sortOrder, int priority, GameObject*& root) {
    // The canvas goes out through `root`, the screen is the return value. Managers go on the root
    // and only the screen is switched off, so a manager's object stays active while its dialog is
    // hidden. The screen comes back active: each caller hides it once its content is built.
    root = &RootCanvas(world, name, sortOrder)->gameObject();
    GameObject* screen = UiElement(world, "Screen", root, kCentre, kCentre, Vec2(0), Vec2(0));
    screen->GetComponent<RectTransform>()->Stretch();
    UiBackdrop(world, screen, Color(0, 0, 0, 0.55f));
    MakeModal(screen, priority);
    return screen;
}

// Builds the panel that shrinks as a whole when the canvas has less room than `size` and the
// margin need. The title is 60 narrower than the panel and does not wrap, so it stays on one line.
GameObject* DialogPanel(World& world, GameObject* screen, Vec2 size, const std::string& title) {
    GameObject* panel = &UiPanel(world, "Panel", screen, kCentre, Vec2(0), size, kPanelColor)->gameObject();
    auto* rect = panel->GetComponent<RectTransform>();
    rect->shrinkToFit = true;
    rect->fitMargin = layout::kEdge;
    Text* heading = UiLabel(world, "Title", panel, kTop, {0, -70}, {size.x - 60, 90}, 52, title);
    heading->bold = true;
    heading->wordWrap = false;
    return panel;
}

// `position` counts from the parent's top left corner, so a negative y goes down. The texture is
// the only link to the stage: its camera must be given the same one.
RawImage* Picture(World& world, const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                  const std::shared_ptr<RenderTexture>& texture) {
    GameObject* g = UiElement(world, name, parent, kTopLeft, kTopLeft, position, size);
    auto* frame = g->AddComponent<RawImage>();
    frame->texture = texture;
    frame->raycastTarget = false;
    return frame;
}

// A camera of a preview stage: in front of the models, looking back at them.
Camera* StageCamera(World& world, GameObject* stage, const Vec3& localPosition, float size,
                    const std::shared_ptr<RenderTexture>& texture) {
    GameObject* g = world.CreateObject("Camera", stage);
    g->transform().SetLocalPosition(localPosition);
    // Turned by 180 degrees the camera looks along -Z, so it must stand at a positive local Z, as
    // with the 5 and 4 its callers pass.
    g->transform().SetLocalEulerAngles({8, 180, 0});  // a little from above: the floor shows
    auto* cam = g->AddComponent<Camera>();
    cam->orthographic = true;
    // This is half the height of the view; the width follows from the texture's shape. Size 1.2 on
    // a 512 by 768 texture shows 2.4 units of height and 1.6 of width.
    cam->orthographicSize = size;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 30;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = kPictureBackground;
    cam->targetTexture = texture;
    return cam;
}

void Floor(World& world, GameObject* parent, const Vec3& at) {
    auto* disc = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cylinder, "Floor", parent);
    // The disc is lowered by as much as its vertical scale, 0.02. For a primitive reaching one
    // unit above its centre this puts the top face exactly at `at`, where the models' feet are.
    disc->transform().SetLocalPosition(at + Vec3(0, -0.02f, 0));
    disc->transform().SetLocalScale(Vec3(1.2f, 0.02f, 1.2f));
    disc->SetSharedMaterial(CityMaterials::Shared().pavement);
    // The tint is set on this renderer alone: the pavement material is shared, and recolouring it
    // would show wherever else it is used.
    disc->instanceColor = Color(0.75f, 0.78f, 0.85f);
    disc->castShadows = false;
}

InputField* NameField(World& world, GameObject* parent, Vec2 position, Vec2 size) {
    Image* back = UiPanelAt(world, "NameInput", parent, kTopLeft, kTopLeft, position, size, Color(1, 1, 1, 0.95f));
    auto* field = back->gameObject().AddComponent<InputField>();
    field->characterLimit = static_cast<int>(kMaxPlayerNameLength);
    // Text and placeholder get the same box, 15 in from the sides and 5 from top and bottom, so
    // the hint stands where the typed name will appear.
    Text* text = UiText(world, "Text", &back->gameObject(), kCentre, kCentre, Vec2(0), size - Vec2(30, 10), 38,
                        TextAlignment::MiddleLeft, Color(0.08f, 0.1f, 0.18f, 1));
    text->richText = false;  // a name shows exactly as typed
    Text* hint = UiText(world, "Placeholder", &back->gameObject(), kCentre, kCentre, Vec2(0), size - Vec2(30, 10), 38,
                        TextAlignment::MiddleLeft, Color(0.4f, 0.42f, 0.5f, 1));
    hint->text = "Your name";
    field->textComponent = text;
    field->placeholder = hint;
    return field;
}

// ---------------------------------------------------------------- character selection

void BuildCharacterSelection(World& world, GameObject* player, GameObject* hud) {
    // The stage is separate from the outfit shop's and has its own pair of models, so posing them
    // here does not touch the player.
    GameObject* stage = world.CreateObject("SelectionStage");
    stage->transform().SetPosition(kSelectionStage);
    GameObject* characters = world.CreateObject("Characters", stage);
    CharacterModels pair = BuildCharacterModels(world, characters);
    // The camera looks back at the models: +X shows on the picture's left.
    pair.model1->transform().SetLocalPosition({0.8f, 0, 0});
    pair.model2->transform().SetLocalPosition({-0.8f, 0, 0});
    // Both characters belong in the portraits, so the second is switched on whatever state the
    // builder left it in.
    pair.model2->SetActive(true);
    for (float x : {0.8f, -0.8f}) Floor(world, stage, {x, 0, 0});
    // The same 900 by 520 as the picture that shows it, so the portraits are not stretched. Change
    // both sizes together.
    auto portraits = std::make_shared<RenderTexture>(900, 520, "Portraits");
    StageCamera(world, stage, {0, 1.6f, 5}, 1.05f, portraits);

    GameObject* root = nullptr;
    GameObject* screen = DialogScreen(world, "CharacterSelect", 30, modal::kStartScreen, root);
    GameObject* panel = DialogPanel(world, screen, {980, 900}, "Choose your character");
    Picture(world, "Portraits", panel, {40, -130}, {900, 520}, portraits);
    // Each button stands under the character it picks: model 1 at +X shows on the left, so its
    // button is anchored at 0.27 of the width and model 2's at 0.73.
    Button* first = UiButton(world, "ApplyModel1Button", panel, {0.27f, 0}, {0, 110}, {400, 130},
                             StartShopManager::kModel1Name, kYes, 48);
    Button* second = UiButton(world, "ApplyModel2Button", panel, {0.73f, 0}, {0, 110}, {400, 130},
                              StartShopManager::kModel2Name, kYes, 48);
    // While model 2 is locked its caption gives way to the advertisement mark.
    GameObject* mark = &UiPanel(world, "RewardIcon", &second->gameObject(), kCentre, Vec2(0), {400, 130},
                                Color(0.95f, 0.7f, 0.15f, 1))
                            ->gameObject();
    // The mark is as large as the button, 400 by 130, so it must not catch the presses meant for
    // the button.
    mark->GetComponent<Image>()->raycastTarget = false;
    UiLabel(world, "Caption", mark, kCentre, Vec2(0), {380, 120}, 36, std::string(StartShopManager::kModel2Name) + " (AD)")
        ->bold = true;
    auto* shownWith = screen->AddComponent<ShownWith>();
    shownWith->target = Ref<GameObject>(stage);
    // Stage and screen start hidden in step; from then on ShownWith switches the stage whenever
    // the screen is shown or hidden.
    stage->SetActive(false);
    screen->SetActive(false);

    auto* shop = root->AddComponent<StartShopManager>();
    shop->player = Ref<GameObject>(player);
    // The choice concerns the player's own models, not the pair on the stage. With no player or no
    // "Characters" child the references stay empty and the dialog is still built.
    GameObject* models = player ? player->FindChild("Characters") : nullptr;
    shop->model1 = Ref<GameObject>(models ? models->FindChild("Blocky") : nullptr);
    shop->model2 = Ref<GameObject>(models ? models->FindChild("Nova") : nullptr);
    shop->startShopUI = Ref<GameObject>(screen);
    shop->gameCanvas = Ref<GameObject>(hud);
    shop->applyModel1Button = first;
    shop->applyModel2Button = second;
    // The caption is looked up by name and used at once, so UiButton has to give each button a
    // child called "Text" that holds a Text.
    shop->model1ButtonText = first->gameObject().FindChild("Text")->GetComponent<Text>();
    shop->model2ButtonText = second->gameObject().FindChild("Text")->GetComponent<Text>();
    shop->model2RewardIcon = Ref<GameObject>(mark);
}

// ---------------------------------------------------------------- outfit shop

struct Preview {
    GameObject* stage = nullptr;
    // Carries the ModelButtonRotator. Floor and camera hang on the stage instead, so they do not
    // turn with the model.
    GameObject* model = nullptr;
    GameObject* outfit = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<RenderTexture> texture;
};

// Returns the stage active; the caller hides it after connecting everything. The player may be
// null: the mirror then has no source and leaves the models as they were built.
Preview BuildPreviewStage(World& world, GameObject* player) {
    Preview p;
    p.stage = world.CreateObject("ShopPreview");
    p.stage->transform().SetPosition(kPreviewStage);
    Floor(world, p.stage, Vec3(0));
    p.model = world.CreateObject("Model", p.stage);
    GameObject* characters = world.CreateObject("Characters", p.model);
    BuildCharacterModels(world, characters);
    p.outfit = BuildOutfit(world, p.model, characters);
    // The preview has clothes and a PlayerOutfit of its own, apart from those on the player. The
    // shop manager later receives both.
    p.outfit->AddComponent<PlayerOutfit>()->partsParent = Ref<GameObject>(p.outfit);
    // Placed on the stage itself, so the shown character is copied again each time the stage is
    // enabled, also after the player has changed character.
    auto* mirror = p.stage->AddComponent<MirrorShownModel>();
    mirror->source = Ref<GameObject>(player ? player->FindChild("Characters") : nullptr);
    mirror->target = Ref<GameObject>(characters);
    // 512 by 768 has the same 2 to 3 shape as the 400 by 600 picture in the panel, so the model is
    // scaled without distortion.
    p.texture = std::make_shared<RenderTexture>(512, 768, "ShopPreview");
    p.camera = StageCamera(world, p.stage, {0, 1.55f, 4}, 1.2f, p.texture);
    return p;
}

void CategoryRow(World& world, GameObject* rows, const std::string& category, int index, const Preview& preview,
                 GameObject* player) {
    // Rows are 74 high and start 84 apart: index 1 spans y -84 to -158 and index 2 starts at -168,
    // which leaves a gap of 10.
    GameObject* row = UiElement(world, category, rows, kTopLeft, kTopLeft, {0, -84.0f * static_cast<float>(index)}, {500, 74});
    UiText(world, "Caption", row, {0, 0.5f}, {0, 0.5f}, {10, 0}, {240, 70}, 36, TextAlignment::MiddleLeft)->text = category;
    Button* minus = UiButton(world, "MinusButton", row, {1, 0.5f}, {-150, 0}, {110, 70}, "<", kStepper, 44);
    Button* plus = UiButton(world, "PlusButton", row, {1, 0.5f}, {-30, 0}, {110, 70}, ">", kStepper, 44, {1, 0.5f});
    // With the pivot on the right edge, as for the plus button, the offsets count from the row's
    // right edge to the button's. In a row 500 wide, minus covers 240 to 350 and plus 360 to 470.
    minus->gameObject().GetComponent<RectTransform>()->pivot = {1, 0.5f};
    auto* items = row->AddComponent<ShopItemManager>();
    items->playerTransform = Ref<Transform>(player ? &player->transform() : nullptr);
    // The buttons step through the preview's clothes, not the player's. BuildOutfitShop makes a
    // row only for a category found there, so this lookup succeeds.
    items->itemsParent = Ref<GameObject>(preview.outfit->FindChild(category));
    items->buttonPlus = plus;
    items->buttonMinus = minus;
}

void BuildOutfitShop(World& world, GameObject* player, GameObject* hud) {
    // The player's "Outfit" must exist before this call. The check comes before anything is
    // created, so a missing player or outfit leaves no half-built shop, and the other two dialogs
    // are still built.
    GameObject* playerOutfitRoot = player ? player->FindChild("Outfit") : nullptr;
    if (!playerOutfitRoot) {
        Log::Error("ShopBuilder: у игрока нет Outfit, магазин одежды не построен.");
        return;
    }
    auto* playerOutfit = playerOutfitRoot->AddComponent<PlayerOutfit>();
    playerOutfit->partsParent = Ref<GameObject>(playerOutfitRoot);
    auto* apply = playerOutfitRoot->AddComponent<ShopPlayerInventoryApply>();
    apply->partsParent = Ref<GameObject>(playerOutfitRoot);
    // The save manager is pointed at the player's parts, not the preview's. A world without one
    // still gets its shop.
    if (auto* save = world.FindObjectOfType<GameSaveManager>()) save->partsParent = Ref<GameObject>(playerOutfitRoot);

    Preview preview = BuildPreviewStage(world, player);
    GameObject* root = nullptr;
    GameObject* screen = DialogScreen(world, "OutfitShop", 25, modal::kShop, root);
    GameObject* panel = DialogPanel(world, screen, {1000, 1140}, "Outfit Shop");
    RawImage* view = Picture(world, "Preview", panel, {40, -140}, {400, 600}, preview.texture);
    auto* cameraMoves = view->gameObject().AddComponent<ShopCameraInventoryController>();
    cameraMoves->previewCamera = preview.camera;
    // These repeat numbers set elsewhere: -140 is the y of the picture above, 4 and 1.2 are the
    // camera's local Z and size in BuildPreviewStage. Change them together.
    cameraMoves->defaultPosY = -140;
    cameraMoves->defaultPosZ = 4;
    cameraMoves->defaultSize = 1.2f;
    auto* rotator = preview.model->AddComponent<ModelButtonRotator>();
    rotator->rotateLeftButton =
        UiButton(world, "RotateLeftButton", panel, kTopLeft, {40, -760}, {190, 84}, "< Turn", kNeutral, 34, kTopLeft);
    rotator->rotateRightButton =
        UiButton(world, "RotateRightButton", panel, kTopLeft, {250, -760}, {190, 84}, "Turn >", kNeutral, 34, kTopLeft);

    Button* character = UiButton(world, "CharacterButton", panel, kTopLeft, {40, -860}, {400, 84}, "Change character",
                                 Color(0.55f, 0.3f, 0.75f, 1), 34, kTopLeft);
    GameObject* rows = UiElement(world, "Categories", panel, kTopLeft, kTopLeft, {470, -140}, {500, 600});
    int index = 0;
    // `index` advances only for categories the preview has, so a missing one leaves no hole in the
    // column.
    for (const char* category : PlayerOutfit::kCategories)
        if (preview.outfit->FindChild(category)) CategoryRow(world, rows, category, index++, preview, player);

    UiText(world, "NameCaption", panel, kTopLeft, kTopLeft, {480, -740}, {480, 40}, 30, TextAlignment::MiddleLeft)->text =
        "Name";
    InputField* name = NameField(world, panel, {470, -780}, {500, 84});
    auto* names = name->gameObject().AddComponent<ShopPlayerNameChanger>();
    names->nameInputField = name;

    Button* buy = UiButton(world, "BuyButton", panel, kBottom, {-170, 90}, {420, 120}, "Dress up (AD)", kYes, 42);
    Button* exit = UiButton(world, "ExitShopButton", panel, kBottom, {240, 90}, {300, 120}, "Close", kNo, 42);
    // The second call for this screen: DialogScreen made it a dialog before the exit button
    // existed, and this one names the button that closes it.
    MakeModal(screen, modal::kShop, exit);
    screen->SetActive(false);
    preview.stage->SetActive(false);

    auto* inventory = root->AddComponent<ShopPlayerInventory>();
    // The two ends of the dressing meet here: the parts are the preview's, while `apply` was given
    // the player's parts above.
    inventory->partsParent = Ref<GameObject>(preview.outfit);
    inventory->targetApplyScript = apply;
    auto* shop = root->AddComponent<ShopManager>();
    shop->shopCanvas = Ref<GameObject>(screen);
    shop->gameCanvas = Ref<GameObject>(hud);
    // Under the counters and the growth line: the right edge is the settings', the pets'
    // and, on a landscape phone, the zoom slider's.
    shop->shopButton = UiButton(world, "ShopButton", hud, kTopLeft, {layout::kEdge, -(layout::kEdge + 360)}, {200, 80},
                                "Shop", Color(0.55f, 0.3f, 0.75f, 0.9f), 34, kTopLeft);
    shop->exitShopButton = exit;
    shop->buyButton = buy;
    shop->shopPlayerInventory = inventory;
    shop->shopPlayerNameChanger = names;
    shop->playerOutfit = playerOutfit;
    shop->shopPlayerOutfit = preview.outfit->GetComponent<PlayerOutfit>();
    // The whole stage: the preview model poses only while someone looks at it.
    shop->cameraPlayerView = Ref<GameObject>(preview.stage);
    // The character selection again, from the shop: what the dressing is for.
    Ref<ShopManager> shopRef(shop);
    // The handler keeps a Ref instead of the raw pointer and resolves it at each click; if the
    // manager is gone, the click does nothing.
    character->onClick.AddListener([shopRef] {
        ShopManager* s = shopRef.Get();
        if (!s) return;
        // The shop closes before the selection opens, so the two dialogs do not compete for the
        // screen. Without a UIManager the click just closes the shop.
        s->CloseShop();
        if (UIManager* ui = UIManager::Instance()) ui->ShowCharacterSelection();
    });
}

// ---------------------------------------------------------------- locations

struct District {
    const char* name;
    Color picture;
};

void BuildLocationScreen(World& world, const Vec3& start) {
    GameObject* root = nullptr;
    GameObject* screen = DialogScreen(world, "LocationSelect", 30, modal::kStartScreen, root);
    GameObject* panel = DialogPanel(world, screen, {980, 620}, "Choose a location");
    auto* levels = root->AddComponent<GameLevelsManager>();
    const District districts[] = {{"Downtown", Color(0.95f, 0.7f, 0.35f)},
                                  {"Harbour", Color(0.3f, 0.65f, 0.95f)},
                                  {"Skyline", Color(0.55f, 0.4f, 0.85f)}};
    for (int i = 0; i < 3; ++i) {
        const District& d = districts[i];
        // Names and level indices count from 1 while `i` counts from 0: `i` = 2 gives "Map3Button"
        // and levelIndex 3. The cards sit at x -310, 0 and 310; at 280 wide they leave 30 between
        // them and take 900 of the panel's 980.
        const std::string number = std::to_string(i + 1);
        Button* card = UiButton(world, "Map" + number + "Button", panel, kCentre, {-310.0f + 310.0f * static_cast<float>(i), -50},
                                {280, 380}, "", Color(0.16f, 0.2f, 0.32f, 1));
        GameObject* g = &card->gameObject();
        Image* picture = UiPanel(world, "Picture", g, kTop, {0, -130}, {240, 220}, d.picture);
        picture->raycastTarget = false;
        UiLabel(world, "Name", g, kBottom, {0, 70}, {260, 70}, 40, d.name)->bold = true;
        // It has the picture's anchor and offset, so it lies across the picture's middle. The open
        // district gets one too; the manager receives it along with isUnlocked.
        Text* lock = UiLabel(world, "Lock", g, kTop, {0, -130}, {240, 80}, 36, "LOCKED");
        lock->bold = true;
        lock->backgroundColor = Color(0, 0, 0, 0.6f);
        LevelMapData map;
        map.mapButton = card;
        map.mapImage = picture;
        map.mapLockImage = Ref<GameObject>(&lock->gameObject());
        map.levelName = d.name;
        map.levelIndex = i + 1;
        map.isUnlocked = i == 0;
        // Entries go in district order, the order that the three light intensities below follow as
        // well.
        levels->levelMaps.push_back(map);
    }
    levels->startScreenCanvas = Ref<GameObject>(screen);
    levels->startPosition = start;
    // Each district has its own sun: a bright harbour, an evening skyline.
    levels->map1LightIntensity = 0.85f;
    levels->map2LightIntensity = 1.25f;
    levels->map3LightIntensity = 0.5f;
    // Without render settings the light is left as it was, and the screen is still built.
    if (auto* rs = RenderSettings::Of(world)) levels->directionalLight = rs->sun;
    screen->SetActive(false);
}

}  // namespace

void BuildShopAndLocations(World& world, GameObject* player, const Vec3& start) {
    World::ConstructionScope scope(world);
    // The HUD must be built and tagged before this call: the shop button is placed on it, and two
    // managers keep it as their gameCanvas.
    GameObject* hud = world.FindWithTag("GameCanvas");
    // The shop shows the HUD when it sets itself up; the character selection, built after
    // it, sets up later and hides the HUD again on a first start.
    BuildOutfitShop(world, player, hud);
    BuildCharacterSelection(world, player, hud);
    BuildLocationScreen(world, start);
}

}  // namespace sky::content
