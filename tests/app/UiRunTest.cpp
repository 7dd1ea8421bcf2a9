// The app's UI drawing and input, run as the executable: the F1 inspector offscreen
// and from a script, and a phone build played with the mouse.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <string>

#include "RunSkyhop.h"

namespace sky::test {
namespace {

const char* const kOffscreenSilent = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";

// Share of pixels in a rect (from the top left) that differ clearly between two pictures.
double ChangedShare(const unsigned char* a, const unsigned char* b, int width, int x0, int y0, int x1, int y1) {
    int changed = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = a + (y * width + x) * 4;
            const unsigned char* q = b + (y * width + x) * 4;
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
            ++total;
        }
    return static_cast<double>(changed) / total;
}

TEST(SkyhopUi, AScriptedF1OpensTheInspectorOffscreenAndASecondClosesIt) {
    const std::string dir = ScratchDir();
    WriteFile(dir + "/f1.jsonl", "{\"step\": 60}\n"
                                 "{\"screenshot\": \"" + dir + "/closed.png\"}\n"
                                 "{\"press\": \"f1\"}\n{\"step\": 2}\n"
                                 "{\"screenshot\": \"" + dir + "/open.png\"}\n"
                                 "{\"press\": \"f1\"}\n{\"step\": 2}\n"
                                 "{\"screenshot\": \"" + dir + "/again.png\"}\n");
    RunResult r = RunSkyhop("--width 1280 --height 720 --data-dir '" + dir + "/data' --script '" + dir + "/f1.jsonl'",
                            kOffscreenSilent);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int w = 0, h = 0, n = 0;
    unsigned char* closed = stbi_load((dir + "/closed.png").c_str(), &w, &h, &n, 4);
    unsigned char* open = stbi_load((dir + "/open.png").c_str(), &w, &h, &n, 4);
    unsigned char* again = stbi_load((dir + "/again.png").c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(closed && open && again);
    ASSERT_EQ(w, 1280);
    // The inspector stands at the top right: most of its area changes while it is open.
    EXPECT_GT(ChangedShare(closed, open, w, 700, 80, 1200, 480), 0.5);
    EXPECT_LT(ChangedShare(closed, again, w, 700, 80, 1200, 480), 0.1);
    stbi_image_free(closed);
    stbi_image_free(open);
    stbi_image_free(again);
}

TEST(SkyhopUi, WithMobileAScriptedClickIsAFingerOnTheButton) {
    const std::string dir = ScratchDir();
    WriteFile(dir + "/m.jsonl", std::string(kPassStartScreens) +
                                    "{\"step\": 5}\n{\"click\": \"HUD/SettingsButton\"}\n{\"step\": 3}\n{\"dump\": \"after\"}\n");
    RunResult r = RunSkyhop("--headless --mobile --data-dir '" + dir + "/data' --script '" + dir + "/m.jsonl'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"settingsOpen\":true"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"isMobilePlatform\":true"), std::string::npos);
}

}  // namespace
}  // namespace sky::test
