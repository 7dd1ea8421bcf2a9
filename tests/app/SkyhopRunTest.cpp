// These run the real executable, as a player or a CI job would.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "RunSkyhop.h"

namespace sky::test {
namespace {

using Json = nlohmann::json;

// Parse throws on a line that is not JSON, and GoogleTest reports that as a failure. A test that
// uses this therefore also checks that nothing but JSON lines went to standard output.
std::vector<Json> JsonLines(const std::string& text) {
    std::vector<Json> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(Json::parse(line));
    return out;
}

TEST(Skyhop, HeadlessRunStopsAfterTheFramesAskedFor) {
    // The fixed number of frames ends the run by itself. The summary is looked for on the error
    // stream, which leaves standard output to the dumps.
    RunResult r = RunSkyhop("--headless --frames 5");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("5 frames"), std::string::npos) << r.err;
}

TEST(Skyhop, HelpExitsCleanly) {
    RunResult r = RunSkyhop("--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* opt : {"--headless", "--frames", "--seconds", "--fixed-dt", "--data-dir", "--seed", "--mobile",
                            "--width", "--height", "--screenshot", "--at", "--script"})
        EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

TEST(Skyhop, BadArgumentsFailWithAMessage) {
    // Each row pairs the arguments with a piece of the message they must cause. Most rows hold one
    // bad value, but --at without --screenshot and --screenshot with --headless are refused for
    // the combination.
    const std::pair<const char*, const char*> cases[] = {
        {"--frames 0", "--frames"},
        {"--frames many", "--frames"},
        {"--seconds -2", "--seconds"},
        {"--fixed-dt 5", "--fixed-dt"},
        {"--width 10", "--width"},
        {"--at 2", "--at needs --screenshot"},
        {"--headless --screenshot a.png", "--headless"},
        {"--no-such-flag", "--no-such-flag"},
        {"--headless --script missing.jsonl", "cannot read script missing.jsonl"},
    };
    for (const auto& [args, message] : cases) {
        RunResult r = RunSkyhop(args);
        EXPECT_NE(r.exitCode, 0) << args;
        EXPECT_NE(r.err.find(message), std::string::npos) << args << "\n" << r.err;
    }
}

// Bad arguments are refused before anything starts, with exit code 2.
TEST(Skyhop, ArgumentsOutOfRangeOrUnusableExitWithTwo) {
    // The folder serves as a bad path in two ways: the file in it exists but is no directory, and
    // the folder itself is passed where a script file is wanted.
    const std::string dir = ScratchDir();
    WriteFile(dir + "/file.txt", "not a directory");
    // 1e300 and 1e-300 are valid doubles, so these rows test the range check and not the parser.
    // Without a lower bound, a step of 1e-300 would need about 1e300 frames to cover one second.
    const std::pair<std::string, std::string> cases[] = {
        {"--headless --seconds 1e300", "--seconds must be above 0 and at most 3600"},
        {"--headless --frames 2000000", "--frames must be 1 to 1000000"},
        {"--headless --fixed-dt 1e-300 --seconds 1", "--fixed-dt must be from 0.001 to 1 second"},
        {"--headless --benchmark-frames 9999999", "--benchmark-frames must be 1 to 1000000"},
        {"--headless --frames 3 --data-dir ''", "--data-dir needs a directory name"},
        {"--headless --frames 3 --data-dir '" + dir + "/file.txt'", "is not a directory"},
        {"--headless --script '" + dir + "'", "cannot read script " + dir + ": it is a directory"},
        {"--headless --frames 3 --ads sometimes", "--ads must be fill, nofill or fail"},
    };
    for (const auto& [args, message] : cases) {
        RunResult r = RunSkyhop(args);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << args << "\n" << r.err;
    }
}

TEST(Skyhop, AMissingDataDirectoryIsMadeAndEveryAdsModeRuns) {
    // Neither new nor data exists yet, so the first run has to create both levels. The two runs
    // after it find the directory in place, which covers that case as well.
    const std::string dir = ScratchDir() + "/new/data";
    for (const char* mode : {"fill", "nofill", "fail"}) {
        RunResult r = RunSkyhop(std::string("--headless --frames 3 --ads ") + mode + " --data-dir '" + dir + "'");
        EXPECT_EQ(r.exitCode, 0) << mode << "\n" << r.err;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

TEST(Skyhop, ScriptStepsDumpsAndFinds) {
    std::string dir = ScratchDir();
    // The line starting with # is a comment. The script changes the speed between the two dumps,
    // so the second one shows game time and real time drifting apart.
    WriteFile(dir + "/run.jsonl",
              "# warm up\n"
              "{\"step\": 3}\n"
              "{\"dump\": \"first\"}\n"
              "{\"teleport\": [4, 12.5, -3]}\n"
              "{\"timeScale\": 0.5}\n"
              "{\"seconds\": 0.5}\n"
              "{\"dump\": \"second\"}\n"
              "{\"find\": \"Head\"}\n");
    RunResult r = RunSkyhop("--headless --script '" + dir + "/run.jsonl'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = JsonLines(r.out);
    // Only the two dumps and the find print anything; the steps, the teleport and the speed change
    // are silent. The three results come in script order, which the indexes below rely on.
    ASSERT_EQ(lines.size(), 3u) << r.out;

    const Json& first = lines[0];
    EXPECT_EQ(first["dump"], "first");
    EXPECT_EQ(first["frame"], 3);
    // Without --fixed-dt a headless frame is 1/60 s, so three frames make 0.05 s.
    EXPECT_NEAR(first["time"].get<double>(), 3.0 / 60.0, 1e-9);
    EXPECT_EQ(first["timeScale"], 1.0);
    ASSERT_TRUE(first["player"].is_object());
    EXPECT_EQ(first["player"]["position"].size(), 3u);
    EXPECT_TRUE(first["player"]["grounded"].is_boolean());
    EXPECT_TRUE(first["player"]["velocityY"].is_number());
    // The keys come in the documented order (checked on the raw text: json sorts them).
    EXPECT_EQ(r.out.rfind("{\"dump\":\"first\",\"frame\":3,\"time\":", 0), 0u) << r.out;

    const Json& second = lines[1];
    EXPECT_EQ(second["frame"], 33);  // 0.5 s at 1/60 s per frame
    EXPECT_NEAR(second["unscaledTime"].get<double>(), 33.0 / 60.0, 1e-9);
    // Half speed holds for the last 30 frames only: 3/60 + 30/120 is 0.05 + 0.25, or 0.3 s of game
    // time against 0.55 s unscaled. It also shows that the seconds command counts unscaled time,
    // or it would have taken 60 frames.
    EXPECT_NEAR(second["time"].get<double>(), 3.0 / 60.0 + 30.0 / 120.0, 1e-9);
    EXPECT_EQ(second["timeScale"], 0.5);
    // Teleported to (4, 12.5, -3), then falling.
    EXPECT_EQ(second["player"]["position"][0], 4.0);
    EXPECT_EQ(second["player"]["position"][2], -3.0);
    // The player must have dropped, but the wide lower bound leaves the exact gravity open. Only x
    // and z are compared exactly, because falling does not change them.
    EXPECT_LT(second["player"]["position"][1].get<double>(), 12.5);
    EXPECT_GT(second["player"]["position"][1].get<double>(), 5.0);

    const Json& find = lines[2];
    EXPECT_EQ(find["find"], "Head");
    bool playerHead = false;
    // Find matches part of a name, so several objects may be listed, and each must have Head in
    // its path. The test needs just one of them to be the player's.
    for (const auto& o : find["objects"]) {
        EXPECT_NE(o["path"].get<std::string>().find("Head"), std::string::npos);
        EXPECT_TRUE(o["active"].is_boolean());
        EXPECT_TRUE(o["tag"].is_string());
        EXPECT_EQ(o["position"].size(), 3u);
        const std::string path = o["path"];
        // The length is checked first because size() - 5 is unsigned and would wrap around for a
        // shorter path. The slash in the ending keeps out names that merely end in Head.
        if (path.rfind("Player/", 0) == 0 && path.size() > 5 && path.substr(path.size() - 5) == "/Head") playerHead = true;
    }
    EXPECT_TRUE(playerHead) << r.out;
}

// The script takes the game past the start's dialogs; the frames timed come after it.
TEST(Skyhop, ABenchmarkAfterAScriptTimesTheViewTheScriptLeft) {
    std::string dir = ScratchDir();
    // The data directory is new, so this counts as a first start and the start screens appear. The
    // shared lines answer them before the dump marks the end of the script.
    WriteFile(dir + "/pass.jsonl", std::string(kPassStartScreens) + "{\"dump\": \"ready\"}\n");
    RunResult r = RunSkyhop("--headless --data-dir '" + dir + "/data' --script '" + dir +
                            "/pass.jsonl' --benchmark-frames 7");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const size_t dump = r.out.find("{\"dump\":\"ready\"");
    const size_t bench = r.out.find("benchmark: 7 frames");
    ASSERT_NE(dump, std::string::npos) << r.out;
    ASSERT_NE(bench, std::string::npos) << r.out;
    // The order in the output stands for the order of work: the script's last command has printed
    // before the benchmark reports.
    EXPECT_LT(dump, bench);
    EXPECT_NE(r.out.find("\"player\""), std::string::npos) << "the dump ran on the real city";

    WriteFile(dir + "/bad.jsonl", "{\"no-such-command\": 1}\n");
    RunResult bad = RunSkyhop("--headless --script '" + dir + "/bad.jsonl' --benchmark-frames 7");
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_EQ(bad.out.find("benchmark:"), std::string::npos) << "a failed script times nothing";
}

// What is on screen, as the automation reads it and clicks it.
TEST(Skyhop, DumpListsTheLabelsAndButtonsOnScreen) {
    // The extra steps after the start screens give the HUD frames to run in before its labels and
    // buttons are listed.
    std::string dir = ScratchDir();
    WriteFile(dir + "/ui.jsonl", std::string(kPassStartScreens) + "{\"step\": 3}\n{\"dump\": \"ui\"}\n");
    RunResult r = RunSkyhop("--headless --data-dir '" + dir + "/data' --script '" + dir + "/ui.jsonl'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    // The array is not const, so a missing key reads as null here and is caught by the is_object
    // check below.
    const Json& ui = lines[0]["ui"];
    ASSERT_TRUE(ui.is_object()) << r.out;
    // The counter is still 0 in a new data directory. If the label were missing, value() would
    // return the marker text, and the failure would say so instead of touching an absent key.
    EXPECT_EQ(ui.value("HUD/WinsCounter/Text", "<none>"), "0");
    EXPECT_FALSE(ui.contains("AdScreen/Page/Format")) << "no advertisement is showing";
    const Json& buttons = lines[0]["buttons"];
    ASSERT_TRUE(buttons.is_array()) << r.out;
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "HUD/SettingsButton"), buttons.end()) << buttons.dump();
    EXPECT_EQ(std::find(buttons.begin(), buttons.end(), "AdScreen/Page/CloseButton"), buttons.end());
}

TEST(Skyhop, BadScriptLineFailsNamingItsLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\"step\": 1}\n{\"jump\": 2}\n", ":2: unknown command \"jump\""},
        {"{\"step\": 1}\n\n{\"step\": 1\n", ":3: not valid JSON"},
        {"[1, 2]\n", ":1: expected an object"},
        {"{\"step\": 1}\n{\"step\": -4}\n", ":2: \"step\" needs a whole number"},
        {"{\"teleport\": [1, 2]}\n", ":1: \"teleport\" needs a position"},
        {"{\"press\": 42}\n", ":1: \"press\" needs a key name"},
    };
    for (const auto& [script, message] : cases) {
        std::string dir = ScratchDir();
        WriteFile(dir + "/bad.jsonl", script);
        RunResult r = RunSkyhop("--headless --script '" + dir + "/bad.jsonl'");
        EXPECT_NE(r.exitCode, 0) << script;
        // The file name is joined straight to the message, so the expected text reads like
        // bad.jsonl:2: unknown command, the form that leads a user to the place.
        EXPECT_NE(r.err.find("bad.jsonl" + std::string(message)), std::string::npos) << script << "\n" << r.err;
    }
}

TEST(Skyhop, ASyntaxErrorStopsTheScriptBeforeAnyFrame) {
    // The unknown command stands after a valid dump. The whole script is read and its command
    // names are checked before the first line is carried out, so a typing error at the end cannot
    // leave a run half done.
    std::string dir = ScratchDir();
    WriteFile(dir + "/late.jsonl", "{\"dump\": \"early\"}\n{\"nope\": 1}\n");
    RunResult r = RunSkyhop("--headless --script '" + dir + "/late.jsonl'");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.out, "");  // the dump on line 1 never ran
}

TEST(Skyhop, HeadlessScreenshotCommandWarnsAndGoesOn) {
    std::string dir = ScratchDir();
    WriteFile(dir + "/shot.jsonl", "{\"screenshot\": \"x.png\"}\n{\"dump\": \"after\"}\n");
    RunResult r = RunSkyhop("--headless --script '" + dir + "/shot.jsonl'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("shot.jsonl:1: screenshot skipped"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\"dump\":\"after\""), std::string::npos);
}

// Mesa's software driver keeps allocations until exit; the leak checker would blame us.
const char* const kOffscreen = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0";

TEST(Skyhop, OffscreenScreenshotIsARealPicture) {
    std::string dir = ScratchDir();
    std::string png = dir + "/shot.png";
    RunResult r = RunSkyhop("--seconds 1 --screenshot '" + png + "'", kOffscreen);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes every pixel four bytes whatever the PNG holds, which the pointer
    // arithmetic below depends on; n receives the file's own channel count.
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "not a readable PNG";
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Sky on top, city in the middle: many distinct colours, a bluish top row.
    std::set<uint32_t> colours;
    // Every 97th pixel gives about 9500 samples of the 921600. 97 shares no factor with the width
    // of 1280, so the samples wander over the columns instead of staying in a few.
    for (int i = 0; i < w * h; i += 97) colours.insert(*reinterpret_cast<uint32_t*>(px + i * 4));
    EXPECT_GT(colours.size(), 50u);
    // The middle pixel of the top row. Its bytes are red, green, blue and alpha, so index 2
    // against index 0 compares blue with red.
    const unsigned char* top = px + (w / 2) * 4;
    EXPECT_GT(top[2], top[0]) << "the sky is blue";
    stbi_image_free(px);
}

TEST(Skyhop, ScriptScreenshotWritesAFile) {
    std::string dir = ScratchDir();
    WriteFile(dir + "/s.jsonl", "{\"step\": 2}\n{\"screenshot\": \"" + dir + "/s.png\"}\n");
    // A size other than the default shows that the options reach the picture. stbi_info reads just
    // the header, which is enough here because the test asks for a file of the right size and not
    // for its content.
    RunResult r = RunSkyhop("--width 320 --height 200 --script '" + dir + "/s.jsonl'", kOffscreen);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int w = 0, h = 0, n = 0;
    ASSERT_TRUE(stbi_info((dir + "/s.png").c_str(), &w, &h, &n));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
}

TEST(Skyhop, WithoutADisplayItFallsBackToAShortHeadlessDemo) {
    // With a display the program would open a real window, so the fallback can only be tested
    // where neither variable is set.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is present";
    // The env text is placed directly before the executable, so it can be a command too: env -u
    // takes out the video driver setting that would otherwise count as a way to draw.
    RunResult r = RunSkyhop("", "env -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("no display found; running a short headless demo"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace sky::test
