/*
 * Tests crash recovery of the save with real processes: the parent forks one game per round on a
 * shared data directory and follows it through a pipe whose lines Report parses. From those lines
 * it keeps two bounds, the last win count read back from disk and the last one begun, and the next
 * start's count must lie between them. That holds only because the child speaks before it begins a
 * save and again after reading it back, and because the parent drains the pipe after the kill
 * before it moves the bounds.
 */
#include "app/autoplay/KillRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

#include "app/autoplay/HeadlessCity.h"
#include "app/autoplay/InvariantChecker.h"
#include "core/GameManager.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"
#include "save/GameSaveManager.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kStartupFrameLimit = 600;
constexpr int kMaxSavesPerChild = 100000;
constexpr double kStartTimeoutSeconds = 120;

struct Leftovers {
    int temp = 0;
    int corrupt = 0;
};

// Looks at the directory itself, not below it. Given the error code, a directory that cannot be
// opened yields an empty range, so both counts are 0 and nothing is thrown.
Leftovers Count(const std::string& dir) {
    Leftovers l;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (Storage::IsTempFileName(name)) ++l.temp;
        if (name.find(GameSaveManager::kCorruptSuffix) != std::string::npos) ++l.corrupt;
    }
    return l;
}

// write may take only part of the text, so the loop continues from where it stopped; on an error
// the rest of the line is dropped.
void Say(int fd, const std::string& line) {
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Whether the save on disk holds n wins (an asynchronous write may have failed).
bool ReadsBack(const std::string& dir, int n) {
    // Reads the file rather than the game's state in memory; a record that is missing or does not
    // parse counts as not written.
    std::optional<SaveDataWrapper> saved = ReadSavedRecord(dir);
    return saved && saved->wins == n;
}

// The game in the child: start as a player's launch does, say what the start found,
// then save a new win count as fast as the disk allows until killed.
[[noreturn]] void Child(const AppOptions& options, int fd, bool saveAfterStart) {
    {
        HeadlessCity city(options);
        for (int i = 0; i < kStartupFrameLimit; ++i) {
            city.AdvanceFrame();
            GameSaveManager* save = GameSaveManager::Instance();
            // Breaks after 11 frames at the earliest (i is 10), once no load is pending or being
            // applied; wins read sooner could be the count from before the load. At the frame
            // limit the child reports whatever it has.
            if (i >= 10 && save && !save->isAwaitingStartupLoad() && !save->isApplyingLoad()) break;
        }
        GameManager* gm = GameManager::Instance();
        GameSaveManager* save = GameSaveManager::Instance();
        const int wins = gm ? gm->Wins : -1;
        Say(fd, "start " + std::to_string(wins) + " " + std::to_string(Count(*options.dataDir).temp));
        if (saveAfterStart && gm && save) {
            // Each save gets its own count, one above the last, so the number found on disk tells
            // which save survived. "saving" must go out before the save begins, or a write that
            // landed could exceed the announced count.
            for (int n = wins + 1; n < wins + kMaxSavesPerChild; ++n) {
                gm->Wins = n;
                Say(fd, "saving " + std::to_string(n));
                // Written when the storage's writer has renamed it into place.
                const bool asked = save->UpdateFromCurrentState();
                if (Storage* storage = city.world().GetSystem<Storage>()) storage->Flush();
                if (asked && ReadsBack(*options.dataDir, n)) Say(fd, "saved " + std::to_string(n));
            }
        }
    }
    ::close(fd);
    ::_exit(0);
}

// What one child said, line by line.
struct Report {
    bool started = false;
    int foundWins = -1;
    int tempAtStart = 0;
    int saving = -1;
    int saved = -1;
    std::string pending;

    // A read may end in the middle of a line, so only text up to a newline is parsed: "saving 1"
    // followed by "2\n" gives 12, not 1. An unfinished last line stays in pending and counts for
    // nothing.
    void Take(const std::string& chunk) {
        pending += chunk;
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            std::istringstream line(pending.substr(0, nl));
            pending.erase(0, nl + 1);
            std::string word;
            line >> word;
            if (word == "start") {
                started = true;
                line >> foundWins >> tempAtStart;
            } else if (word == "saving") {
                line >> saving;
            } else if (word == "saved") {
                line >> saved;
            }
        }
    }
};

// Reads what the child says until `until` (or its pipe closes); false once closed.
bool Listen(int fd, Report& r, Clock::time_point until, bool stopAtStart) {
    char buf[4096];
    while (!(stopAtStart && r.started)) {
        // The time left is worked out anew each round, so a poll that times out or is interrupted
        // simply comes back here. Fractions of a millisecond are cut off: with 0.7 ms left the
        // wait is over.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return true;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        r.Take(std::string(buf, static_cast<size_t>(n)));
    }
    return true;
}

struct Spawned {
    pid_t pid = -1;
    int fd = -1;
};

// The parent gets the read end and must close it. It closes its own copy of the write end, as
// otherwise the pipe would never report its end once the child is gone.
Spawned Spawn(const AppOptions& options, bool saveAfterStart) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    // The child inherits a copy of unflushed stdio buffers and could print the same text a second
    // time.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        Child(options, fds[1], saveAfterStart);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

}  // namespace

int RunKillRun(const AppOptions& options, std::ostream& out, std::ostream& err) {
    const int runs = options.killRun.value_or(0);
    std::mt19937_64 rng(options.seed);
    int confirmed = 0;  // the last save known written (0: none yet, the game's own start)
    int announced = 0;  // the last save begun
    int failures = 0;
    int behind = 0;
    int killsWhileSaving = 0;
    // Needs confirmed <= foundWins <= announced. With 41 confirmed and 42 begun, 41 passes and
    // counts as behind, 42 passes, and 40 or 43 fails. Both bounds begin at 0, so the first start
    // must find no wins.
    auto check = [&](const Report& r, int run) {
        if (!r.started) {
            err << "kill run " << run << ": the game never reported its start" << std::endl;
            ++failures;
            return;
        }
        if (r.foundWins < confirmed || r.foundWins > announced) {
            err << "kill run " << run << ": the start found " << r.foundWins << " wins; the last save written held "
                << confirmed << ", the last begun " << announced << std::endl;
            ++failures;
        }
        if (r.foundWins < announced) ++behind;
        if (r.tempAtStart != 0) {
            err << "kill run " << run << ": " << r.tempAtStart << " temp file(s) left after the start" << std::endl;
            ++failures;
        }
        // What was found is the new base. If 42 was lost and 41 found, a child killed before its
        // first save would otherwise count as behind again.
        confirmed = announced = r.foundWins;
    };
    for (int run = 1; run <= runs + 1; ++run) {
        // The last start only checks what the last kill left.
        const bool last = run > runs;
        Spawned child = Spawn(options, !last);
        if (child.pid < 0) {
            err << "kill run: cannot start the game: fork or pipe failed" << std::endl;
            return 1;
        }
        Report r;
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(kStartTimeoutSeconds));
        Listen(child.fd, r, deadline, true);
        check(r, run);
        if (!last) {
            // A random moment within the first saves: mid-write, between writes, mid-rename.
            std::uniform_int_distribution<int> micros(0, 30000);
            Listen(child.fd, r, Clock::now() + std::chrono::microseconds(micros(rng)), false);
            ::kill(child.pid, SIGKILL);
        }
        // What the child said before it died still counts.
        Listen(child.fd, r, Clock::now() + std::chrono::seconds(30), false);
        ::close(child.fd);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        // Saves move the bounds only if the child spoke of them; -1 keeps what its start set. Last
        // words "saved 42", "saving 43" give bounds 42 and 43 and count as a kill during a save.
        if (!last) {
            if (r.saved >= 0) confirmed = r.saved;
            if (r.saving >= 0) announced = r.saving;
            if (r.saving > r.saved) ++killsWhileSaving;
        }
    }
    // Files set aside as corrupt are looked for only here, once for the whole run.
    const Leftovers left = Count(*options.dataDir);
    if (left.temp || left.corrupt) {
        err << "kill run: " << left.temp << " temp file(s) and " << left.corrupt << " file(s) set aside as corrupt remain"
            << std::endl;
        ++failures;
    }
    out << "kill run: " << runs << " kills, " << killsWhileSaving << " during a save; " << behind
        << " starts found the save one change behind (the write under way was lost), " << failures << " failure(s); "
        << confirmed << " wins saved at the end" << std::endl;
    return failures == 0 ? 0 : 1;
}

}  // namespace sky
