/*
 * Checks the table that links layer numbers to names and turns them into bit masks. Names are
 * reached through static calls and outlive a test's world, so the fixture resets them after each
 * test.
 */
#include <gtest/gtest.h>

#include "platform/physics/Layers.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

class LayersTest : public ::testing::Test {
protected:
    void TearDown() override { Layers::ResetNames(); }
    TestWorld w;
};

TEST_F(LayersTest, BuiltInLayersHaveTheirNames) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(Layers::LayerToName(5), "UI");
    EXPECT_EQ(Layers::LayerToName(7), "");
    // An index out of range reads like an unnamed layer.
    EXPECT_EQ(Layers::LayerToName(40), "");
    EXPECT_EQ(Layers::NameToLayer("Nothing"), -1);
    // Unnamed layers must not be found by the empty name.
    EXPECT_EQ(Layers::NameToLayer(""), -1);
}

TEST_F(LayersTest, GameNamesFreeLayersAndBuildsMasks) {
    ASSERT_TRUE(Layers::SetName(8, "Player"));
    ASSERT_TRUE(Layers::SetName(31, "Bots"));
    EXPECT_EQ(Layers::NameToLayer("Player"), 8);
    EXPECT_EQ(Layers::GetMask("Default", "Player"), (1u << 0) | (1u << 8));
    EXPECT_EQ(Layers::GetMask({"Bots"}), 1u << 31);
    EXPECT_EQ(Layers::Mask(31), 1u << 31);
    // Layer 32 has no bit in a 32-bit mask, and shifting by 32 would be undefined, so the result
    // is 0.
    EXPECT_EQ(Layers::Mask(32), 0u);
}

TEST_F(LayersTest, BadNamesAndIndicesAreLogged) {
    EXPECT_FALSE(Layers::SetName(0, "Ground"));
    EXPECT_FALSE(Layers::SetName(32, "Far"));
    EXPECT_EQ(Layers::NameToLayer("Ground"), -1);
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "Layers: встроенный слой 0"));
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "Layers: нет слоя с номером 32"));
    // The unknown name adds no bit, while the known one still counts.
    EXPECT_EQ(Layers::GetMask("UI", "Missing"), 1u << 5);
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Layers: неизвестный слой \"Missing\""));
}

}  // namespace
}  // namespace sky::test
