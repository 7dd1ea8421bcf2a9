/*
 * Collects one row of figures per simulated minute and turns the rows into a log line, a CSV table
 * or an SVG chart. Columns live in two parallel lists, names and readers, and a row holds its
 * values in the same order, so position alone ties a value to its name. Observe has to run between
 * minutes to catch the highest point; EndMinute then reads the columns, stores the row and starts
 * the next peak from 0.
 */
#include "app/autoplay/ProgressReport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/autoplay/Recording.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "player/PlayerController.h"
#include "platform/text/Format.h"
#include "progression/PortalController.h"
#include "progression/RebirthController.h"
#include "save/GameSaveManager.h"

namespace sky {
namespace {

double Wins(World&) {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->Wins : 0;
}

double Rebirths(World& world) {
    double n = 0;
    for (RebirthController* r : world.FindObjectsOfType<RebirthController>(true)) n += r->rebirthCount;
    return n;
}

// Dividing by 100.0 turns a stored 250 into 2.5 metres.
double JumpHeightMetres(World&) {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->MaxJumpHeight / 100.0 : 0;
}

// Counts from a freshly built save record, so the figure is what a save would hold now; without a
// record or a pet list it is 0.
double PetsBought(World&) {
    GameSaveManager* save = GameSaveManager::Instance();
    std::optional<SaveDataWrapper> record = save ? save->BuildSaveRecord() : std::nullopt;
    double n = 0;
    if (record && record->pets)
        for (const PetSaveData& p : *record->pets) n += p.bought ? 1 : 0;
    return n;
}

// Each portal walked through opens the next part of the city.
double Location(World& world) {
    double n = 0;
    for (PortalController* p : world.FindObjectsOfType<PortalController>(true)) n += p->hasBeenUsed ? 1 : 0;
    return n;
}

// Whole values print without decimals: 3.0 gives "3", while 2.5 goes to FixedFloat with two
// places. The 1e15 limit keeps huge values and infinity away from the integer cast, which is
// undefined when the value does not fit.
std::string Number(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<int64_t>(v));
    return text::FixedFloat(static_cast<float>(v), 2);
}

}  // namespace

ProgressReport::ProgressReport() {
    AddColumn("wins", Wins);
    AddColumn("rebirths", Rebirths);
    AddColumn("jumpHeight", JumpHeightMetres);
    names_.push_back("bestHeight");  // filled from Observe
    // The null reader tells EndMinute to take the tracked peak instead of calling a function; it
    // is pushed all the same to keep both lists aligned.
    reads_.push_back(nullptr);
    AddColumn("pets", PetsBought);
    AddColumn("location", Location);
}

void ProgressReport::AddColumn(std::string name, Column read) {
    names_.push_back(std::move(name));
    reads_.push_back(std::move(read));
}

void ProgressReport::Observe(World&) {
    if (PlayerController* p = PlayerController::Instance())
        bestHeight_ = std::max(bestHeight_, p->transform().position().y);
}

// The reference is to the stored row; treat it as good only until the next call, which adds
// another.
const ProgressReport::Row& ProgressReport::EndMinute(World& world, int minute, int64_t frame, const std::string& step,
                                                     uint64_t hash) {
    Row row;
    row.minute = minute;
    row.frame = frame;
    row.step = step;
    row.hash = hash;
    // The peak is rounded to a tenth: 12.34 becomes 123.4, then 123, then 12.3.
    for (size_t i = 0; i < names_.size(); ++i)
        row.values.push_back(reads_[i] ? reads_[i](world) : std::round(bestHeight_ * 10.0) / 10.0);
    bestHeight_ = 0;
    rows_.push_back(std::move(row));
    return rows_.back();
}

// An unknown name, or a column added after the row was made, gives 0, which looks the same as a
// real 0.
double ProgressReport::Value(const Row& row, const std::string& name) const {
    for (size_t i = 0; i < names_.size() && i < row.values.size(); ++i)
        if (names_[i] == name) return row.values[i];
    return 0;
}

// Names are matched to values by position, so they must come in column order. For minute 2 with
// wins 3, pets 1 and no step: "autoplay: minute 2: wins 3, pets 1; idle; hash ...".
std::string ProgressReport::Line(const Row& row, const std::vector<std::string>& names) {
    std::string s = "autoplay: minute " + std::to_string(row.minute) + ":";
    for (size_t i = 0; i < names.size() && i < row.values.size(); ++i)
        s += " " + names[i] + " " + Number(row.values[i]) + (i + 1 < names.size() ? "," : "");
    s += "; " + (row.step.empty() ? std::string("idle") : row.step) + "; hash " + HashText(row.hash);
    return s;
}

bool ProgressReport::WriteCsv(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    out << "minute,frame";
    for (const std::string& n : names_) out << "," << n;
    out << ",step,hash\n";
    for (const Row& r : rows_) {
        out << r.minute << "," << r.frame;
        for (double v : r.values) out << "," << Number(v);
        out << "," << r.step << "," << HashText(r.hash) << "\n";
    }
    // Output is buffered, so a full disk may show only at the flush; the stream is tested after
    // it.
    out.flush();
    if (!out) error = "cannot write " + path;
    return static_cast<bool>(out);
}

std::string ProgressReport::Svg() const {
    const double w = 800, h = 400, left = 60, right = 60, top = 40, bottom = 50;
    const double pw = w - left - right, ph = h - top - bottom;
    // At least 1, as are the two maxima below, so no scale divides by zero when there are no rows
    // or all values are 0.
    const double minutes = rows_.empty() ? 1 : std::max(1, rows_.back().minute);
    double maxWins = 1, maxHeight = 1;
    for (const Row& r : rows_) {
        maxWins = std::max(maxWins, Value(r, "wins"));
        maxHeight = std::max(maxHeight, Value(r, "bestHeight"));
    }
    auto x = [&](double minute) { return left + pw * minute / minutes; };
    // SVG's y grows downwards, so values are subtracted from the baseline at 350: height 5 on a
    // scale of 20 lands at 350 - 310 * 5 / 20 = 272.5. Each curve starts at minute 0 on the
    // baseline and has its own scale.
    auto polyline = [&](const std::string& column, double scale, const char* colour) {
        std::ostringstream p;
        p << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"" << x(0) << "," << top + ph;
        for (const Row& r : rows_) p << " " << x(r.minute) << "," << top + ph - ph * Value(r, column) / scale;
        p << "\"/>\n";
        return p.str();
    };
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" font-family=\"sans-serif\" "
      << "font-size=\"13\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << w / 2 << "\" y=\"24\" text-anchor=\"middle\" font-size=\"16\">Autoplay: wins and best height "
      << "per simulated minute</text>\n"
      << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << pw << "\" height=\"" << ph
      << "\" fill=\"none\" stroke=\"#999\"/>\n";
    // Lines sit at exact quarters but labels are rounded: a maximum of 10 wins reads 0, 3, 5, 8,
    // 10.
    for (int i = 0; i <= 4; ++i) {
        const double y = top + ph - ph * i / 4.0;
        s << "<line x1=\"" << left << "\" x2=\"" << left + pw << "\" y1=\"" << y << "\" y2=\"" << y
          << "\" stroke=\"#eee\"/>\n"
          << "<text x=\"" << left - 6 << "\" y=\"" << y + 4 << "\" text-anchor=\"end\" fill=\"#c60\">"
          << Number(std::round(maxWins * i / 4.0)) << "</text>\n"
          << "<text x=\"" << left + pw + 6 << "\" y=\"" << y + 4 << "\" fill=\"#06c\">"
          << Number(std::round(maxHeight * i / 4.0)) << " m</text>\n";
    }
    // Thins the labels on long runs: 25 minutes give a step of 2, so 0 to 24 are labelled. Under
    // 10 minutes the division gives 0, and without the minimum of 1 the loop would never end.
    const int step = std::max(1, static_cast<int>(minutes / 10));
    for (int m = 0; m <= static_cast<int>(minutes); m += step)
        s << "<text x=\"" << x(m) << "\" y=\"" << top + ph + 18 << "\" text-anchor=\"middle\">" << m << "</text>\n";
    s << "<text x=\"" << left + pw / 2 << "\" y=\"" << h - 10 << "\" text-anchor=\"middle\">minutes</text>\n"
      << polyline("wins", maxWins, "#c60") << polyline("bestHeight", maxHeight, "#06c")
      << "<text x=\"" << left << "\" y=\"" << h - 10 << "\" fill=\"#c60\">\u25a0 wins</text>\n"
      << "<text x=\"" << left + 70 << "\" y=\"" << h - 10 << "\" fill=\"#06c\">\u25a0 best height</text>\n</svg>\n";
    return s.str();
}

bool ProgressReport::WriteSvg(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::trunc);
    // If the file did not open, this writes nothing and the stream stays failed, so the one test
    // after the flush covers both cases.
    out << Svg();
    out.flush();
    if (!out) error = "cannot write " + path;
    return static_cast<bool>(out);
}

}  // namespace sky
