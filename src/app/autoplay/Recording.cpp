/*
 * Keeps a run as text, one JSON object per line, and reads it back. Recorder::Open writes the
 * header, then Event, MinuteHash and End append lines through the shared Line, and nothing is
 * written before Open has succeeded. Recording::Load takes the first non-empty line as the header
 * and sorts later lines by their keys: "minute" or "end" marks a state hash, anything else is
 * parsed as an input event. Writer and reader share key names and the hash text format, so a
 * change to one side needs the same change to the other.
 */
#include "app/autoplay/Recording.h"

#include <cinttypes>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace sky {
namespace {

using Json = nlohmann::json;
constexpr const char* kMagic = "skyhopRecording";

bool ReadHeader(const Json& j, Recording& r, std::string& error) {
    if (!j.value(kMagic, false)) {
        error = "the first line is not a recording header";
        return false;
    }
    // at() throws on a missing key or a wrong type, which makes that field mandatory, while
    // value() supplies a default for an absent one. Fields are filled one by one, so after a
    // failure `r` may already hold some of them.
    try {
        r.seed = j.at("seed").get<uint64_t>();
        r.fixedDt = j.at("fixedDt").get<double>();
        r.ads = j.at("ads").get<std::string>();
        r.width = j.at("width").get<int>();
        r.height = j.at("height").get<int>();
        r.touch = j.value("touch", false);
        r.minutes = j.at("minutes").get<double>();
        r.frames = j.at("frames").get<int64_t>();
        r.utcStart = j.value("utcStart", 0.0);
        if (j.contains("dataDirCreated") && j["dataDirCreated"].is_number_integer())
            r.dataDirCreated = j["dataDirCreated"].get<int64_t>();
        for (auto it = j.at("files").begin(); it != j.at("files").end(); ++it) r.files[it.key()] = it.value().get<std::string>();
    } catch (const Json::exception& e) {
        error = std::string("bad header: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace

std::string HashText(uint64_t hash) {
    // Sixteen digits and the terminating zero. 255 becomes "00000000000000ff"; the padding matters
    // because ParseHashText refuses any other length.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, hash);
    return buf;
}

bool ParseHashText(const std::string& text, uint64_t& out) {
    if (text.size() != 16) return false;
    uint64_t v = 0;
    for (char c : text) {
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        // Sixteen digits of four bits fill exactly 64 bits, so this cannot overflow. "1f" at the
        // end adds 1 * 16 + 15 = 31. `out` is set only once every digit has passed.
        v = v * 16 + static_cast<uint64_t>(d);
    }
    out = v;
    return true;
}

bool Recording::Load(const std::string& path, std::string& error) {
    // Nothing is cleared first: events are appended and map entries added to what the object
    // holds, so load into a fresh Recording.
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string line;
    int number = 0;
    bool header = false;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        // With exceptions off, malformed text gives a discarded value, which is no object either,
        // so one test covers both cases.
        Json j = Json::parse(line, nullptr, false);
        if (!j.is_object()) {
            error = where + "not a JSON object";
            return false;
        }
        if (!header) {
            if (!ReadHeader(j, *this, error)) {
                error = where + error;
                return false;
            }
            header = true;
            continue;
        }
        if (j.contains("minute") || j.contains("end")) {
            uint64_t h = 0;
            if (!j.contains("hash") || !j["hash"].is_string() || !ParseHashText(j["hash"].get<std::string>(), h)) {
                error = where + "\"hash\" needs 16 hex digits";
                return false;
            }
            if (j.contains("end")) {
                finalHash = h;
                hasFinalHash = true;
            } else if (j["minute"].is_number_integer()) {
                minuteHashes[j["minute"].get<int>()] = h;
            }
            continue;
        }
        InputEvent e;
        std::string why;
        if (!InputEvent::FromJson(line, e, why)) {
            error = where + why;
            return false;
        }
        // Equal frames pass, so several events of one frame keep their order in the file.
        if (!events.empty() && e.frame < events.back().frame) {
            error = where + "events go back in time (frame " + std::to_string(e.frame) + ")";
            return false;
        }
        events.push_back(std::move(e));
    }
    if (!header) {
        error = path + ": empty, not a recording";
        return false;
    }
    return true;
}

bool Recorder::Open(const std::string& path, const Recording& h, std::string& error) {
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording " + path;
        return false;
    }
    Json j;
    j[kMagic] = true;
    j["seed"] = h.seed;
    j["fixedDt"] = h.fixedDt;
    j["ads"] = h.ads;
    j["width"] = h.width;
    j["height"] = h.height;
    if (h.touch) j["touch"] = true;
    j["minutes"] = h.minutes;
    j["frames"] = h.frames;
    j["utcStart"] = h.utcStart;
    if (h.dataDirCreated) j["dataDirCreated"] = *h.dataDirCreated;
    // Written even when there are no files, because ReadHeader demands the key.
    j["files"] = Json::object();
    for (const auto& [name, text] : h.files) j["files"][name] = text;
    // A file that is not UTF-8 must not stop the run: its bad bytes read as U+FFFD.
    Line(j.dump(-1, ' ', false, Json::error_handler_t::replace));
    return true;
}

void Recorder::Line(const std::string& text) {
    if (!out_.is_open()) return;
    out_ << text << '\n';
    out_.flush();
}

void Recorder::Event(const InputEvent& event) { Line(event.ToJson()); }

void Recorder::MinuteHash(int minute, int64_t frame, uint64_t hash) {
    Json j;
    j["minute"] = minute;
    j["frame"] = frame;
    j["hash"] = HashText(hash);
    Line(j.dump());
}

void Recorder::End(int64_t frame, uint64_t hash) {
    Json j;
    // Load tests only that this key is present and keeps the hash; the run's length comes from the
    // header's "frames".
    j["end"] = frame;
    j["hash"] = HashText(hash);
    Line(j.dump());
}

}  // namespace sky
