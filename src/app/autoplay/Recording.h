#pragma once
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/InputEvent.h"

namespace sky {

// What a replay needs to play a run again: the options that shape the world, the
// files the data directory held at the start, every input event, and the state
// hashes the run printed (per minute and at the end) to find where a replay parts.
struct Recording {
    uint64_t seed = 0;
    double fixedDt = 0;
    std::string ads = "fill";
    int width = 1280;
    int height = 720;
    bool touch = false;  // played with touches, in a phone's world
    double minutes = 0;
    int64_t frames = 0;  // the run's length
    double utcStart = 0;  // the device's clock at the start
    std::optional<int64_t> dataDirCreated;
    std::map<std::string, std::string> files;
    std::vector<InputEvent> events;  // in frame order
    std::map<int, uint64_t> minuteHashes;
    uint64_t finalHash = 0;
    bool hasFinalHash = false;

    // False with "line N: message" for a file that is not a recording.
    bool Load(const std::string& path, std::string& error);
};

// Writes a recording as the run goes, a JSON object per line: the header first, then
// events and minute hashes as they happen, the end last. Each line is flushed, so a
// run that dies still leaves what it did.
class Recorder {
public:
    bool Open(const std::string& path, const Recording& header, std::string& error);
    bool isOpen() const { return out_.is_open(); }
    void Event(const InputEvent& event);
    void MinuteHash(int minute, int64_t frame, uint64_t hash);
    void End(int64_t frame, uint64_t hash);

private:
    void Line(const std::string& text);
    std::ofstream out_;
};

// 16 lower-case hex digits.
std::string HashText(uint64_t hash);
bool ParseHashText(const std::string& text, uint64_t& out);

}  // namespace sky
