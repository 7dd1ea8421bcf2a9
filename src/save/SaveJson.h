#pragma once
// JSON trees of the save records, for the serializer and the automation dump.
// Pulls in nlohmann's json.hpp: include it from .cpp files only.
#include "platform/storage/JsonIO.h"
#include "save/SaveDataWrapper.h"

namespace sky {

Json SaveToJson(const SaveDataWrapper& record);
Json CheckpointToJson(const SimpleCheckpointData& record);

}  // namespace sky
