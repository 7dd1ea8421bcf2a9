/*
 * Creates the HUD canvas and the separate settings screen, then fills the public fields of two
 * components on the HUD root, UIManager and PlayerUIManager, with the widgets, sounds and spark
 * templates they work with. This code only builds and wires; it sets no counter values. Counters
 * and labels are placed by offsets from the screen edges that depend on each other, so resizing
 * one element can mean moving the next.
 */
#include "content/HudBuilder.h"

#include <string>

#include "content/ProgressionBuilder.h"
#include "content/UiKit.h"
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

using layout::kCentre;
using layout::kEdge;
using layout::kTop;
using layout::kTopLeft;
using layout::kTopRight;

const Color kPanel{0.06f, 0.08f, 0.14f, 0.72f};
const Color kCaption{0.75f, 0.8f, 0.9f, 1};
// The counters' column, top left; the station's sign and nothing else goes below it.
constexpr Vec2 kCounterSize{280, 92};
// Panels 92 high at a step of 100 leave a gap of 8 between counters.
constexpr float kCounterStep = 100;

// A burst of sparks in the counter's colour; its lifetime decides when the HUD removes it.
// On the HUD's canvas its sizes and speeds are canvas units (reference pixels).
Template Sparks(Color color) {
    // The colour is captured by value because the returned template is stored and called long
    // after Sparks has returned; a reference would dangle.
    return [color](World& world, GameObject* parent) {
        GameObject* g = UiElement(world, "BonusSparks", parent, kCentre, kCentre, Vec2(0), Vec2(10));
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->duration = 0.3f;
        ps->looping = false;
        ps->rateOverTime = 0;
        ps->bursts = {ParticleBurst{0, 24, 1, 0.01f}};
        ps->startLifetime = FloatRange(0.35f, 0.7f);
        ps->startSpeed = FloatRange(160, 420);
        ps->startSize = FloatRange(16, 34);
        // Halfway to white at most: the counter's own colour stays in them.
        ps->startColor = ColorRange(color, Color(0.5f + color.r * 0.5f, 0.5f + color.g * 0.5f, 0.5f + color.b * 0.5f, 1));
        ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
        ps->sizeOverLifetimeEnd = 0.4f;
        ps->shape = ParticleShape::Sphere;
        ps->radius = 20;
        ps->playOnAwake = true;
        return g;
    };
}

// One counter in the top-left column: a backing panel, a coloured badge, a caption
// and the number itself (centred on its own pivot, so a pulse grows in place).
Text* Counter(World& world, GameObject* hud, const std::string& name, const std::string& caption, int row,
              const Color& badge) {
    // Y grows upwards from the top anchor, hence the negated offset below. Row 2, for example,
    // starts 200 units under row 0.
    const float top = kEdge + kCounterStep * static_cast<float>(row);
    GameObject* panel = &UiPanelAt(world, name, hud, kTopLeft, kTopLeft, {kEdge, -top}, kCounterSize, kPanel)->gameObject();
    UiPanelAt(world, "Icon", panel, {0, 0.5f}, {0, 0.5f}, {14, 0}, {52, 52}, badge);
    UiText(world, "Caption", panel, {0, 1}, {0, 1}, {80, -6}, {190, 28}, 22, TextAlignment::MiddleLeft, kCaption)->text =
        caption;
    // The position gives the centre, not a corner: x 175 with width 190 spans 80 to 270, in line
    // with the caption's left edge at 80. Vertically 32 with height 52 spans 6 to 58, just meeting
    // the caption's lower edge at 92 - 6 - 28 = 58.
    Text* value = UiText(world, "Text", panel, {0, 0}, kCentre, {175, 32}, {190, 52}, 42, TextAlignment::MiddleLeft);
    value->bold = true;
    return value;
}

}  // namespace

GameObject* BuildHud(World& world) {
    World::ConstructionScope scope(world);
    GameObject* hud = &RootCanvas(world, "HUD", 0)->gameObject();
    hud->tag = "GameCanvas";
    // Built ahead of UIManager's wiring, which needs both this root and the close button inside
    // it.
    GameObject* settings = BuildSettingsScreen(world);

    auto* source = hud->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->outputGroup = AudioGroup::Interface;
    AudioSystem* audio = world.GetSystem<AudioSystem>();
    // In a world without an audio system every clip becomes null and the HUD is still built.
    auto clip = [audio](const char* name) { return audio ? audio->clips().Find(name) : nullptr; };

    auto* ui = hud->AddComponent<UIManager>();
    ui->WinsText = Counter(world, hud, "WinsCounter", "WINS", 0, Color(1, 0.8f, 0.2f, 1));
    ui->JumpsText = Counter(world, hud, "JumpsCounter", "JUMPS", 1, Color(0.3f, 0.6f, 1, 1));
    ui->HeightText = Counter(world, hud, "HeightCounter", "JUMP HEIGHT", 2, Color(0.35f, 0.9f, 0.45f, 1));
    // Takes the place where a counter in row 3 would start, so a fourth counter means moving this
    // line down.
    ui->HeightIncrementText = UiText(world, "HeightIncrement", hud, kTopLeft, kTopLeft,
                                     {kEdge + 8, -(kEdge + 3 * kCounterStep)}, {420, 44}, 28, TextAlignment::MiddleLeft,
                                     Color(0.6f, 1, 0.65f, 1));
    // The three spark colours repeat the badge colours of the matching counters above; change them
    // in pairs.
    ui->winBonusParticleEffect = Sparks(Color(1, 0.8f, 0.2f, 1));
    ui->jumpBonusParticleEffect = Sparks(Color(0.3f, 0.6f, 1, 1));
    ui->heightBonusParticleEffect = Sparks(Color(0.35f, 0.9f, 0.45f, 1));
    ui->bonusSoundClip = clip("RewardBonus");
    ui->GameCanvas = hud;
    ui->SettingCanvas = settings;
    ui->SettingsButton = UiButton(world, "SettingsButton", hud, kTopRight, {-kEdge, -kEdge}, {200, 92}, "Settings",
                                  Color(0.2f, 0.25f, 0.4f, 0.9f), 32, kTopRight);
    // This path has to match the names used by BuildSettingsScreen, since the object found is used
    // at once. Renaming the panel or button there means updating it here.
    ui->SettingsCloseButton = settings->Find("Panel/CloseButton")->GetComponent<Button>();

    // Top centre, between the counters and the settings button even on a portrait phone.
    auto* player = hud->AddComponent<PlayerUIManager>();
    Text* nick = UiText(world, "PlayerNickName", hud, kTop, kTop, {0, -kEdge}, {340, 56}, 36, TextAlignment::MiddleCenter);
    nick->bold = true;
    // A nickname is free text, so it is drawn literally; any markup characters in it show as typed
    // instead of changing the style.
    nick->richText = false;
    MakeOutlined(*nick);
    player->PlayerNickName = nick;
    // The offset of 60 clears the nickname's height of 56 and leaves 4 units between the two
    // lines.
    player->CurrentHeightText =
        UiText(world, "CurrentHeight", hud, kTop, kTop, {0, -(kEdge + 60)}, {340, 48}, 30, TextAlignment::MiddleCenter);
    MakeOutlined(*player->CurrentHeightText.Get());
    // Centred at 260 and 110 high, this covers 205 to 315 above the middle, while the jump message
    // at 140 covers 85 to 195. The 10 units between them let both show at once without
    // overlapping.
    Text* heightPopUp = UiText(world, "HeightBonusMessage", hud, kCentre, kCentre, {0, 260}, {700, 110}, 72,
                               TextAlignment::MiddleCenter);
    Text* jumpPopUp = UiText(world, "JumpBonusMessage", hud, kCentre, kCentre, {0, 140}, {700, 110}, 72,
                             TextAlignment::MiddleCenter);
    for (Text* popUp : {heightPopUp, jumpPopUp}) {
        popUp->bold = true;
        MakeOutlined(*popUp);
        // Both messages start hidden. The manager receives direct pointers to them below, so it
        // needs no lookup to reach the inactive objects.
        popUp->gameObject().SetActive(false);
    }
    player->HeightBonusMessageText = heightPopUp;
    player->JumpBonusMessageText = jumpPopUp;
    player->bonusSoundClip = clip("HeightBonus");
    return hud;
}

}  // namespace sky::content
