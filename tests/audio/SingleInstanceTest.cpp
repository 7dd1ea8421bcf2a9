#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "audio/SettingsManager.h"
#include "core/GameLevelsManager.h"
#include "core/GameRestartManager.h"
#include "hud/HeightProgressBarController.h"
#include "platform/core/GameObject.h"
#include "player/PlayerSFX.h"
#include "shop/StartShopManager.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

// One rule for every single instance of sound, settings, restart, the skyscraper bar,
// the character selection and the locations: the first
// registers, a later one destroys its own object; those that outlive scene loads do.
template <class T>
class SingleInstances : public ::testing::Test {};

template <class T, bool KeptAcrossLoads>
struct Case {
    using Type = T;
    static constexpr bool kept = KeptAcrossLoads;
};

using Cases = ::testing::Types<Case<AudioManager, true>, Case<SettingsManager, false>,
                               Case<GameRestartManager, true>, Case<PlayerSFX, false>,
                               Case<HeightProgressBarController, false>, Case<StartShopManager, false>,
                               Case<GameLevelsManager, false>>;
TYPED_TEST_SUITE(SingleInstances, Cases);

TYPED_TEST(SingleInstances, TheFirstStaysAndADuplicateRemovesItsObject) {
    using T = typename TypeParam::Type;
    TestWorld w;
    w.Load([](World& world) { world.CreateObject("First")->AddComponent<T>(); });
    w.Step();
    T* first = T::Instance();
    ASSERT_NE(first, nullptr);
    Ref<T> firstRef(first);  // reads empty once its object is gone
    w->CreateObject("Second")->AddComponent<T>();
    w.Step();
    EXPECT_EQ(T::Instance(), first);
    EXPECT_EQ(w->Find("Second", true), nullptr);
    w->RequestReloadScene();
    w.Step(2);
    ASSERT_NE(T::Instance(), nullptr);
    if (TypeParam::kept) {
        EXPECT_EQ(T::Instance(), firstRef.Get()) << "kept across the load; the scene's new one left";
    } else {
        EXPECT_EQ(firstRef.Get(), nullptr) << "gone with its scene; the reloaded scene has its own";
    }
}

}  // namespace
}  // namespace sky::test
