// The autoplayer plays the default city from a first start as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/autoplay/AutoplaySession.h"
#include "app/autoplay/KillRun.h"
#include "autoplay/AutoplayFixture.h"
#include "core/GameManager.h"
#include "platform/storage/Storage.h"

namespace sky::test {
namespace {

// Plays one simulated minute for each of three seeds, so the result doesn't hang on a single lucky
// run. Each seed gets its own fixture and so starts without a save.
TEST(Autoplay, ReachesItsFirstRooftopWinWithinAMinuteOfAFirstStart) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        AutoplayFixture fx(seed);
        fx.options.minutes = 1;
        HeadlessCity& city = fx.Launch();
        std::ostringstream out, err;
        AutoplaySession session(city, fx.options, out, err);
        std::string error;
        ASSERT_TRUE(session.Begin(error)) << error;
        // Stops at the first win or when StepFrame() returns false. The instance is looked up
        // again on every pass and tested before use, so the loop also ends if the manager is gone.
        while (GameManager::Instance() && GameManager::Instance()->Wins == 0 && session.StepFrame()) {
        }
        ASSERT_NE(GameManager::Instance(), nullptr);
        EXPECT_GT(GameManager::Instance()->Wins, 0) << "seed " << seed << ": no win in 60 s";
        // One minute at 60 frames a second is 3600 frames.
        EXPECT_LE(session.frame(), 3600);
        EXPECT_TRUE(session.checker().ok()) << session.checker().failures().front().Line();
    }
}

// Runs three minutes with a relaunch every minute, so saving and restoring are part of the play,
// and then reads back the report and the chart.
TEST(Autoplay, AFewMinutesKeepEveryRuleAndReportEachMinute) {
    AutoplayFixture fx(4);
    fx.options.minutes = 3;
    fx.options.relaunchEveryMinutes = 1;
    // Both files lie beside the data directory, named after it: a directory "x" gives
    // "x-report.csv". The fixture doesn't remove them, so the test deletes them at its end.
    const std::filesystem::path csv = fx.dir.parent_path() / (fx.dir.filename().string() + "-report.csv");
    const std::filesystem::path svg = fx.dir.parent_path() / (fx.dir.filename().string() + "-chart.svg");
    fx.options.reportPath = csv.string();
    fx.options.chartPath = svg.string();
    HeadlessCity& city = fx.Launch();
    std::ostringstream out, err;
    AutoplaySession session(city, fx.options, out, err);
    EXPECT_EQ(session.Run(), 0) << err.str();
    EXPECT_NE(out.str().find("autoplay: minute 3: wins "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("autoplay: final state hash "), std::string::npos);
    std::ifstream in(csv);
    std::string header, line;
    // Takes the header off the stream, so the loop below counts just the data rows, one for each
    // minute.
    std::getline(in, header);
    EXPECT_EQ(header, "minute,frame,wins,rebirths,jumpHeight,bestHeight,pets,location,step,hash");
    int rows = 0;
    while (std::getline(in, line)) ++rows;
    EXPECT_EQ(rows, 3);
    std::ifstream chart(svg);
    std::stringstream s;
    s << chart.rdbuf();
    // rfind with position 0 can match at the very start alone, so this checks that the file begins
    // with the tag.
    EXPECT_EQ(s.str().rfind("<svg", 0), 0u);
    EXPECT_NE(s.str().find("<polyline"), std::string::npos);
    // Adds up all the rows, since a win in any of the minutes is enough.
    double wins = 0;
    for (const auto& row : session.report().rows()) wins += session.report().Value(row, "wins");
    EXPECT_GT(wins, 0) << out.str();
    std::filesystem::remove(csv);
    std::filesystem::remove(svg);
}

// Uses the fixture for its options and directory but never calls Launch(), because RunKillRun does
// the starting and killing itself.
TEST(Autoplay, AKilledSaverAlwaysRestartsOnAValidSaveAndLeavesNoTempFiles) {
    AutoplayFixture fx;
    // The fixture turns autoplay on by default, and this run needs the kill mode in its place.
    fx.options.autoplay = false;
    fx.options.killRun = 4;
    std::ostringstream out, err;
    EXPECT_EQ(RunKillRun(fx.options, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("kill run: 4 kills"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(" 0 failure(s)"), std::string::npos) << out.str();
    // Looks at the directory after the last restart: a temporary file still there would be the
    // remains of a save that was cut off.
    for (const auto& e : std::filesystem::directory_iterator(fx.dir))
        EXPECT_FALSE(Storage::IsTempFileName(e.path().filename().string())) << e.path();
}

// Each case spoils an otherwise valid set of autoplay options. Validate() must refuse it with a
// message that names the option at fault.
TEST(Autoplay, OptionsThatDoNotFitAreRefused) {
    struct Case {
        // A plain function pointer is enough, as the lambdas capture nothing.
        void (*set)(AppOptions&);
        const char* message;
    };
    // Limits are tried from both ends where there are two: 0 and 1e9 minutes share one message, as
    // do speeds 0 and 1000. The kill-run cases switch autoplay off first, because the loop below
    // turns it on.
    const Case cases[] = {
        {[](AppOptions& o) { o.minutes = 0; }, "--minutes must be above 0"},
        {[](AppOptions& o) { o.minutes = 1e9; }, "--minutes must be above 0"},
        {[](AppOptions& o) { o.relaunchEveryMinutes = -1; }, "--relaunch-every must be 0 to"},
        {[](AppOptions& o) { o.recordPath = "a"; o.replayPath = "b"; }, "--record and --replay do not mix"},
        {[](AppOptions& o) { o.frames = 10; }, "--autoplay runs by --minutes"},
        {[](AppOptions& o) { o.mobile = true; }, "--mobile is not for it"},
        {[](AppOptions& o) { o.killRun = 0; o.autoplay = false; }, "--kill-run must be 1 to"},
        {[](AppOptions& o) { o.autoplay = false; o.reportPath = "r.csv"; }, "need --autoplay"},
        {[](AppOptions& o) { o.replayPath = "/nonexistent/recording.jsonl"; }, "cannot read recording"},
        {[](AppOptions& o) { o.speed = 0; }, "--speed must be above 0"},
        {[](AppOptions& o) { o.speed = 1000; }, "--speed must be above 0"},
        {[](AppOptions& o) { o.autoplay = false; o.killRun = 3; o.touch = true; }, "--touch is for --autoplay"},
        {[](AppOptions& o) { o.autoplay = false; o.killRun = 3; o.screenshotPath = "a.png"; }, "--screenshot needs the watched autoplay"},
    };
    for (const Case& c : cases) {
        AppOptions o;
        o.autoplay = true;
        c.set(o);
        std::string error;
        EXPECT_FALSE(o.Validate(error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // Valid sets must pass too, or a Validate() that refused everything would satisfy the table
    // above.
    AppOptions fine;
    fine.autoplay = true;
    fine.minutes = 60;
    std::string error;
    EXPECT_TRUE(fine.Validate(error)) << error;
    // Mobile is refused for autoplay by itself in the table above, but accepted together with
    // touch.
    AppOptions phone;
    phone.autoplay = true;
    phone.touch = true;
    phone.mobile = true;
    EXPECT_TRUE(phone.Validate(error)) << error;
}

}  // namespace
}  // namespace sky::test
