// The boards of the city: a plinth with a sign on it, turned to the camera, listing one
// ranking. A board shows while the player is over its district.
#include <string>

#include "content/GuidanceBuilder.h"
#include "content/Templates.h"
#include "content/UiKit.h"
#include "core/GroundController.h"
#include "leaderboard/LeaderboardManager.h"
#include "leaderboard/LeaderboardRow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace sky::content {
namespace {

using Type = LeaderboardController::LeaderboardType;

// Canvas units of the sign, and metres per unit: 4.6 m x 6.2 m, twelve rows on show.
constexpr Vec2 kSignSize{460, 620};
constexpr float kMetresPerUnit = 0.01f;
// The sign is 6.2 m high, so its lower edge hangs at 4.9 - 3.1 = 1.8 m, which is 0.8 m above the
// plinth's top.
constexpr float kSignCentreHeight = 4.9f;  // m above the stand's foot
constexpr float kTitleHeight = 92;
constexpr float kRowHeight = 42;
constexpr Vec2 kRowSize{440, kRowHeight};

// The switch has no default, so a compiler can warn when a new ranking type lacks a title; a value
// outside the enum falls through to the plain "TOP".
const char* TitleOf(Type type) {
    switch (type) {
        case Type::Wins: return "TOP WINS";
        case Type::Jumps: return "TOP JUMPS";
        case Type::Height: return "TOP JUMP HEIGHT";
        case Type::Rebirth: return "TOP REBIRTHS";
    }
    return "TOP";
}

// Anchor and pivot are both the middle of the left side, so x is the distance from the row's left
// edge to the cell's left edge.
Text* Cell(World& world, const char* name, GameObject* row, float x, float width, TextAlignment alignment) {
    return UiText(world, name, row, {0, 0.5f}, {0, 0.5f}, {x, 0}, {width, kRowHeight}, 30, alignment);
}

// Used as the board's row template. The columns span 8 to 64, 80 to 340 and 340 to 432 of the 440
// units. Name and score touch at 340, but the name is aligned left and the score right, which
// keeps short texts apart.
GameObject* BuildRow(World& world, GameObject* parent) {
    GameObject* row = UiElement(world, "Row", parent, layout::kTop, layout::kTop, Vec2(0), kRowSize);
    auto* r = row->AddComponent<LeaderboardRow>();
    r->rankText = Cell(world, "Rank", row, 8, 56, TextAlignment::MiddleRight);
    r->nameText = Cell(world, "Name", row, 80, 260, TextAlignment::MiddleLeft);
    r->scoreText = Cell(world, "Score", row, 340, 92, TextAlignment::MiddleRight);
    return row;
}

// One material serves every plinth; it is created on the first call and kept for the life of the
// program.
std::shared_ptr<Material> StandMaterial() {
    static std::shared_ptr<Material> m = [] {
        auto mat = Material::Create(ShaderKind::Lit, "LeaderboardStand");
        mat->SetColor(Color(0.16f, 0.18f, 0.26f, 1));
        return mat;
    }();
    return m;
}

// The object's name comes from the ranking type alone, so the three Wins stands in the default
// list become siblings with the same name. Use the returned pointer to tell boards apart, not a
// path.
LeaderboardController* AddBoard(World& world, GameObject* parent, const BoardStand& stand) {
    auto* plinth = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube,
                                                 std::string("Leaderboard_") + LeaderboardTypeName(stand.type), parent);
    GameObject* root = &plinth->gameObject();
    // The board's own mesh: a 1 m block the sign stands on.
    root->transform().SetPosition(stand.position + Vec3(0, 0.5f, 0));
    plinth->SetSharedMaterial(StandMaterial());

    GameObject* sign = world.CreateObject("Sign", root);
    // The root sits at the block's centre, 0.5 m above the foot, so that half metre is taken off:
    // 4.4 m locally is 4.9 m above the foot.
    sign->transform().SetLocalPosition(Vec3(0, kSignCentreHeight - 0.5f, 0));
    // Everything under the sign is laid out in canvas units and shrunk by this one scale, so 460
    // units become 4.6 m.
    sign->transform().SetLocalScale(Vec3(kMetresPerUnit));
    sign->AddComponent<RectTransform>()->sizeDelta = kSignSize;
    auto* canvas = sign->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    canvas->faceCamera = true;
    GameObject* panel =
        &UiPanel(world, "Panel", sign, layout::kCentre, Vec2(0), kSignSize, Color(0.04f, 0.06f, 0.12f, 0.85f))->gameObject();
    Text* title = UiLabel(world, "Title", panel, layout::kTop, {0, -kTitleHeight * 0.5f}, {440, 70}, 44, TitleOf(stand.type));
    title->bold = true;
    title->color = Color(1, 0.85f, 0.25f, 1);
    // The list starts right under the title and is 620 - 92 - 10 = 518 units high. Twelve rows of
    // 42 take 504, and the mask cuts a thirteenth after 14 units.
    GameObject* content = UiElement(world, "Content", panel, layout::kTop, layout::kTop, {0, -kTitleHeight},
                                    {kRowSize.x, kSignSize.y - kTitleHeight - 10});
    content->AddComponent<RectMask>();
    // BuildRow puts every row at the same spot; this group is what stacks them.
    content->AddComponent<VerticalLayoutGroup>();

    auto* board = root->AddComponent<LeaderboardController>();
    board->leaderboardType = stand.type;
    board->leaderboardContent = &content->transform();
    // No rows are created here, so a board leaves this function as an empty frame holding the
    // means to make them.
    board->rowPrefab = BuildRow;
    return board;
}

}  // namespace

// Only the district string ties a stand to its ground area; the position is not checked against
// it. When moving a stand to another district, change both. The list is built once and returned by
// reference.
const std::vector<BoardStand>& DefaultBoardStands() {
    // On the start plaza north of the pad (clear of the rebirth station and the save
    // cube), then on the pavement of the avenue east of the start, one pair a district.
    static const std::vector<BoardStand> stands = {
        {"Ground1", Type::Wins, {11.5f, 0.25f, 10}},   {"Ground1", Type::Height, {-12.5f, 0.25f, 11}},
        {"Ground2", Type::Wins, {20.5f, 0, 92}},       {"Ground2", Type::Jumps, {20.5f, 0, 106}},
        {"Ground3", Type::Wins, {20.5f, 0, 242}},      {"Ground3", Type::Rebirth, {20.5f, 0, 256}},
    };
    return stands;
}

// Run this after BuildGroundAreas, since the areas are looked up by path. The boards have their
// own root under "City" and are merely listed by an area, not parented to it.
void AddDefaultLeaderboards(World& world) {
    World::ConstructionScope scope(world);
    world.CreateObject("LeaderboardManager")->AddComponent<LeaderboardManager>();
    GameObject* root = world.CreateObject("Leaderboards", world.Find("City"));
    for (const BoardStand& stand : DefaultBoardStands()) {
        LeaderboardController* board = AddBoard(world, root, stand);
        GameObject* area = world.Find("City/GroundAreas/" + stand.district, true);
        auto* ground = area ? area->GetComponent<GroundController>() : nullptr;
        // Covers both a missing area and an area without a GroundController. The board has already
        // been built and stays in the world, but no area lists it; the remaining stands are still
        // processed.
        if (!ground) {
            Log::Warning("LeaderboardBuilder: район " + stand.district + " не найден, табло не будет показано");
            continue;
        }
        // Appending lets one area hold several boards; with the default stands each district gets
        // two.
        ground->leaderboards.emplace_back(board);
    }
}

}  // namespace sky::content
