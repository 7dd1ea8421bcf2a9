// A recorded run played back reproduces its state bit for bit: the final hash and
// every minute's, across a relaunch within the run; a changed recording does not.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/autoplay/AutoplaySession.h"
#include "app/autoplay/InputDriver.h"
#include "autoplay/AutoplayFixture.h"
#include "core/GameManager.h"

namespace sky::test {
namespace {

// A scripted minute: walk up the avenue, turn with the mouse, jump twice, run, stop;
// counted from the first frame the start screens have gone (the dialog step answers
// those), and again after the relaunch at half the minute.
class ScriptStep : public PolicyStep {
public:
    const char* name() const override { return "script"; }
    bool Wants(PlayContext& c) override { return c.dialog == nullptr; }
    // Starts the script over, so the relaunched game gets the walk, jumps and drag a second time.
    // The first pass has let go of all it held by its count 600, long before half a minute (1800
    // frames) is up.
    void OnRelaunch() override { n_ = 0; }
    void Act(PlayContext& c) override {
        // Reads the count before raising it, so the first call sees 0 and the press at 60 belongs
        // to the sixty-first call.
        const int64_t f = n_++;
        if (f == 5) c.input.Key("w", true);
        if (f == 60) c.input.Press("space");
        if (f == 90) c.input.Press("space");
        if (f == 120) {
            c.input.MouseTo(Vec2(640, 500));
            c.input.MouseButton(1, true);
        }
        // Strictly between the button's press at 120 and its release at 160: 39 moves, for 121 to
        // 159, which add up to a drag of 136.5 by 9.75.
        if (f > 120 && f < 160) c.input.MouseMove(Vec2(3.5f, 0.25f));
        if (f == 160) c.input.MouseButton(1, false);
        if (f == 200) c.input.Key("left shift", true);
        // Both holds end in the same frame; after it the step sends nothing until a relaunch
        // resets the count.
        if (f == 600) c.input.Key("w", false);
        if (f == 600) c.input.Key("left shift", false);
    }

private:
    int64_t n_ = 0;
};

// What one run leaves behind for comparison: the final state hash, both output streams joined, and
// the exit code.
struct Played {
    uint64_t hash = 0;
    std::string out;
    int code = -1;
};

// Runs one session of a minute, either recording to recordPath or playing back replayPath. For a
// playback the start conditions are restored from the recording before the city launches, since a
// different save or clock at launch would give a different state from the first frame on.
Played Play(const std::string& recordPath, const std::string& replayPath, double relaunchMinutes) {
    AutoplayFixture fx;
    fx.options.minutes = 1;
    fx.options.relaunchEveryMinutes = relaunchMinutes;
    fx.options.recordPath = recordPath;
    std::optional<Recording> replay;
    if (!replayPath.empty()) {
        Recording r;
        std::string error;
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
        // function has to return a Played.
        EXPECT_TRUE(r.Load(replayPath, error)) << error;
        // Each stream is a temporary, closed at the end of its statement, so the recorded files
        // are complete on disk before Launch runs.
        for (const auto& [name, text] : r.files) std::ofstream(fx.dir / name) << text;
        fx.options.utcStart = r.utcStart;
        fx.options.dataDirCreated = r.dataDirCreated;
        // Moved last: the loop and the two assignments above still read from r.
        replay = std::move(r);
    }
    HeadlessCity& city = fx.Launch();
    std::ostringstream out, err;
    AutoplaySession session(city, fx.options, out, err, std::move(replay));
    // Before the steps that act on a seeded wish (the stall, the wheel, the finale): the minute is the script's.
    session.policy().InsertBefore("shop", std::make_unique<ScriptStep>());
    Played run;
    run.code = session.Run();
    // Read after Run has returned, when the session has reached its final state.
    run.hash = session.finalHash();
    run.out = out.str() + err.str();
    return run;
}

std::string Temp(const char* name) { return (TestWorld::NewTempDir() / name).string(); }

TEST(RecordReplay, AScriptedMinuteReplaysToTheSameHashAcrossARelaunch) {
    const std::string rec = Temp("minute.jsonl");
    // Half a minute between relaunches in a run of one minute gives a single relaunch, in the
    // middle; the end of the run does not count as another, as the check on the events below
    // shows.
    const Played recorded = Play(rec, "", 0.5);
    ASSERT_EQ(recorded.code, 0) << recorded.out;
    Recording r;
    std::string error;
    ASSERT_TRUE(r.Load(rec, error)) << error;
    // One minute at 60 frames a second: 60 * 60 = 3600, with no frame lost or added by the
    // relaunch.
    EXPECT_EQ(r.frames, 3600);
    ASSERT_TRUE(r.hasFinalHash);
    EXPECT_EQ(r.finalHash, recorded.hash);
    // Minutes are numbered from 1, so the hash of a one-minute run stands under key 1.
    EXPECT_EQ(r.minuteHashes.count(1), 1u);
    int relaunches = 0;
    for (const InputEvent& e : r.events) relaunches += e.kind == InputEvent::Kind::Relaunch;
    EXPECT_EQ(relaunches, 1);

    // The relaunch interval is the same as in the recorded run, so both runs are set up alike
    // apart from recording and replaying.
    const Played replayed = Play("", rec, 0.5);
    EXPECT_EQ(replayed.code, 0) << replayed.out;
    EXPECT_EQ(replayed.hash, recorded.hash);
    EXPECT_NE(replayed.out.find("the replay reproduces its recording"), std::string::npos) << replayed.out;
}

TEST(RecordReplay, AChangedRecordingPartsAndFails) {
    const std::string rec = Temp("minute.jsonl");
    const Played recorded = Play(rec, "", 0);
    ASSERT_EQ(recorded.code, 0) << recorded.out;
    // The first jump ten frames later than recorded.
    std::ifstream in(rec);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    // The closing brace is part of the search, so the match is a whole press of space at the end
    // of its event; find gives the earliest one in the file.
    const size_t press = text.find(",\"press\":\"space\"}");
    ASSERT_NE(press, std::string::npos) << text.substr(0, 400);
    // Searches backwards from the press to the start of the same event, which opens with its frame
    // number.
    const size_t f = text.rfind("{\"f\":", press);
    // The opening text is 5 characters long, so the number runs from f + 5 up to the comma at
    // press. With "{"f":65,"press":"space"}" press is f + 7, and the 2 characters between give 65.
    const int64_t frame = std::stoll(text.substr(f + 5, press - f - 5));
    // Replaces the event up to the comma and leaves the rest, so frame 65 becomes 75. Ten frames
    // is less than the thirty between the script's two jumps, which keeps the events in order.
    text.replace(f, press - f, "{\"f\":" + std::to_string(frame + 10));
    std::ofstream(rec, std::ios::trunc) << text;

    const Played replayed = Play("", rec, 0);
    // Exit code 1 stands for a replay that ran but parted from its recording; one that matches
    // gives 0, as in the test above.
    EXPECT_EQ(replayed.code, 1);
    EXPECT_NE(replayed.hash, recorded.hash);
    EXPECT_NE(replayed.out.find("the replay parts from its recording in minute 1"), std::string::npos) << replayed.out;
}

TEST(RecordReplay, EventsReadBackExactly) {
    InputEvent cases[6];
    cases[0].kind = InputEvent::Kind::Key, cases[0].key = "left shift", cases[0].held = true;
    cases[1].kind = InputEvent::Kind::Press, cases[1].key = "space", cases[1].frame = 9;
    cases[2].kind = InputEvent::Kind::MouseButton, cases[2].id = 1, cases[2].held = false;
    // Values that suffer from rounding in text: 0.1f has no exact binary form, and -1e-7f would
    // turn into zero if written with a few fixed decimals.
    cases[3].kind = InputEvent::Kind::MouseMove, cases[3].point = Vec2(0.1f, -1e-7f);
    cases[4].kind = InputEvent::Kind::TouchBegin, cases[4].id = 2, cases[4].point = Vec2(123.456f, 7);
    cases[5].kind = InputEvent::Kind::Relaunch, cases[5].frame = 1800;
    for (const InputEvent& e : cases) {
        // A fresh event for each case, so a field that FromJson fails to set cannot pass by
        // keeping the value of the case before.
        InputEvent back;
        std::string error;
        ASSERT_TRUE(InputEvent::FromJson(e.ToJson(), back, error)) << e.ToJson() << ": " << error;
        EXPECT_EQ(back, e) << e.ToJson();
    }
}

TEST(RecordReplay, ABadRecordingLineIsRefusedWithItsLine) {
    const std::string path = Temp("bad.jsonl");
    const std::pair<const char*, const char*> cases[] = {
        {"{\"f\": 3, \"key\": \"w\"}", ":2: \"held\" must be true or false"},
        {"{\"f\": -1, \"press\": \"w\"}", ":2: an event needs its frame"},
        {"{\"f\": 1, \"mouseTo\": true, \"at\": [1e999, 0]}", ":2: not a JSON object"},
        {"{\"f\": 1, \"nothing\": 1}", ":2: no event kind"},
        {"not json", ":2: not a JSON object"},
    };
    for (const auto& [line, message] : cases) {
        std::ofstream(path, std::ios::trunc)
            << "{\"skyhopRecording\":true,\"seed\":1,\"fixedDt\":0.02,\"ads\":\"fill\",\"width\":640,\"height\":480,"
               "\"minutes\":1,\"frames\":3000,\"files\":{}}\n"
            << line << "\n";
        Recording r;
        std::string error;
        EXPECT_FALSE(r.Load(path, error)) << line;
        // Looks for the message inside the error, so the text in front of the line number is free
        // to vary.
        EXPECT_NE(error.find(message), std::string::npos) << line << " -> " << error;
    }
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// A phone's minute: the policy plays with the stick, the JUMP button, drags and taps
// only; the recording holds touches and nothing of a keyboard or a mouse, and plays
// back to the same hash.
TEST(RecordReplay, ATouchMinuteReplaysToTheSameHash) {
    const std::string rec = Temp("touch.jsonl");
    AppOptions options;
    options.autoplay = true;
    options.headless = true;
    options.touch = true;
    options.seed = 5;
    options.minutes = 1;
    options.relaunchEveryMinutes = 0.5;
    options.recordPath = rec;
    std::ostringstream out, err;
    ASSERT_EQ(RunAutoplay(options, out, err), 0) << err.str();
    Recording r;
    std::string error;
    ASSERT_TRUE(r.Load(rec, error)) << error;
    EXPECT_TRUE(r.touch);
    int touches = 0, desktop = 0;
    std::set<int> fingers;
    for (const InputEvent& e : r.events) {
        using K = InputEvent::Kind;
        // Counts touch events and gathers the distinct finger ids; a Relaunch event falls into
        // neither this count nor the desktop one below.
        if (e.kind == K::TouchBegin || e.kind == K::TouchMove || e.kind == K::TouchEnd) {
            ++touches;
            fingers.insert(e.id);
        }
        desktop += e.kind == K::Key || e.kind == K::Press || e.kind == K::MouseButton || e.kind == K::MouseClick ||
                   e.kind == K::MouseTo || e.kind == K::MouseMove || e.kind == K::Wheel;
    }
    EXPECT_EQ(desktop, 0);
    EXPECT_GT(touches, 100);
    // The stick's thumb, the camera's and the taps.
    EXPECT_EQ(fingers.size(), 3u);

    // Seed, length, touch and relaunch interval are not repeated here: the replay has to reproduce
    // the run given just the path of the recording.
    AppOptions again;
    again.autoplay = true;
    again.headless = true;
    again.replayPath = rec;
    std::ostringstream out2, err2;
    EXPECT_EQ(RunAutoplay(again, out2, err2), 0) << err2.str();
    EXPECT_NE(out2.str().find("autoplay: the replay reproduces its recording"), std::string::npos) << out2.str();
    // Ties the printed hash to the one stored in the recording, besides the session's own verdict.
    EXPECT_NE(out2.str().find("final state hash " + HashText(r.finalHash)), std::string::npos);
}

}  // namespace
}  // namespace sky::test
