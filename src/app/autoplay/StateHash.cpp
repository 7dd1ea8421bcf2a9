/*
 * Folds the frame number, the "state" dump and the two save files into one 64-bit number; the
 * result depends on the order of the Add calls, so reordering them changes every hash.
 */
#include "app/autoplay/StateHash.h"

#include <string>

#include "app/automation/DumpRegistry.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"
#include "save/GameSaveManager.h"

namespace sky {

void Fnv1a::Add(std::string_view bytes) {
    for (unsigned char c : bytes) {
        h_ ^= c;
        h_ *= 1099511628211ull;
    }
}

uint64_t StateHash(World& world, const DumpRegistry& dumps, int64_t frame) {
    Fnv1a h;
    h.Add(std::to_string(frame));
    h.Add(dumps.Dump("state", world));
    if (Storage* storage = world.GetSystem<Storage>()) {
        for (const char* name : {GameSaveManager::kSaveFileName, GameSaveManager::kCheckpointFileName}) {
            std::string text;
            h.Add(name);
            // The name is hashed even when the file cannot be read.
            if (storage->ReadText(name, text)) h.Add(text);
        }
    }
    return h.value();
}

}  // namespace sky
