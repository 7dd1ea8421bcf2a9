#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace sky {

class Storage;
struct PreferencesData;

// Small named values that outlive the app, in "preferences.json" of the data
// directory. Every Set and DeleteKey writes the file at once (atomically), so
// nothing is lost when the app is killed; Save() only retries a write that failed.
// Numbers are stored as JSON numbers: a whole-number float reads back through
// GetInt as well. A key of another type reads as the caller's default.
// A corrupt file is logged, moved aside ("preferences.json.corrupt-<n>") and
// treated as empty.
class Preferences {
public:
    static constexpr const char* kFileName = "preferences.json";

    explicit Preferences(Storage& storage);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file when a change has not reached it yet; true when the file is current.
    bool Save();
    // Forgets what is in memory; the next call reads the file again.
    void Reload();

private:
    void EnsureLoaded();
    void Changed();

    Storage& storage_;
    std::unique_ptr<PreferencesData> data_;
    bool loaded_ = false;
    bool dirty_ = false;
};

}  // namespace sky
