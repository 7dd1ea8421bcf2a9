/*
 * Tests the script runner inside the test process, against a host that steps a test world and only
 * notes down screenshots. A test passes script text to the runner, which reports 0 or 1, writes
 * dump and find results as JSON lines to one stream and errors to another, and changes the world
 * through the host. What the script did is then read from the streams, the frame count and the
 * world's input or objects. Two kinds of refusal are kept apart: those found before anything runs,
 * and those found when their line is reached.
 */
#include "app/automation/ScriptRunner.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/automation/DumpRegistry.h"
#include "app/automation/ScriptHost.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

using Json = nlohmann::ordered_json;

// Takes the place of the application. Each AdvanceFrame steps the world once and counts it, so
// frames tells exactly how far a script drove the game.
class FakeHost : public ScriptHost {
public:
    test::TestWorld w;
    // Off at first, as in a headless run; a test turns it on to have screenshots accepted.
    bool drawing = false;
    std::vector<std::string> shots;
    int frames = 0;

    World& world() override { return w.world(); }
    void AdvanceFrame() override {
        w.Step();
        ++frames;
    }
    // Taken from the world, so a time in seconds is turned into frames with the same length that
    // Step uses.
    double frameDt() const override { return w.frameDt(); }
    bool canScreenshot() const override { return drawing; }
    // Keeps the path and writes no file, so the tests can check which pictures were asked for
    // without any drawing.
    bool SaveScreenshot(const std::string& path, std::string&) override {
        shots.push_back(path);
        return true;
    }
    // Never asks to quit, so a script ends only at its last line or at an error.
    bool quitRequested() const override { return false; }
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    // A new runner knows no commands and a new registry no sections. Both are filled here, so the
    // tests start from the set the built-in functions register.
    ScriptRunnerTest() : runner(host, dumps, out, err) {
        RegisterBuiltinCommands(runner);
        RegisterDefaultDumpSections(dumps);
    }
    // Returns 0 when the script ran to its end and 1 when it was refused or stopped. The name
    // given here is the one that error messages carry in front of the line number.
    int Run(const std::string& script) {
        std::istringstream in(script);
        return runner.Run(in, "t.jsonl");
    }
    // The stream is not cleared between runs, so the lines of every Run in a test are returned,
    // oldest first. The ordered JSON type keeps the keys as they were printed, which the test of
    // the dump's order needs.
    std::vector<Json> Lines() const {
        std::vector<Json> v;
        std::istringstream in(out.str());
        std::string line;
        while (std::getline(in, line)) v.push_back(Json::parse(line));
        return v;
    }
    // The runner is given this and the next three members in its constructor, so they have to be
    // declared before it: members are built in order of declaration and destroyed in reverse.
    FakeHost host;
    DumpRegistry dumps;
    std::ostringstream out, err;
    ScriptRunner runner;
};

TEST_F(ScriptRunnerTest, FramesAdvanceOnlyWhenACommandSaysSo) {
    ASSERT_EQ(Run("{\"dump\": \"a\"}\n{\"step\": 4}\n{\"seconds\": 0.1}\n{\"step\": 0}\n"), 0) << err.str();
    // The step gives 4 frames and 0.1 s at 1/60 s gives 6. The dump and the step of 0 add none,
    // and the dump on the first line still sees frame 0.
    EXPECT_EQ(host.frames, 4 + 6);
    EXPECT_EQ(Lines()[0]["frame"], 0);
}

TEST_F(ScriptRunnerTest, TimeScaleSlowsGameTimeNotFrames) {
    // A speed of 0 stops game time while frames go on: ten of them leave time at 0 and bring the
    // unscaled time to 10/60 s.
    ASSERT_EQ(Run("{\"timeScale\": 0}\n{\"step\": 10}\n{\"dump\": \"paused\"}\n"), 0) << err.str();
    Json d = Lines()[0];
    EXPECT_EQ(d["time"], 0.0);
    EXPECT_NEAR(d["unscaledTime"].get<double>(), 10.0 / 60.0, 1e-9);
    EXPECT_EQ(d["timeScale"], 0.0);
}

TEST_F(ScriptRunnerTest, DumpHasBaseFieldsThenSectionsInRegistrationOrder) {
    dumps.Register("zeta", [](World&, Json& s) { s["n"] = 1; });
    // A section may replace its value altogether, here with plain text, and does not have to be an
    // object.
    dumps.Register("alpha", [](World&, Json& s) { s = "second"; });
    dumps.Register("zeta", [](World&, Json& s) { s["n"] = 2; });  // replaces, keeps its place
    // An exception in one section must not cost the others their output. It is caught, and its
    // text becomes that section's error field.
    dumps.Register("broken", [](World&, Json&) { throw std::runtime_error("boom"); });
    ASSERT_EQ(Run("{\"dump\": \"x\"}\n"), 0);
    Json d = Lines()[0];
    std::vector<std::string> keys;
    for (auto it = d.begin(); it != d.end(); ++it) keys.push_back(it.key());
    // The default sections stand before the three registered here because the fixture registered
    // them first. The list is compared as a whole, so a new default section has to be added to it
    // at its place.
    EXPECT_EQ(keys, (std::vector<std::string>{"dump", "frame", "time", "unscaledTime", "timeScale", "player", "game",
                                              "camera", "hud", "save", "analytics", "ads", "portals", "rebirth", "death",
                                              "ui", "buttons", "audio", "animator", "finale", "bots", "pets", "leaderboard", "tutorial", "interstitial", "boss", "projectiles", "sky", "bonuses", "wheel", "shop", "locations", "perf", "zeta", "alpha", "broken"}));
    EXPECT_EQ(d["zeta"]["n"], 2);
    EXPECT_EQ(d["alpha"], "second");
    EXPECT_EQ(d["broken"]["error"], "boom");
    EXPECT_TRUE(d["player"].is_null());  // no player in this world
}

TEST_F(ScriptRunnerTest, FindMatchesComponentTypeExactlyOrObjectNamePartly) {
    GameObject* lamp = host.w->CreateObject("StreetLamp");
    lamp->transform().SetPosition(Vec3(1, 2, 3));
    auto* box = MeshRenderer::CreatePrimitive(host.world(), PrimitiveType::Cube, "Box", lamp);
    // Switched off to show that find also looks at inactive objects, which is how a script can
    // tell hidden from missing.
    box->gameObject().SetActive(false);
    host.w->CreateObject("Renderer Notes");  // name contains the type's name partly: no component
    ASSERT_EQ(Run("{\"find\": \"MeshRenderer\"}\n{\"find\": \"Lamp\"}\n{\"find\": \"Mesh\"}\n"), 0) << err.str();
    auto lines = Lines();
    ASSERT_EQ(lines[0]["objects"].size(), 1u);
    EXPECT_EQ(lines[0]["objects"][0]["path"], "StreetLamp/Box");
    EXPECT_EQ(lines[0]["objects"][0]["active"], false);  // inactive objects are listed too
    EXPECT_EQ(lines[0]["objects"][0]["components"], Json::array({"MeshRenderer"}));
    // The box has Lamp in its path, through its parent, but not in its own name, so only the lamp
    // post is listed. Matching goes by the object's name and not by the path.
    ASSERT_EQ(lines[1]["objects"].size(), 1u);
    EXPECT_EQ(lines[1]["objects"][0]["position"], Json::array({1.0, 2.0, 3.0}));
    EXPECT_EQ(lines[1]["objects"][0]["tag"], "Untagged");
    EXPECT_TRUE(lines[2]["objects"].empty());  // "Mesh" is no type and no name here
}

TEST_F(ScriptRunnerTest, TeleportMovesThePlayer) {
    // The name is deliberately not Player: teleport and the dump both find the player by its tag.
    GameObject* p = host.w->CreateObject("Hero");
    p->tag = "Player";
    ASSERT_EQ(Run("{\"teleport\": [5, 6.5, -7]}\n{\"dump\": \"t\"}\n"), 0) << err.str();
    EXPECT_EQ(p->transform().position(), Vec3(5, 6.5f, -7));
    EXPECT_EQ(Lines()[0]["player"]["position"], Json::array({5.0, 6.5, -7.0}));
}

TEST_F(ScriptRunnerTest, ScreenshotNeedsDrawingButDoesNotStopTheScript) {
    ASSERT_EQ(Run("{\"screenshot\": \"a.png\"}\n{\"step\": 1}\n"), 0);
    // The skipped picture is a warning: the run still returns 0 and the step after it is carried
    // out.
    EXPECT_NE(err.str().find("t.jsonl:1: screenshot skipped"), std::string::npos);
    EXPECT_EQ(host.frames, 1);
    host.drawing = true;
    // Empties the error stream, so that a failure of the second run prints only its own messages.
    err.str("");
    ASSERT_EQ(Run("{\"screenshot\": \"b.png\"}\n"), 0) << err.str();
    EXPECT_EQ(host.shots, std::vector<std::string>{"b.png"});
}

TEST_F(ScriptRunnerTest, ErrorsNameTheLineAndNothingRunsAfterAParseError) {
    struct Case {
        const char* script;
        const char* message;
        int framesRun;
    };
    const Case cases[] = {
        {"{\"step\": 1}\n{\"fly\": 1}\n", "t.jsonl:2: unknown command \"fly\"", 0},
        {"{\"step\": 1}\n{oops\n", "t.jsonl:2: not valid JSON", 0},
        {"{}\n", "t.jsonl:1: expected an object", 0},
        {"{\"click\": \"Play\"}\n", "t.jsonl:1: click: no active object \"Play\"", 0},
        {"{\"key\": 7}\n", "t.jsonl:1: \"key\" needs a key name", 0},
        {"{\"mouse\": 9}\n", "t.jsonl:1: \"mouse\" needs a button 0 to 4", 0},
        {"{\"touch\": 1, \"phase\": \"began\"}\n", "t.jsonl:1: \"touch\" began needs \"position\"", 0},
        {"{\"touch\": 1, \"phase\": \"tap\"}\n", "t.jsonl:1: \"touch\" needs \"phase\"", 0},
        {"{\"step\": 2}\n{\"step\": 1.5}\n{\"step\": 1}\n", "t.jsonl:2: \"step\" needs a whole number", 2},
        {"{\"seconds\": \"soon\"}\n", "t.jsonl:1: \"seconds\" needs a number >= 0", 0},
        {"{\"timeScale\": -1}\n", "t.jsonl:1: \"timeScale\" needs a number >= 0", 0},
        {"{\"dump\": 3}\n", "t.jsonl:1: \"dump\" needs a label", 0},
        {"{\"teleport\": [1, 2, 3]}\n", "t.jsonl:1: teleport: no active object tagged \"Player\"", 0},
    };
    for (const auto& c : cases) {
        // A new host, registry and runner for each case, so frame counts start at 0 and no object
        // or message carries over.
        FakeHost h;
        DumpRegistry d;
        std::ostringstream o, e;
        ScriptRunner r(h, d, o, e);
        RegisterBuiltinCommands(r);
        std::istringstream in(c.script);
        EXPECT_EQ(r.Run(in, "t.jsonl"), 1) << c.script;
        EXPECT_NE(e.str().find(c.message), std::string::npos) << c.script << "\n" << e.str();
        EXPECT_EQ(h.frames, c.framesRun) << c.script;
    }
}

TEST_F(ScriptRunnerTest, AModuleAddsCommandsInOnePlace) {
    int calls = 0;
    runner.RegisterCommand("wave", [&](const ScriptCall& c, std::string&) {
        // The callback receives the whole JSON object of its line, not just the command's value,
        // and so can read extra keys. The first line adds 3 and the second, without repeat, the
        // default of 1, which makes 4.
        calls += c.object.value("repeat", 1);
        return ScriptResult::Ok;
    });
    // A reserved name is known but has nothing behind it. Using it fails like an unknown command,
    // but the message says what it needs, so it is not taken for a typing error.
    runner.ReserveCommand("fly", "the flight module");
    ASSERT_EQ(Run("{\"wave\": \"hi\", \"repeat\": 3}\n{\"wave\": \"bye\"}\n"), 0) << err.str();
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(Run("{\"fly\": 1}\n"), 1);
    EXPECT_NE(err.str().find("t.jsonl:1: command \"fly\" is not available in this build (needs the flight module)"),
              std::string::npos);
}

TEST_F(ScriptRunnerTest, KeysAreHeldReleasedAndTapped) {
    // The input lives in the host's world, so a key pressed in one Run is still down in the next.
    // The events become visible with the next step, which is why each check follows one.
    Input& in = host.w.input();
    ASSERT_EQ(Run("{\"key\": \"w\"}\n{\"step\": 1}\n"), 0) << err.str();
    EXPECT_TRUE(in.KeyDown("w"));
    EXPECT_EQ(in.AxisRaw("Vertical"), 1.0f);
    ASSERT_EQ(Run("{\"step\": 5}\n"), 0);
    // Five frames later the key still counts as held, since nothing has released it; KeyDown was
    // true only for the frame in which it went down.
    EXPECT_TRUE(in.Key("w"));
    // Key with held set to false is a release, while press is a whole tap: space is down in the
    // next frame and up in the one after, with no second command.
    ASSERT_EQ(Run("{\"key\": \"w\", \"held\": false}\n{\"press\": \"space\"}\n{\"step\": 1}\n"), 0);
    EXPECT_TRUE(in.KeyUp("w"));
    EXPECT_TRUE(in.ButtonDown("Jump"));
    ASSERT_EQ(Run("{\"step\": 1}\n"), 0);
    EXPECT_TRUE(in.KeyUp("space"));
}

TEST_F(ScriptRunnerTest, MouseWheelAndTouchReachInput) {
    Input& in = host.w.input();
    ASSERT_EQ(Run("{\"mouseMove\": [100, 50]}\n{\"mouse\": 1, \"held\": true}\n{\"wheel\": 2}\n{\"step\": 1}\n"), 0)
        << err.str();
    EXPECT_EQ(in.MousePosition(), Vec2(100, 50));
    EXPECT_TRUE(in.MouseButtonDown(1));
    EXPECT_EQ(in.MouseScrollDelta(), Vec2(0, 2));
    ASSERT_EQ(Run("{\"mouseMove\": [5, -5], \"relative\": true}\n{\"mouse\": 1, \"held\": false}\n{\"step\": 1}\n"), 0)
        << err.str();
    // The relative move adds to the last position: 100 + 5 and 50 - 5.
    EXPECT_EQ(in.MousePosition(), Vec2(105, 45));
    EXPECT_TRUE(in.MouseButtonUp(1));

    ASSERT_EQ(Run("{\"touch\": 3, \"phase\": \"began\", \"position\": [10, 20]}\n{\"step\": 1}\n"), 0) << err.str();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.TouchAt(0).fingerId, 3);
    EXPECT_EQ(in.TouchAt(0).position, Vec2(10, 20));
    // Ending a touch needs no position, unlike beginning one. The finger is still listed for the
    // frame in which it ends, so that game code can see the phase.
    ASSERT_EQ(Run("{\"touch\": 3, \"phase\": \"ended\"}\n{\"step\": 1}\n"), 0) << err.str();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Ended);
}

TEST_F(ScriptRunnerTest, ClickPressesTheCentreOfAUiElement) {
    // The screen and the canvas reference have the same size, so one canvas unit is one pixel. The
    // button's centre is then the screen's centre plus its offset: (400 + 100, 300 - 50), or (500,
    // 250).
    host.w.ui().SetScreenSize(Vec2(800, 600));
    GameObject* canvas = host.w->CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->referenceResolution = Vec2(800, 600);
    GameObject* g = host.w->CreateObject("PlayButton", canvas);
    auto* rt = g->AddComponent<RectTransform>();
    rt->SetAnchor(Vec2(0.5f, 0.5f));
    rt->anchoredPosition = Vec2(100, -50);
    rt->sizeDelta = Vec2(120, 40);
    g->AddComponent<Image>();
    int clicks = 0;
    g->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // Runs one frame with the finished canvas before the script clicks on it.
    host.w.Step();
    // The element is named once by itself and once by its path, and both must find it. A click is
    // a press and a release, so two frames are stepped before the next one.
    ASSERT_EQ(Run("{\"click\": \"PlayButton\"}\n{\"step\": 2}\n{\"click\": \"Canvas/PlayButton\"}\n{\"step\": 2}\n"), 0)
        << err.str();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(host.w.input().MousePosition(), Vec2(500, 250));
    // The object exists and is active, so this is a different error from the one for a name that
    // is not found.
    EXPECT_EQ(Run("{\"click\": \"Canvas\"}\n"), 1);  // a canvas object is no element
    EXPECT_NE(err.str().find("is not a UI element"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// Each number is refused on its own line, with the line named, before it can hang
// the run, do nothing or put a non-finite position into the world.
TEST_F(ScriptRunnerTest, OutOfRangeNumbersStopTheScriptNamingTheirLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Most rows sit just past a bound or far beyond it. 18446744073709551615 is the largest
    // unsigned 64-bit number and would turn into -1 if read as signed, and 1e308 is finite as a
    // double but infinite once stored as a float.
    const Case cases[] = {
        {"{\"step\": 1000000000000}", "\"step\" needs a whole number of frames from 0 to 1000000"},
        {"{\"step\": 1000001}", "\"step\" needs a whole number of frames from 0 to 1000000"},
        {"{\"step\": 18446744073709551615}", "\"step\" needs a whole number of frames from 0 to 1000000"},
        {"{\"step\": 1e12}", "\"step\" needs a whole number of frames from 0 to 1000000"},
        {"{\"seconds\": 1e300}", "\"seconds\" needs a number >= 0 and at most 3600"},
        {"{\"seconds\": 3600.5}", "\"seconds\" needs a number >= 0 and at most 3600"},
        {"{\"timeScale\": 1e300}", "\"timeScale\" needs a number >= 0 and at most 100"},
        {"{\"teleport\": [1e308, 0, 0]}", "\"teleport\" needs a position [x, y, z] of finite numbers within ±1000000"},
        {"{\"teleport\": [0, -1000001, 0]}", "\"teleport\" needs a position [x, y, z] of finite numbers within ±1000000"},
        {"{\"camera\": [0, 0, 0], \"lookAt\": [0, 1e9, 0]}", "camera: \"lookAt\" needs a point [x, y, z]"},
        {"{\"mouseMove\": [1e7, 0]}", "\"mouseMove\" needs a point [x, y] of finite numbers within ±1000000"},
        {"{\"touch\": 0, \"phase\": \"began\", \"position\": [1e300, 0]}", "\"touch\" \"position\" needs a point [x, y]"},
        {"{\"wheel\": 1e30}", "\"wheel\" needs notches"},
    };
    for (const Case& c : cases) {
        FakeHost h;
        GameObject* player = h.w->CreateObject("Player");
        player->tag = "Player";
        // A position away from the origin, so that a refused teleport which still moved or reset
        // the player would show.
        player->transform().SetPosition(Vec3(1, 2, 3));
        DumpRegistry d;
        std::ostringstream o, e;
        ScriptRunner r(h, d, o, e);
        RegisterBuiltinCommands(r);
        // The bad line stands between two steps. Exactly 2 frames at the end mean that the line
        // before it ran and the 5 frames after it did not.
        std::istringstream in(std::string("{\"step\": 2}\n") + c.line + "\n{\"step\": 5}\n");
        EXPECT_EQ(r.Run(in, "t.jsonl"), 1) << c.line;
        EXPECT_NE(e.str().find(std::string("t.jsonl:2: ") + c.message), std::string::npos) << c.line << "\n" << e.str();
        EXPECT_EQ(h.frames, 2) << c.line;
        EXPECT_EQ(player->transform().position(), Vec3(1, 2, 3)) << c.line;
    }
}

TEST_F(ScriptRunnerTest, TheBoundsThemselvesAreAccepted) {
    GameObject* player = host.w->CreateObject("Player");
    player->tag = "Player";
    // The counterpart of the refusals: the limits are inclusive, in both signs. 1000000 fits a
    // float exactly, so the position can be compared without a tolerance.
    ASSERT_EQ(Run("{\"teleport\": [1000000, 0, -1000000]}\n{\"timeScale\": 100}\n{\"seconds\": 0}\n{\"step\": 0}\n"
                  "{\"mouseMove\": [-1000000, 1000000]}\n"),
              0)
        << err.str();
    EXPECT_EQ(player->transform().position(), Vec3(1e6f, 0, -1e6f));
    // Zero seconds and zero steps are valid and advance nothing.
    EXPECT_EQ(host.frames, 0);
}

TEST_F(ScriptRunnerTest, ALineHoldsOneCommandAndOnlyItsOwnOptions) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"{\"step\": 1, \"dump\": \"x\"}\n", "t.jsonl:1: one command per line: \"dump\" follows \"step\""},
        {"{\"dump\": \"a\"}\n{\"press\": \"space\", \"step\": 2}\n", "t.jsonl:2: one command per line: \"step\" follows \"press\""},
        {"{\"mouse\": 0, \"hold\": true}\n", "t.jsonl:1: \"mouse\" has no option \"hold\" (it takes \"held\")"},
        {"{\"step\": 1, \"frames\": 2}\n", "t.jsonl:1: \"step\" has no option \"frames\" (it takes none)"},
    };
    for (const Case& c : cases) {
        FakeHost h;
        DumpRegistry d;
        std::ostringstream o, e;
        ScriptRunner r(h, d, o, e);
        RegisterBuiltinCommands(r);
        std::istringstream in(c.script);
        EXPECT_EQ(r.Run(in, "t.jsonl"), 1) << c.script;
        EXPECT_NE(e.str().find(c.message), std::string::npos) << c.script << "\n" << e.str();
        EXPECT_EQ(h.frames, 0) << "refused before anything runs";
        EXPECT_EQ(o.str(), "");
    }
    // From here on the same check must let correct options through. The camera command needs a
    // camera in the world to act on.
    GameObject* cam = host.w->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    ASSERT_EQ(Run("{\"key\": \"w\", \"held\": false}\n{\"touch\": 0, \"phase\": \"began\", \"position\": [1, 2]}\n"
                  "{\"camera\": [0, 5, 0], \"lookAt\": [0, 0, 10]}\n"),
              0)
        << err.str();
}

TEST_F(ScriptRunnerTest, AScriptThatIsADirectoryIsRefused) {
    // Some standard libraries open a directory as a stream without an error. It would then read
    // like an empty script and appear to pass, so it has to be refused by name.
    const std::string dir = host.w.dataDir().string();
    EXPECT_EQ(runner.RunFile(dir), 1);
    EXPECT_NE(err.str().find("cannot read script " + dir + ": it is a directory"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace sky
