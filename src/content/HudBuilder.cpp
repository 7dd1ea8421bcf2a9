#include "content/HudBuilder.h"

#include <string>

#include "content/ProgressionBuilder.h"
#include "content/SettingsBuilder.h"
#include "hud/PlayerUIManager.h"
#include "hud/UIManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sky::content {
namespace {

constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kCentre{0.5f, 0.5f};

const Color kPanel{0.06f, 0.08f, 0.14f, 0.72f};
const Color kCaption{0.75f, 0.8f, 0.9f, 1};

GameObject* Element(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot,
                    Vec2 position, Vec2 size) {
    return UiElement(world, name, parent, anchor, pivot, position, size);
}

Text* Label(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 position,
            Vec2 size, float fontSize, TextAlignment alignment, const Color& color = Color::White()) {
    auto* text = Element(world, name, parent, anchor, pivot, position, size)->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = alignment;
    text->color = color;
    text->raycastTarget = false;
    text->wordWrap = false;
    return text;
}

Image* Panel(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 position,
             Vec2 size, const Color& color) {
    auto* image = Element(world, name, parent, anchor, pivot, position, size)->AddComponent<Image>();
    image->color = color;
    return image;
}

// A burst of sparks in the counter's colour; its lifetime decides when the HUD removes it.
Template Sparks(Color color) {
    return [color](World& world, GameObject* parent) {
        GameObject* g = Element(world, "BonusSparks", parent, kCentre, kCentre, Vec2(0), Vec2(10));
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->duration = 0.3f;
        ps->looping = false;
        ps->rateOverTime = 0;
        ps->bursts = {ParticleBurst{0, 24, 1, 0.01f}};
        ps->startLifetime = FloatRange(0.35f, 0.7f);
        ps->startSpeed = FloatRange(2, 4);
        ps->startSize = FloatRange(0.1f, 0.2f);
        ps->startColor = ColorRange(color, Color(1, 1, 1, 1));
        ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
        ps->shape = ParticleShape::Sphere;
        ps->radius = 0.2f;
        ps->playOnAwake = true;
        return g;
    };
}

// One counter in the top-left column: a backing panel, a coloured badge, a caption
// and the number itself (centred on its own pivot, so a pulse grows in place).
Text* Counter(World& world, GameObject* hud, const std::string& name, const std::string& caption, float top,
              const Color& badge) {
    GameObject* panel = &Panel(world, name, hud, kTopLeft, kTopLeft, {32, -top}, {300, 96}, kPanel)->gameObject();
    Panel(world, "Icon", panel, {0, 0.5f}, {0, 0.5f}, {16, 0}, {56, 56}, badge);
    Label(world, "Caption", panel, {0, 1}, {0, 1}, {88, -6}, {200, 30}, 22, TextAlignment::MiddleLeft, kCaption)
        ->text = caption;
    Text* value = Label(world, "Text", panel, {0, 0}, kCentre, {188, 34}, {200, 56}, 44, TextAlignment::MiddleLeft);
    value->bold = true;
    return value;
}

Button* TextButton(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot,
                   Vec2 position, Vec2 size, const std::string& caption, float fontSize, const Color& color) {
    Image* image = Panel(world, name, parent, anchor, pivot, position, size, color);
    auto* button = image->gameObject().AddComponent<Button>();
    Text* label = Label(world, "Text", &image->gameObject(), kCentre, kCentre, Vec2(0), size, fontSize,
                        TextAlignment::MiddleCenter);
    label->text = caption;
    label->bold = true;
    return button;
}

Canvas* RootCanvas(World& world, const std::string& name, int sortOrder) {
    GameObject* g = world.CreateObject(name);
    auto* canvas = g->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    // Halfway between width and height: a landscape screen gets a 1920 x 1080 canvas.
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortOrder = sortOrder;
    return canvas;
}

}  // namespace

GameObject* BuildHud(World& world) {
    World::ConstructionScope scope(world);
    GameObject* hud = &RootCanvas(world, "HUD", 0)->gameObject();
    hud->tag = "GameCanvas";
    GameObject* settings = BuildSettingsScreen(world);

    auto* source = hud->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->outputGroup = AudioGroup::Interface;
    AudioSystem* audio = world.GetSystem<AudioSystem>();
    auto clip = [audio](const char* name) { return audio ? audio->clips().Find(name) : nullptr; };

    auto* ui = hud->AddComponent<UIManager>();
    ui->WinsText = Counter(world, hud, "WinsCounter", "WINS", 40, Color(1, 0.8f, 0.2f, 1));
    ui->JumpsText = Counter(world, hud, "JumpsCounter", "JUMPS", 152, Color(0.3f, 0.6f, 1, 1));
    ui->HeightText = Counter(world, hud, "HeightCounter", "JUMP HEIGHT", 264, Color(0.35f, 0.9f, 0.45f, 1));
    ui->HeightIncrementText = Label(world, "HeightIncrement", hud, kTopLeft, kTopLeft, {40, -372}, {480, 48}, 30,
                                    TextAlignment::MiddleLeft, Color(0.6f, 1, 0.65f, 1));
    ui->winBonusParticleEffect = Sparks(Color(1, 0.8f, 0.2f, 1));
    ui->jumpBonusParticleEffect = Sparks(Color(0.3f, 0.6f, 1, 1));
    ui->heightBonusParticleEffect = Sparks(Color(0.35f, 0.9f, 0.45f, 1));
    ui->bonusSoundClip = clip("RewardBonus");
    ui->GameCanvas = hud;
    ui->SettingCanvas = settings;
    ui->SettingsButton = TextButton(world, "SettingsButton", hud, kTopRight, kTopRight, {-32, -40}, {200, 96},
                                    "Settings", 32, Color(0.2f, 0.25f, 0.4f, 0.9f));
    ui->SettingsCloseButton = settings->Find("Panel/CloseButton")->GetComponent<Button>();

    auto* player = hud->AddComponent<PlayerUIManager>();
    Text* nick = Label(world, "PlayerNickName", hud, kTop, kTop, {0, -48}, {400, 60}, 38, TextAlignment::MiddleCenter);
    nick->bold = true;
    nick->richText = false;
    player->PlayerNickName = nick;
    player->CurrentHeightText =
        Label(world, "CurrentHeight", hud, kTop, kTop, {0, -112}, {400, 52}, 32, TextAlignment::MiddleCenter);
    Text* heightPopUp = Label(world, "HeightBonusMessage", hud, kCentre, kCentre, {0, 260}, {700, 110}, 72,
                              TextAlignment::MiddleCenter);
    Text* jumpPopUp = Label(world, "JumpBonusMessage", hud, kCentre, kCentre, {0, 140}, {700, 110}, 72,
                            TextAlignment::MiddleCenter);
    for (Text* popUp : {heightPopUp, jumpPopUp}) {
        popUp->bold = true;
        popUp->gameObject().SetActive(false);
    }
    player->HeightBonusMessageText = heightPopUp;
    player->JumpBonusMessageText = jumpPopUp;
    player->bonusSoundClip = clip("HeightBonus");
    return hud;
}

}  // namespace sky::content
