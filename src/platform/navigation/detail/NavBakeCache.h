#pragma once
// Internal to the navigation module: baked tiles kept between bakes of the same input, in
// this process and on disk. A key covers every input triangle, every build setting that
// changes the tiles and the format below, so a hit is always the very mesh a bake would give.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavMeshBuildSettings.h"

namespace sky {

struct BakedTiles;

using NavBakeKey = uint64_t;
using NavBakeBytes = std::vector<unsigned char>;
using NavBakeBlob = std::shared_ptr<const NavBakeBytes>;

NavBakeKey NavBakeKeyOf(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                        const NavMeshBuildSettings& settings);

// The tiles as one self-checking block of bytes, and back. Reading refuses anything that is
// not a whole block written for this key by this format (false, `why` says what is wrong).
NavBakeBytes SerializeBake(const BakedTiles& tiles, NavBakeKey key);
bool DeserializeBake(const NavBakeBytes& bytes, NavBakeKey key, BakedTiles& out, std::string& why);

// The few most recent bakes of this process: a second world on the same city takes its
// mesh at once. Safe from any thread.
class NavBakeMemoryCache {
public:
    static NavBakeBlob Find(NavBakeKey key);
    static void Put(NavBakeKey key, NavBakeBlob blob);
    static void Clear();
};

// "navmesh-<key in hex>.bin" in the folder.
std::filesystem::path NavBakeCacheFile(const std::filesystem::path& folder, NavBakeKey key);
// False with an empty `why` when the file is simply not there.
bool ReadNavBakeFile(const std::filesystem::path& file, NavBakeBytes& bytes, std::string& why);
// A temp file beside it, renamed over it: readers see the old file or the whole new one.
bool WriteNavBakeFile(const std::filesystem::path& file, const NavBakeBytes& bytes, std::string& why);
// Keeps the `keep` most recently written cache files of the folder and deletes the rest, so
// meshes of a city that has since changed do not pile up. Other files are left alone.
void PruneNavBakeFolder(const std::filesystem::path& folder, size_t keep);

}  // namespace sky
