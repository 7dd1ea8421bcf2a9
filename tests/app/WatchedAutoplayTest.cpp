// skyhop --autoplay with a display: the game is drawn as it plays itself, and the run is
// the headless one (its recording replays headless to the same hash).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <set>
#include <stb/stb_image.h>

#include "RunSkyhop.h"

namespace sky::test {
namespace {

// LP_NUM_THREADS limits Mesa's software renderer to two threads, which keeps a drawn run from
// taking up every core.
const char* const kOffscreenWatched = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 LP_NUM_THREADS=2";

// Takes the 16 characters after the key, or an empty string if the line is missing. Two missing
// hashes would compare equal, so a caller has to check the length before comparing.
std::string FinalHash(const std::string& out) {
    const std::string key = "autoplay: final state hash ";
    const size_t at = out.find(key);
    return at == std::string::npos ? std::string() : out.substr(at + key.size(), 16);
}

TEST(WatchedAutoplay, DrawsThePlayAndItsRecordingReplaysHeadless) {
    const std::string dir = ScratchDir();
    const std::string png = dir + "/watched.png", rec = dir + "/watched.jsonl";
    // One run produces both the picture and the recording. The recording is then played without
    // drawing, and equal hashes mean that drawing has no influence on the game's state.
    RunResult r = RunSkyhop("--autoplay --minutes 0.1 --speed 100 --width 320 --height 200 --screenshot '" + png +
                                "' --record '" + rec + "'",
                            kOffscreenWatched);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "not a readable PNG";
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    std::set<uint32_t> colours;
    // Every 7th of the 64000 pixels gives some 9100 samples; a cleared screen would show one
    // colour.
    for (int i = 0; i < w * h; i += 7) colours.insert(*reinterpret_cast<uint32_t*>(px + i * 4));
    EXPECT_GT(colours.size(), 30u) << "a drawn city, not a cleared screen";
    stbi_image_free(px);
    const std::string hash = FinalHash(r.out);
    // Makes sure there is a real hash before the replay's is compared with it.
    ASSERT_EQ(hash.size(), 16u) << r.out;

    RunResult again = RunSkyhop("--headless --replay '" + rec + "'");
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(FinalHash(again.out), hash);
    EXPECT_NE(again.out.find("the replay reproduces its recording"), std::string::npos) << again.out;
}

TEST(WatchedAutoplay, AScreenshotAfterTheRunsEndFails) {
    const std::string dir = ScratchDir();
    // 0.02 minutes is 1.2 seconds of play, so the run is over long before the picture at 30 is
    // due. A picture that was asked for and never taken has to fail the run, not pass quietly.
    RunResult r = RunSkyhop("--autoplay --minutes 0.02 --speed 100 --width 160 --height 100 --screenshot '" + dir +
                                "/late.png' --at 30",
                            kOffscreenWatched);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("the run ended before the screenshot"), std::string::npos) << r.err;
}

TEST(WatchedAutoplay, WithoutADisplayItPlaysHeadless) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is present";
    // Removes the driver setting so that no way to draw is left. The notice goes to the error
    // stream, while the hash on standard output shows that the play was still carried to its end.
    RunResult r = RunSkyhop("--autoplay --minutes 0.02", "env -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("the autoplayer plays headless instead"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("autoplay: final state hash"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace sky::test
