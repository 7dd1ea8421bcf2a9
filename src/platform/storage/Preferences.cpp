/*
 * Keeps settings as one JSON object, read from storage on first use and written back whole after
 * each change. Getters and setters start with EnsureLoaded(), and setters finish with Changed(),
 * which marks the data dirty and saves at once. When a write fails dirty_ stays set, so the next
 * Save() tries again.
 */
#include "platform/storage/Preferences.h"

#include "platform/core/Log.h"
#include "platform/storage/JsonIO.h"
#include "platform/storage/Storage.h"

namespace sky {

struct PreferencesData {
    Json values = Json::object();
};

Preferences::Preferences(Storage& storage) : storage_(storage), data_(std::make_unique<PreferencesData>()) {}

// Defined where PreferencesData is complete, as the unique_ptr needs that to delete it.
Preferences::~Preferences() = default;

void Preferences::EnsureLoaded() {
    if (loaded_) return;
    // Set before reading, so a missing or broken file is not tried again on every access.
    loaded_ = true;
    dirty_ = false;
    data_->values = Json::object();
    std::string text;
    if (!storage_.ReadText(kFileName, text)) return;
    Json parsed;
    std::string error;
    if (!TryParse(text, parsed, error) || !parsed.is_object()) {
        // TryParse succeeded and cleared error, but the top level is not an object, as with [1,
        // 2].
        if (error.empty()) error = "ожидался объект JSON";
        Log::Error(std::string("Preferences: файл ") + kFileName + " повреждён (" + error + "), настройки сброшены");
        storage_.MoveAside(kFileName, "corrupt");
        return;
    }
    data_->values = std::move(parsed);
}

void Preferences::Changed() {
    dirty_ = true;
    Save();
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    EnsureLoaded();
    auto it = data_->values.find(key);
    int value = defaultValue;
    // AsInt leaves value alone on failure, so a stored value of the wrong type gives the default
    // too.
    if (it != data_->values.end()) AsInt(*it, value);
    return value;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    EnsureLoaded();
    auto it = data_->values.find(key);
    float value = defaultValue;
    if (it != data_->values.end()) AsFloat(*it, value);
    return value;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    EnsureLoaded();
    auto it = data_->values.find(key);
    std::string value(defaultValue);
    if (it != data_->values.end()) AsString(*it, value);
    return value;
}

void Preferences::SetInt(std::string_view key, int value) {
    EnsureLoaded();
    data_->values[std::string(key)] = value;
    Changed();
}

void Preferences::SetFloat(std::string_view key, float value) {
    EnsureLoaded();
    // NaN and infinity are stored as null, so GetFloat then returns its default.
    data_->values[std::string(key)] = JsonFloat(value);
    Changed();
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    EnsureLoaded();
    data_->values[std::string(key)] = std::string(value);
    Changed();
}

bool Preferences::HasKey(std::string_view key) {
    EnsureLoaded();
    return data_->values.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
    EnsureLoaded();
    // Deleting an absent key writes nothing.
    if (data_->values.erase(std::string(key)) > 0) Changed();
}

void Preferences::DeleteAll() {
    EnsureLoaded();
    data_->values = Json::object();
    Changed();
}

bool Preferences::Save() {
    if (!dirty_) return true;
    if (!storage_.WriteTextAtomic(kFileName, DumpCompact(data_->values))) return false;
    dirty_ = false;
    return true;
}

// The next access reads the file again and replaces the values in memory, dropping changes not yet
// saved.
void Preferences::Reload() { loaded_ = false; }

}  // namespace sky
