#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

using namespace sky;

// The update lists hand runs of one class to that class's runner: the order across
// classes, a throwing hook and a component switched off mid-run must come out as
// with one call per component.
namespace {
std::vector<std::string>* g_order = nullptr;

struct Walker : Component {
    Component* toDisable = nullptr;
    void Update() override {
        g_order->push_back(gameObject().name);
        if (toDisable) toDisable->SetEnabled(false);
    }
};
struct Thrower : Component {
    void Update() override {
        g_order->push_back(gameObject().name);
        throw std::runtime_error("сломано");
    }
};
struct Derived : Walker {};  // inherits the hook: a class of its own in the lists

class UpdateList : public ::testing::Test {
protected:
    void SetUp() override { g_order = &order; }
    void TearDown() override { g_order = nullptr; }
    std::vector<std::string> order;
    test::TestWorld w{0.02};
};
}  // namespace

TEST_F(UpdateList, InterleavedClassesKeepTheirEnableOrderAndAThrowCostsOneComponent) {
    Walker* c = nullptr;
    w.Load([&](World& world) {
        world.CreateObject("a")->AddComponent<Walker>();
        world.CreateObject("b")->AddComponent<Walker>();
        world.CreateObject("t")->AddComponent<Thrower>();
        world.CreateObject("d")->AddComponent<Derived>();
        c = world.CreateObject("c")->AddComponent<Walker>();
        world.CreateObject("e")->AddComponent<Walker>();
    });
    w.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "t", "d", "c", "e"}));
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "Thrower: исключение в обновлении: сломано"));

    // Switched off by the one before it in the same run: skipped this very frame.
    w.world().Find("a")->GetComponent<Walker>()->toDisable = c;
    order.clear();
    w.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "t", "d", "e"}));
    w.world().Find("a")->GetComponent<Walker>()->toDisable = nullptr;
    c->SetEnabled(true);  // listed again at the end, as a fresh enable is
    order.clear();
    w.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "t", "d", "e", "c"}));
}
