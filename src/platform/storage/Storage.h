#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/WorldSystem.h"

namespace sky {

class Component;
class Preferences;

// The app's persistent data directory and the files in it. Callers name files by
// bare name ("gamesave.json"); the directory is created the first time it is needed.
// Every write replaces the file atomically, so a crash or a full disk mid-write
// leaves the previous version readable.
class Storage : public WorldSystem {
public:
    // An empty directory means DefaultDataDir(). Temp files that interrupted writes
    // left in it are swept at once (SweepStaleTempFiles).
    explicit Storage(std::filesystem::path dataDir = {});
    ~Storage() override;

    // $XDG_DATA_HOME/skyhop when XDG_DATA_HOME is an absolute path, else
    // ~/.local/share/skyhop (home from $HOME, else the password database),
    // else "skyhop-data" under the working directory.
    static std::filesystem::path DefaultDataDir();

    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Creates the directory (and its parents) when missing; false, logged, when it cannot.
    bool EnsureDirectory() const;

    // The full path of a bare file name in the data directory. Names that are empty,
    // contain a path separator or "..", or a NUL byte are refused: logged, empty path.
    std::filesystem::path PathFor(std::string_view fileName) const;

    bool Exists(std::string_view fileName) const;
    // The whole file; false (out untouched) when it is missing or unreadable.
    bool ReadText(std::string_view fileName, std::string& out) const;
    // Temp file in the same folder, write, fsync, rename over the old file, fsync of
    // the folder. On failure the old file is intact, the temp file is gone, and the
    // reason is logged. A failed fsync of the folder after the rename is only a warning.
    bool WriteTextAtomic(std::string_view fileName, std::string_view text);
    // Raised on the main thread with the bare file name of each write that reached its
    // rename (an asynchronous one when its result is delivered): the file now holds the
    // new text (watchers check that every save reads back).
    Event<const std::string&> OnFileWritten;
    // The same write on the storage's writer thread, so the caller pays only for the
    // copy of the text. Writes run one at a time in the order they were asked for;
    // `done` runs later on the main thread (at the next frame, a Flush, or a read of
    // the file) with whether the file was replaced, unless `owner` has died by then.
    // The fault switches below apply to the next write asked for, sync or not.
    using WriteDone = std::function<void(bool written)>;
    void WriteTextAsync(std::string_view fileName, std::string text, Component* owner = nullptr,
                        WriteDone done = {});
    // Waits for every write asked for so far and runs their `done` calls.
    void Flush();
    int pendingWrites() const;
    // Off: WriteTextAsync writes at once (a build without threads, such as the web one).
#if defined(__EMSCRIPTEN__)
    bool asyncWrites = false;
#else
    bool asyncWrites = true;
#endif
    // Whether the file on disk is the one WriteTextAsync last wrote (or is about to
    // replace): nobody else touched it since, so it needs no reading to know what it
    // holds. Costs one stat.
    bool IsOwnLatestWrite(std::string_view fileName) const;

    void OnFrameStart() override { DeliverFinishedWrites(); }
    void OnPause(bool paused) override {
        if (paused) Flush();
    }

    // True when the file is gone afterwards (also when it never existed).
    bool Delete(std::string_view fileName);
    // Renames a bad file to "<name>.<suffix>-<n>" with the first n from 1 that is
    // free, so an earlier one is never overwritten. Returns the new bare name, or
    // empty when the file is missing or cannot be moved.
    std::string MoveAside(std::string_view fileName, std::string_view suffix);

    // When the data directory came into being, in seconds since the epoch: the birth
    // time where the file system records one (statx), else the older of its status
    // change and modification times, which on most systems is its creation time
    // unless something renamed or re-permissioned it. Creates the directory first.
    std::optional<int64_t> DirectoryCreationTime() const;
    // Holds the creation time at a chosen moment (a replay's directory stands for the
    // recorded one); nullopt returns to the file system's.
    void SetDirectoryCreationTime(std::optional<int64_t> seconds) { fixedCreationTime_ = seconds; }
    // Bytes free to this process on the drive of the data directory.
    std::optional<uint64_t> FreeSpace() const;

    // Called after each change that reached the directory: a completed write, a delete
    // of a file that was there, a move aside. The browser build copies the folder into
    // the page's database then, which is where its files outlive the page.
    std::function<void()> onChanged;

    // The preferences file of this directory, loaded on first use.
    Preferences& preferences();

    // Deletes the temp files of writes that never reached their rename: only names
    // of this class's own pattern (".<name>.tmp-<pid>-<n>"), only in the data
    // directory, and never those of another process that is still running (it may
    // be writing right now). Returns how many went; one log line when any did.
    int SweepStaleTempFiles();
    // Whether a bare file name has the temp-file pattern of WriteTextAtomic; pid
    // receives the writer's process id.
    static bool IsTempFileName(std::string_view name, long* pid = nullptr);

    // Test hooks, each for the next write only:
    // it stops after the temp file is complete, just before the rename, and cleans up
    // as a failed write does;
    void FailNextWriteBeforeRename() { failNextWrite_ = true; }
    // it stops at the same point and leaves the temp file behind, as a process killed
    // there would;
    void AbandonNextWriteBeforeRename() { abandonNextWrite_ = true; }
    // its fsync of the temp file reports an I/O error, as a failing disk would.
    void FailNextFsync() { failNextFsync_ = true; }
    // Temp files flushed to the disk by a successful fsync, since construction.
    int64_t fileSyncs() const { return fileSyncs_.load(); }

private:
    void NotifyChanged() const {
        if (onChanged) onChanged();
    }
    void NotifyWritten(const std::string& fileName) {
        NotifyChanged();
        OnFileWritten.Invoke(fileName);
    }
    // What the disk showed of a file right after this storage renamed it into place.
    struct FileStamp {
        uint64_t device = 0, inode = 0, size = 0;
        int64_t modifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct WriteJob {
        std::string fileName;
        std::string text;
        bool failBeforeRename = false, abandonBeforeRename = false, failFsync = false;
        bool viaWriter = false;
        Ref<Component> owner;
        bool hasOwner = false;
        WriteDone done;
        // Filled by the write: its outcome and the lines to log on the main thread.
        bool written = false;
        std::vector<std::pair<LogLevel, std::string>> lines;
    };
    WriteJob MakeJob(std::string_view fileName, std::string text);
    // The whole write; touches no state of the main thread but the stamps and the counter.
    void RunWrite(WriteJob& job);
    static void LogLines(const WriteJob& job);
    int SyncTempFile(int fd, bool fail);
    void WriterLoop();
    void DeliverFinishedWrites();
    bool HasPendingWrite(std::string_view fileName) const;
    void FlushIfPending(std::string_view fileName) const;
    static std::optional<FileStamp> StampOf(const std::filesystem::path& path);

    std::filesystem::path dataDir_;
    std::unique_ptr<Preferences> preferences_;
    bool failNextWrite_ = false;
    bool abandonNextWrite_ = false;
    bool failNextFsync_ = false;
    std::atomic<int64_t> fileSyncs_{0};
    std::optional<int64_t> fixedCreationTime_;

    // The writer thread and its queue, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<WriteJob> queue_;
    std::vector<WriteJob> finished_;
    std::vector<std::pair<std::string, FileStamp>> stamps_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace sky
