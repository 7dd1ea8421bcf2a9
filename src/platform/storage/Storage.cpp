/*
 * Keeps named files in one data directory and replaces them whole, by writing a temp file beside
 * the target and renaming it. WriteTextAtomic runs RunWrite on the spot, while the writer thread
 * runs the same function for queued jobs; log lines and outcome travel in the WriteJob and are
 * reported afterwards. Reads, deletes and moves first wait for pending writes, which may run other
 * callers' done callbacks. The mutex covers the queue, the finished jobs and the stamps, but not
 * the fault switches or preferences_.
 */
#include "platform/storage/Storage.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"

namespace fs = std::filesystem;

namespace sky {
namespace {

std::string ErrnoText(int err) { return std::string(std::strerror(err)); }

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Keeps retrying a call that a signal interrupted.
template <class F>
auto Retry(F f) {
    decltype(f()) r;
    do r = f();
    while (r < 0 && errno == EINTR);
    return r;
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // close() can report the last write error on some file systems, so it is checked.
    int Close() {
        if (fd_ < 0) return 0;
        // Not wrapped in Retry: Linux releases the descriptor even when close() reports EINTR, and
        // a second close could hit a number another thread has just received. With fd_ at -1,
        // later calls and the destructor do nothing.
        int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

// write() may take only part of the text, so p and left advance by what was accepted: 10 bytes
// with 4 taken leave 6 for the next round. Empty text succeeds without a call.
bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = Retry([&] { return ::write(fd, p, left); });
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Renames without replacing an existing target where the kernel supports it.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    int r = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    // EINVAL and ENOSYS mean that the file system or kernel lacks the flag, and only these reach
    // the fallback. Both routes report a taken name as EEXIST, which MoveAside needs to go on to
    // its next number.
    if (r == 0 || (errno != EINVAL && errno != ENOSYS)) return r;
#endif
    if (::access(to.c_str(), F_OK) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

Storage::Storage(fs::path dataDir) : dataDir_(dataDir.empty() ? DefaultDataDir() : std::move(dataDir)) {
    SweepStaleTempFiles();
}

namespace {
// Shared by TempFileName and IsTempFileName; the two must agree on the pattern, or the sweep no
// longer finds leftovers.
constexpr std::string_view kTempMarker = ".tmp-";

// Decimal digits only, at most ten of them (a process id or a 32-bit counter), into out.
bool SmallNumber(std::string_view s, long long& out) {
    if (s.empty() || s.size() > 10) return false;
    long long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

// For gamesave.json, process 4321 and counter 7 this gives .gamesave.json.tmp-4321-7.
std::string TempFileName(std::string_view fileName, long pid, unsigned n) {
    return "." + std::string(fileName) + std::string(kTempMarker) + std::to_string(pid) + "-" + std::to_string(n);
}
}  // namespace

bool Storage::IsTempFileName(std::string_view name, long* pid) {
    if (name.size() < 2 || name.front() != '.') return false;
    // The last marker counts, as the file name itself may contain one. A character must stand
    // between the leading dot and the marker: .a.tmp-12-3 has its marker at 2 and passes,
    // .tmp-12-3 has it at 0 and is refused.
    const size_t marker = name.rfind(kTempMarker);
    if (marker == std::string_view::npos || marker < 2) return false;
    std::string_view tail = name.substr(marker + kTempMarker.size());
    const size_t dash = tail.find('-');
    if (dash == std::string_view::npos) return false;
    long long writer = 0, counter = 0;
    // A second dash lands in the counter part and fails the digit check, so 12-3-4 is no match.
    // pid is written only after both parts pass.
    if (!SmallNumber(tail.substr(0, dash), writer) || !SmallNumber(tail.substr(dash + 1), counter)) return false;
    if (pid) *pid = static_cast<long>(writer);
    return true;
}

int Storage::SweepStaleTempFiles() {
    // Lets this storage's queued writes finish, since temp files with our own pid are removed
    // below without a liveness check.
    Flush();
    std::error_code ec;
    if (!fs::is_directory(dataDir_, ec)) return 0;
    // A leftover can carry our own pid when the system has reused the number, so self skips the
    // probe. For other pids signal 0 only tests existence, and EPERM also means a live process,
    // owned by another user.
    const long self = static_cast<long>(::getpid());
    int removed = 0;
    for (fs::directory_iterator it(dataDir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        long pid = 0;
        if (!IsTempFileName(name, &pid)) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        // This runs before this storage's first write, so none of this process is under way now; another
        // process that is alive may be in the middle of one.
        if (pid != self && pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
        else if (errno != ENOENT)
            Log::Warning("Storage: не удалось удалить временный файл " + it->path().string() + ": " + ErrnoText(errno));
    }
    if (removed > 0)
        Log::Info("Storage: удалено оставшихся от прерванных записей временных файлов: " + std::to_string(removed) +
                  " в " + dataDir_.string());
    return removed;
}

// Flush delivers results and runs callbacks while the object is still whole. WriterLoop leaves
// only with an empty queue, so a write queued by one of those callbacks is carried out before
// join() returns.
Storage::~Storage() {
    Flush();
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the writer can't check its condition, miss this change and
        // then sleep through the notify.
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

fs::path Storage::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "skyhop";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else {
        // getpwuid_r puts its strings in this buffer, so pw_dir is copied into home before buf
        // goes out of scope. A user without an entry gives 0 with found null, hence both checks.
        std::vector<char> buf(16384);
        passwd pw{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
            home = found->pw_dir;
    }
    if (!home.empty()) return fs::path(home) / ".local" / "share" / "skyhop";
    std::error_code ec;
    return fs::current_path(ec) / "skyhop-data";
}

bool Storage::EnsureDirectory() const {
    std::error_code ec;
    if (fs::is_directory(dataDir_, ec)) return true;
    fs::create_directories(dataDir_, ec);
    // This second check decides, not create_directories, as another process may have made the
    // directory meanwhile. Its own error_code keeps the first reason in ec for the log line.
    std::error_code again;
    if (fs::is_directory(dataDir_, again)) return true;
    Log::Error("Storage: не удалось создать папку данных " + dataDir_.string() + ": " +
               (ec ? ec.message() : std::string("путь занят файлом")));
    return false;
}

fs::path Storage::PathFor(std::string_view fileName) const {
    // The same rule stands in RunWrite, which can't call this because it logs; change both
    // together. Two dots are refused anywhere, so a..b fails as well.
    bool bad = fileName.empty() || fileName == "." || fileName.find('/') != std::string_view::npos ||
               fileName.find('\\') != std::string_view::npos || fileName.find("..") != std::string_view::npos ||
               fileName.find('\0') != std::string_view::npos;
    if (bad) {
        Log::Error("Storage: недопустимое имя файла " + Quoted(fileName) + " (нужно имя без папок)");
        return {};
    }
    return dataDir_ / fs::path(std::string(fileName));
}

bool Storage::Exists(std::string_view fileName) const {
    FlushIfPending(fileName);
    fs::path p = PathFor(fileName);
    if (p.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool Storage::ReadText(std::string_view fileName, std::string& out) const {
    FlushIfPending(fileName);
    fs::path p = PathFor(fileName);
    if (p.empty()) return false;
    // Writes replace the file by rename, so the open descriptor keeps reading one complete version
    // even if a newer one arrives meanwhile.
    Fd fd(Retry([&] { return ::open(p.c_str(), O_RDONLY | O_CLOEXEC); }));
    if (!fd) {
        if (errno != ENOENT) Log::Error("Storage: не удалось открыть " + p.string() + ": " + ErrnoText(errno));
        return false;
    }
    std::string text;
    char buf[65536];
    for (;;) {
        ssize_t n = Retry([&] { return ::read(fd.get(), buf, sizeof buf); });
        if (n < 0) {
            Log::Error("Storage: не удалось прочитать " + p.string() + ": " + ErrnoText(errno));
            return false;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    out = std::move(text);
    return true;
}

Storage::WriteJob Storage::MakeJob(std::string_view fileName, std::string text) {
    WriteJob job;
    job.fileName = std::string(fileName);
    job.text = std::move(text);
    // Taking and clearing the switches here, when the write is requested, ties each to one write
    // and keeps the writer thread away from them.
    job.failBeforeRename = std::exchange(failNextWrite_, false);
    job.abandonBeforeRename = std::exchange(abandonNextWrite_, false);
    job.failFsync = std::exchange(failNextFsync_, false);
    return job;
}

bool Storage::WriteTextAtomic(std::string_view fileName, std::string_view text) {
    // After every earlier write of this storage, so the last one asked for wins.
    Flush();
    WriteJob job = MakeJob(fileName, std::string(text));
    // viaWriter stays false, so a successful write here drops the file's stamp and
    // IsOwnLatestWrite answers false until an asynchronous write records a new one.
    RunWrite(job);
    LogLines(job);
    if (job.written) NotifyWritten(job.fileName);
    return job.written;
}

void Storage::LogLines(const WriteJob& job) {
    for (const auto& [level, line] : job.lines) Log::Write(level, line);
}

void Storage::RunWrite(WriteJob& job) {
    auto say = [&](LogLevel level, std::string line) { job.lines.emplace_back(level, std::move(line)); };
    const std::string_view fileName = job.fileName;
    fs::path target;
    {
        // PathFor and EnsureDirectory log, and this may run on the writer thread.
        const bool bad = fileName.empty() || fileName == "." || fileName.find('/') != std::string_view::npos ||
                         fileName.find('\\') != std::string_view::npos ||
                         fileName.find("..") != std::string_view::npos ||
                         fileName.find('\0') != std::string_view::npos;
        if (bad) {
            say(LogLevel::Error, "Storage: недопустимое имя файла " + Quoted(fileName) + " (нужно имя без папок)");
            return;
        }
        target = dataDir_ / fs::path(job.fileName);
        std::error_code ec;
        if (!fs::is_directory(dataDir_, ec)) {
            fs::create_directories(dataDir_, ec);
            std::error_code again;
            if (!fs::is_directory(dataDir_, again)) {
                say(LogLevel::Error, "Storage: не удалось создать папку данных " + dataDir_.string() + ": " +
                                         (ec ? ec.message() : std::string("путь занят файлом")));
                return;
            }
        }
    }

    // Hidden, unique, and in the same folder, so the rename stays on one file system.
    static std::atomic<unsigned> counter{0};
    fs::path temp;
    int tempFd = -1;
    // O_EXCL refuses an existing name, such as a leftover of an earlier process with the same pid;
    // EEXIST then takes the next counter value, for at most 16 attempts. Any other error ends the
    // loop.
    for (int attempt = 0; attempt < 16 && tempFd < 0; ++attempt) {
        temp = dataDir_ / TempFileName(fileName, static_cast<long>(::getpid()), ++counter);
        tempFd = Retry([&] { return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); });
        if (tempFd < 0 && errno != EEXIST) break;
    }
    if (tempFd < 0) {
        say(LogLevel::Error, "Storage: не удалось создать временный файл для " + target.string() + ": " + ErrnoText(errno));
        return;
    }
    Fd fd(tempFd);
    // err is passed in because Close and unlink may overwrite errno before the message is built.
    auto fail = [&](const std::string& what, int err) {
        fd.Close();
        ::unlink(temp.c_str());
        say(LogLevel::Error, "Storage: запись " + target.string() + " не удалась (" + what + "): " + ErrnoText(err) +
                                 "; старый файл не тронут");
    };
    if (!WriteAll(fd.get(), job.text)) return fail("write", errno);
    // The data must be on disk before the rename; otherwise a power loss could leave the final
    // name pointing at incomplete content.
    if (SyncTempFile(fd.get(), job.failFsync) != 0) return fail("fsync", errno);
    if (fd.Close() != 0) return fail("close", errno);
    if (job.failBeforeRename) return fail("прервано перед переименованием", EINTR);
    if (job.abandonBeforeRename) {
        say(LogLevel::Error, "Storage: запись " + target.string() + " оборвана перед переименованием; временный файл остался");
        return;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("rename", errno);
    // The target is replaced from here on, so a failing folder fsync below adds a warning but
    // doesn't change the result.
    job.written = true;
    {
        // Only what went through the writer counts as the caller's own latest file.
        const std::optional<FileStamp> stamp = job.viaWriter ? StampOf(target) : std::nullopt;
        std::lock_guard lock(mutex_);
        // The old stamp goes in any case, leaving at most one per name. A failed stat adds no new
        // one, and IsOwnLatestWrite then answers false.
        auto it = std::find_if(stamps_.begin(), stamps_.end(), [&](const auto& e) { return e.first == job.fileName; });
        if (it != stamps_.end()) stamps_.erase(it);
        if (stamp) stamps_.emplace_back(job.fileName, *stamp);
    }

    // Makes the rename itself durable; the new content is already in place either way.
    Fd dir(Retry([&] { return ::open(dataDir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!dir || Retry([&] { return ::fsync(dir.get()); }) != 0)
        say(LogLevel::Warning, "Storage: fsync папки " + dataDir_.string() + " не удался: " + ErrnoText(errno));
}

// The fault switch, the fsync and its count are one step: a write that drops the
// fsync drops the other two with it, and the tests of either notice.
int Storage::SyncTempFile(int fd, bool fail) {
    if (fail) {
        errno = EIO;
        return -1;
    }
    const int r = Retry([&] { return ::fsync(fd); });
    if (r == 0) ++fileSyncs_;
    return r;
}

bool Storage::Delete(std::string_view fileName) {
    FlushIfPending(fileName);
    fs::path p = PathFor(fileName);
    if (p.empty()) return false;
    if (::unlink(p.c_str()) == 0) {
        // Only a real removal is announced. The stamp can stay, because StampOf finds no file and
        // IsOwnLatestWrite then answers false.
        NotifyChanged();
        return true;
    }
    if (errno == ENOENT) return true;
    Log::Error("Storage: не удалось удалить " + p.string() + ": " + ErrnoText(errno));
    return false;
}

std::string Storage::MoveAside(std::string_view fileName, std::string_view suffix) {
    FlushIfPending(fileName);
    fs::path from = PathFor(fileName);
    if (from.empty()) return {};
    std::error_code ec;
    if (!fs::exists(from, ec)) return {};
    // For preferences.json and suffix corrupt it tries preferences.json.corrupt-1, then -2 if that
    // is taken, up to 9999. Only EEXIST moves on to another number.
    for (int n = 1; n < 10000; ++n) {
        std::string name = std::string(fileName) + "." + std::string(suffix) + "-" + std::to_string(n);
        fs::path to = PathFor(name);
        if (to.empty()) return {};
        if (RenameNoReplace(from, to) == 0) {
            Log::Warning("Storage: файл " + from.string() + " перемещён в " + to.string());
            NotifyChanged();
            return name;
        }
        if (errno != EEXIST) {
            Log::Error("Storage: не удалось переместить " + from.string() + ": " + ErrnoText(errno));
            return {};
        }
    }
    Log::Error("Storage: нет свободного имени, чтобы отложить " + from.string());
    return {};
}

std::optional<int64_t> Storage::DirectoryCreationTime() const {
    if (fixedCreationTime_) return fixedCreationTime_;
    if (!EnsureDirectory()) return std::nullopt;
#ifdef STATX_BTIME
    struct statx sx {};
    if (::statx(AT_FDCWD, dataDir_.c_str(), 0, STATX_BTIME | STATX_CTIME | STATX_MTIME, &sx) == 0) {
        // stx_mask tells whether the file system filled in the birth time. Without it the smaller
        // value wins: a status change at 1000 and a modification at 900 give 900.
        if (sx.stx_mask & STATX_BTIME) return static_cast<int64_t>(sx.stx_btime.tv_sec);
        return static_cast<int64_t>(std::min(sx.stx_ctime.tv_sec, sx.stx_mtime.tv_sec));
    }
#endif
    struct stat st {};
    if (::stat(dataDir_.c_str(), &st) != 0) {
        Log::Error("Storage: нет сведений о папке " + dataDir_.string() + ": " + ErrnoText(errno));
        return std::nullopt;
    }
    return static_cast<int64_t>(std::min(st.st_ctim.tv_sec, st.st_mtim.tv_sec));
}

std::optional<uint64_t> Storage::FreeSpace() const {
    std::error_code ec;
    // With only /home/u present, a data directory of /home/u/.local/share/skyhop is climbed up to
    // /home/u; comparing with the parent stops the climb at the root.
    fs::path probe = dataDir_;
    // The directory may not exist yet; its nearest existing parent is on the same drive.
    while (!probe.empty() && !fs::exists(probe, ec) && probe.has_parent_path() && probe.parent_path() != probe)
        probe = probe.parent_path();
    auto info = fs::space(probe, ec);
    if (ec) {
        Log::Error("Storage: не удалось узнать свободное место для " + dataDir_.string() + ": " + ec.message());
        return std::nullopt;
    }
    return static_cast<uint64_t>(info.available);
}

Preferences& Storage::preferences() {
    // Built on first request with a reference to this storage, so it must not be used after the
    // storage is gone.
    if (!preferences_) preferences_ = std::make_unique<Preferences>(*this);
    return *preferences_;
}

}  // namespace sky
