/*
 * Checks how a pet moves with its player: the smoothing time, the place where it settles, how it
 * keeps up in the air, and what it does without a player. Apart from the smoothing formula, the
 * tests equip a pet through PetManager and advance the clock so that PetController moves it by
 * itself.
 */
#include <gtest/gtest.h>

#include "pets/PetScene.h"
#include "platform/render/TextLabel3D.h"

namespace sky::test {
namespace {

TEST(PetFollow, SmoothingTimeFollowsThePlayersSpeed) {
    PetScene s({Kind("A", 5)});
    PetController* pet = s.Pet("A");
    struct Case {
        float speed, multiplier, expected;
    } cases[] = {{0, 5, 1.0f / 5}, {10, 5, 1.0f / 55}, {2, 0.5f, 1.0f / 6}};
    // The cases fit 1 / (5 + speed x multiplier): 10 m/s at x5 gives 1/55 and 2 m/s at x0.5 gives
    // 1/6. At rest the 5 remains, so the divisor is not zero.
    for (const Case& c : cases) {
        pet->petMultiplier = c.multiplier;
        EXPECT_FLOAT_EQ(pet->SmoothTime(c.speed), c.expected) << c.speed << " m/s, x" << c.multiplier;
    }
}

// The slot is in the player's frame: a player turned to face +X keeps its pet behind
// its right shoulder, not where the slot would be after a second turn.
TEST(PetFollow, AnEquippedPetSettlesInItsSlotAroundATurnedPlayer) {
    PetScene s({Kind("A", 2)});
    PetController* pet = s.Pet("A");
    pet->fly = false;
    s.pets->EquipPet(pet);
    s.playerObj->transform().SetRotation(math::Euler(0, 90, 0));
    s.Advance(3);
    const Transform& p = s.playerObj->transform();
    // The first slot, (1, 1, -1), written out along the player's own axes. Facing +X, right is -Z,
    // so for a player at the origin this is (-1, 1, -1).
    const Vec3 expected = p.position() + p.right() * 1.0f + Vec3(0, 1, 0) - p.forward() * 1.0f;
    EXPECT_LT(glm::length(pet->transform().position() - expected), 0.05f)
        << "pet at " << pet->transform().position().x << ", " << pet->transform().position().z;
    EXPECT_LT(glm::length(math::EulerAngles(pet->transform().rotation()) - Vec3(0, 90, 0)), 0.5f);
    ASSERT_NE(pet->petMultiplierText.Get(), nullptr);
    EXPECT_EQ(pet->petMultiplierText->text, "+0.2");
}

TEST(PetFollow, APetFollowsThePlayerThroughTheAir) {
    PetScene s({Kind("A", 2)});
    PetController* pet = s.Pet("A");
    s.pets->EquipPet(pet);
    s.Advance(1);
    s.playerObj->transform().SetPosition(Vec3(5, 20, 5));
    s.Step();
    s.Advance(0.3);  // falling meanwhile
    const Vec3 rel = pet->transform().position() - s.playerObj->transform().position();
    EXPECT_LT(std::abs(rel.y - 1), 0.3f);
    // The slot lies about 1.41 m away horizontally, so 2 m leaves the pet little room to lag.
    EXPECT_LT(glm::length(Vec2(rel.x, rel.z)), 2.0f);
}

TEST(PetFollow, WithoutAPlayerAPetStaysWhereItIs) {
    PetScene s({Kind("A", 2)});
    PetController* pet = s.Pet("A");
    pet->playerTransform = nullptr;
    s.pets->EquipPet(pet);
    // Read after equipping, so only movement during the following second can make the comparison
    // fail.
    const Vec3 at = pet->transform().localPosition();
    s.Advance(1);
    EXPECT_EQ(pet->transform().localPosition(), at);
    EXPECT_TRUE(s.tw->log().Contains(LogLevel::Error, "PetController"));
}

}  // namespace
}  // namespace sky::test
