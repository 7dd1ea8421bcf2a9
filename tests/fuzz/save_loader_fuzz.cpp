// libFuzzer target over both save loaders. Beyond not crashing, a text that loads
// must write back to text that loads to the same record and writes the same again,
// and a text that is refused must say why.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "save/SaveFormat.h"

namespace {

template <class Record, class Parse, class Serialize>
void Check(std::string_view text, Parse parse, Serialize serialize) {
    Record record;
    std::string error;
    if (!parse(text, record, error, nullptr)) {
        if (error.empty()) std::abort();
        return;
    }
    std::string written = serialize(record);
    Record back;
    if (!parse(written, back, error, nullptr) || !(back == record)) std::abort();
    if (serialize(back) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sky::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Check<sky::SaveDataWrapper>(text, sky::ParseSave, sky::SerializeSave);
    Check<sky::SimpleCheckpointData>(text, sky::ParseCheckpoint, sky::SerializeCheckpoint);
    return 0;
}
