#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/WorldSystem.h"

namespace sky {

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
    // Raised with the bare file name after each write that reached its rename: the
    // file now holds the new text (watchers check that every save reads back).
    Event<const std::string&> OnFileWritten;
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
    int64_t fileSyncs() const { return fileSyncs_; }

private:
    int SyncTempFile(int fd);

    std::filesystem::path dataDir_;
    std::unique_ptr<Preferences> preferences_;
    bool failNextWrite_ = false;
    bool abandonNextWrite_ = false;
    bool failNextFsync_ = false;
    int64_t fileSyncs_ = 0;
    std::optional<int64_t> fixedCreationTime_;
};

}  // namespace sky
