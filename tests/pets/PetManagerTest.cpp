/*
 * Checks how PetManager shares out its slots among equipped pets and what they add to the player's
 * growth. Pets are equipped and hidden through the manager, then the tests compare slot order,
 * offsets, the petEquiped flags and visibility, which have to change together. The last test lets
 * game time run so that GameManager's growth tick picks up the equipped multipliers.
 */
#include <gtest/gtest.h>

#include "pets/PetManager.h"
#include "pets/PetScene.h"

namespace sky::test {
namespace {

// B and C tie for the lowest multiplier, which makes the choice among equals visible; only E
// differs between runs.
std::vector<content::PetKind> FiveKinds(float newMultiplier) {
    return {Kind("A", 3), Kind("B", 1), Kind("C", 1), Kind("D", 2), Kind("E", newMultiplier)};
}

// A full set: the newcomer takes the slot of the weakest, the first among equals,
// whether it is stronger or weaker than all of them.
TEST(PetManager, AFifthPetReplacesTheLowestMultiplierInItsSlot) {
    for (float newcomer : {5.0f, 0.5f}) {
        PetScene s(FiveKinds(newcomer));
        for (const char* n : {"A", "B", "C", "D"}) s.pets->EquipPet(s.Pet(n));
        ASSERT_EQ(s.Equipped(), (std::vector<std::string>{"A", "B", "C", "D"}));
        s.pets->EquipPet(s.Pet("E"));
        // E stands where B stood and the others keep their places. At 0.5 it is weaker than all
        // four and still replaces B, so the newcomer is not compared with them.
        EXPECT_EQ(s.Equipped(), (std::vector<std::string>{"A", "E", "C", "D"})) << "newcomer " << newcomer;
        EXPECT_FALSE(s.Pet("B")->petEquiped);
        EXPECT_FALSE(s.Pet("B")->gameObject().activeSelf());
        EXPECT_TRUE(s.Pet("E")->gameObject().activeSelf());
        EXPECT_EQ(s.Pet("E")->offset, Vec3(-1, 1, -1)) << "the second slot";
    }
}

TEST(PetManager, SlotsFillInOrderAndFreeOnUnequip) {
    PetScene s({Kind("A", 1), Kind("B", 2)});
    EXPECT_EQ(s.pets->GetFreePosition(s.Pet("A")), Vec3(1, 1, -1));
    s.pets->EquipPet(s.Pet("A"));
    s.pets->EquipPet(s.Pet("B"));
    EXPECT_EQ(s.Pet("B")->offset, Vec3(-1, 1, -1));
    EXPECT_EQ(s.pets->GetFreePosition(nullptr), Vec3(-1, 1, 1)) << "asking takes no slot";
    EXPECT_EQ(s.pets->GetFreePosition(nullptr), Vec3(-1, 1, 1));
    s.pets->DeactivatePet(s.Pet("A"));
    EXPECT_EQ(s.pets->GetPetPosition(s.Pet("A")), nullptr);
    // A held the first slot, and once freed it is offered again ahead of the third, which was next
    // until then.
    EXPECT_EQ(s.pets->GetFreePosition(nullptr), Vec3(1, 1, -1));
    // Resetting does more than free the slots: B also loses its flag and is hidden.
    s.pets->ResetAllPositions();
    EXPECT_TRUE(s.Equipped().empty());
    EXPECT_FALSE(s.Pet("B")->petEquiped);
    EXPECT_FALSE(s.Pet("B")->gameObject().activeSelf());
    EXPECT_EQ(s.pets->GetAllPets().size(), 2u) << "hidden pets are still found";
}

TEST(PetManager, UnequippingHidesAPetThatHeldNoSlot) {
    PetScene s({Kind("A", 1)});
    PetController* a = s.Pet("A");
    a->petEquiped = true;  // as the pet shop equips: shown, flagged, no slot taken
    a->gameObject().SetActive(true);
    s.pets->DeactivatePet(a);
    EXPECT_FALSE(a->petEquiped);
    EXPECT_FALSE(a->gameObject().activeSelf());
}

TEST(PetManager, AFullSetWithNoFreeSlotLeavesThePetAsItWas) {
    PetScene s({Kind("A", 1), Kind("B", 1)});
    // No pet is equipped and the limit is raised, so the set does not count as full and nobody is
    // replaced. The search for a free slot then runs and fails, because every slot is marked as
    // taken.
    s.pets->maxActivePets = 5;  // more pets allowed than slots exist
    for (PetPosition& slot : s.pets->petPositions) slot.isOccupied = true;
    s.pets->EquipPet(s.Pet("A"));
    EXPECT_FALSE(s.Pet("A")->petEquiped);
    EXPECT_TRUE(s.tw->log().Contains("PetManager: Нет доступных позиций для питомца."));
}

TEST(PetManager, TheGrowthTickAddsTheEquippedMultipliers) {
    PetScene s({Kind("A", 3), Kind("B", 5), Kind("C", 100)});
    s.pets->EquipPet(s.Pet("A"));
    s.pets->EquipPet(s.Pet("B"));
    s.Own("C");  // owned but not equipped: no part of the growth
    const float before = s.gm->MaxJumpHeight;
    // The extra millisecond carries the clock past the five-second tick despite rounding.
    s.Advance(5.0 + 1e-3);
    EXPECT_FLOAT_EQ(s.gm->MaxJumpHeight - before, 10 + 3 + 5);
    EXPECT_FLOAT_EQ(s.gm->petMultiplier, 8);
    s.pets->DeactivatePet(s.Pet("B"));
    s.Advance(5.0);
    // The first tick added 10 + 3 + 5 = 18. Without B the second adds 10 + 3 = 13, so the total is
    // 31.
    EXPECT_FLOAT_EQ(s.gm->MaxJumpHeight - before, 18 + 13);
}

}  // namespace
}  // namespace sky::test
