// The writer thread of Storage: whole atomic writes, one at a time, in order.
#include <sys/stat.h>

#include <algorithm>
#include <thread>

#include "platform/core/Component.h"
#include "platform/storage/Storage.h"

namespace fs = std::filesystem;

namespace sky {

void Storage::WriteTextAsync(std::string_view fileName, std::string text, Component* owner, WriteDone done) {
    WriteJob job = MakeJob(fileName, std::move(text));
    job.owner = owner;
    job.hasOwner = owner != nullptr;
    job.done = std::move(done);
    job.viaWriter = true;
    if (!asyncWrites) {
        Flush();
        RunWrite(job);
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(job));
    } else {
        std::lock_guard lock(mutex_);
        if (!writer_.joinable()) writer_ = std::thread(&Storage::WriterLoop, this);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    if (!asyncWrites) DeliverFinishedWrites();
}

void Storage::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, with nothing left to write
        WriteJob job = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();
        RunWrite(job);
        lock.lock();
        writing_ = false;
        finished_.push_back(std::move(job));
        idle_.notify_all();
    }
}

void Storage::Flush() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return queue_.empty() && !writing_; });
    }
    DeliverFinishedWrites();
}

void Storage::DeliverFinishedWrites() {
    std::vector<WriteJob> done;
    {
        std::lock_guard lock(mutex_);
        if (finished_.empty()) return;
        done.swap(finished_);
    }
    for (WriteJob& job : done) {
        LogLines(job);
        // On the main thread, like every other notice of a finished write.
        if (job.written) NotifyWritten(job.fileName);
        if (!job.done) continue;
        if (job.hasOwner && !job.owner.Get()) continue;
        job.done(job.written);
    }
}

int Storage::pendingWrites() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size() + (writing_ ? 1 : 0));
}

bool Storage::HasPendingWrite(std::string_view fileName) const {
    std::lock_guard lock(mutex_);
    if (writing_) return true;  // the one under way is not in the queue any more
    for (const WriteJob& job : queue_)
        if (job.fileName == fileName) return true;
    for (const WriteJob& job : finished_)
        if (job.fileName == fileName) return true;
    return false;
}

// Reads see every write asked for before them, as they did when writes were synchronous.
void Storage::FlushIfPending(std::string_view fileName) const {
    if (HasPendingWrite(fileName)) const_cast<Storage*>(this)->Flush();
}

std::optional<Storage::FileStamp> Storage::StampOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    FileStamp s;
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    s.size = static_cast<uint64_t>(st.st_size);
    s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

bool Storage::IsOwnLatestWrite(std::string_view fileName) const {
    FileStamp recorded;
    {
        std::lock_guard lock(mutex_);
        for (const WriteJob& job : queue_)
            if (job.fileName == fileName) return true;
        auto it = std::find_if(stamps_.begin(), stamps_.end(), [&](const auto& e) { return e.first == fileName; });
        if (it == stamps_.end()) return false;
        recorded = it->second;
        // The write under way may be of this file and replace it any moment: ask again after it.
        if (writing_) return false;
    }
    const std::optional<FileStamp> now = StampOf(dataDir_ / fs::path(std::string(fileName)));
    return now && *now == recorded;
}

}  // namespace sky
