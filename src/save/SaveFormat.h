#pragma once
// Text forms of the two save files: compact UTF-8 JSON, keys in record order.
#include <string>
#include <string_view>

#include "save/SaveDataWrapper.h"

namespace sky {

std::string SerializeSave(const SaveDataWrapper& record);
std::string SerializeCheckpoint(const SimpleCheckpointData& record);

// Strict reads: false, with a reason naming the place, for text that is empty, not
// JSON, not an object, or has a known key holding a value of the wrong type or out
// of range. Unknown keys are ignored; a missing or null key leaves the default.
// `out` is only written on success. Never throws.
bool ParseSave(std::string_view text, SaveDataWrapper& out, std::string& error);
bool ParseCheckpoint(std::string_view text, SimpleCheckpointData& out, std::string& error);

}  // namespace sky
