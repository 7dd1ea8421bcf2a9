#pragma once
// Text forms of the two save files: compact UTF-8 JSON, keys in record order.
#include <string>
#include <string_view>
#include <vector>

#include "save/SaveDataWrapper.h"

namespace sky {

std::string SerializeSave(const SaveDataWrapper& record);
std::string SerializeCheckpoint(const SimpleCheckpointData& record);

// Tolerant reads. False, with a reason, only for text that does not parse: empty,
// not JSON, or not an object; `out` is then untouched. Otherwise every known key is
// read on its own: one that is missing, null, of the wrong type or out of its type's
// range keeps the value `out` held (the caller's default) and adds one line to
// `notes`, and the rest of the record applies. A record or list that is missing or
// mistyped is absent (its load step is skipped); a list entry that is not a record
// is left out. Unknown keys are ignored. Values are not judged here: the loader
// checks what it applies. Never throws.
bool ParseSave(std::string_view text, SaveDataWrapper& out, std::string& error,
               std::vector<std::string>* notes = nullptr);
bool ParseCheckpoint(std::string_view text, SimpleCheckpointData& out, std::string& error,
                     std::vector<std::string>* notes = nullptr);

}  // namespace sky
