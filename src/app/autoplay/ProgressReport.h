#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sky {

class World;

// How the run went, a row per simulated minute: the counters a player watches
// (wins, rebirths, jump height, the best height reached, pets, location) and the
// state hash that minute ended with. Printed as it goes; written as CSV and drawn
// as a chart at the end.
class ProgressReport {
public:
    struct Row {
        int minute = 0;
        int64_t frame = 0;
        std::vector<double> values;  // one per column
        std::string step;            // what the autoplayer was doing
        uint64_t hash = 0;
    };
    using Column = std::function<double(World&)>;

    ProgressReport();
    // Another column after the default ones (a feature's own counter).
    void AddColumn(std::string name, Column read);
    const std::vector<std::string>& columns() const { return names_; }

    // Called after every frame: the best height of the minute.
    void Observe(World& world);
    // Ends a minute: its row, and the line that says so.
    const Row& EndMinute(World& world, int minute, int64_t frame, const std::string& step, uint64_t hash);
    const std::vector<Row>& rows() const { return rows_; }
    static std::string Line(const Row& row, const std::vector<std::string>& names);

    bool WriteCsv(const std::string& path, std::string& error) const;
    // Wins (left scale) and the best height in metres (right scale) over the minutes.
    std::string Svg() const;
    bool WriteSvg(const std::string& path, std::string& error) const;
    // The value of a named column in a row; 0 when there is no such column.
    double Value(const Row& row, const std::string& name) const;

private:
    std::vector<std::string> names_;
    std::vector<Column> reads_;
    std::vector<Row> rows_;
    float bestHeight_ = 0;
};

}  // namespace sky
