/*
 * Turns baked tiles into a checksummed block of bytes and back, and keeps such blocks under a
 * 64-bit key in a short in-process list and in files. The key is hashed from the geometry and the
 * settings, stamped into the block's header when it is written and compared when it is read, so a
 * block under the wrong name is refused. The in-process list is a single static object behind a
 * mutex. Files are written beside their final name and then renamed, and pruning goes by their
 * write times.
 */
#include "platform/navigation/detail/NavBakeCache.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <type_traits>
#include <utility>

#include "platform/navigation/detail/NavMeshBuilder.h"

namespace sky {
namespace {

// Bump whenever what is written below or what the builder puts in a tile changes.
constexpr uint32_t kFormatVersion = 1;
// Eight characters with no terminating zero, so it is copied and compared by size, not as a
// string.
constexpr char kMagic[8] = {'S', 'K', 'Y', 'N', 'A', 'V', 'M', 'C'};
// A fifth key pushes out the block that was put or found longest ago.
constexpr size_t kMemoryEntries = 4;
// Upper bound for a tile count read from a block; a larger one is refused before any tile is read.
constexpr int kMaxTiles = 1 << 16;

// Every field of the settings but maxThreads changes the tiles; a new field must join the key.
static_assert(sizeof(NavMeshBuildSettings) == 64, "a new build setting belongs in NavBakeKeyOf");

// 64-bit multiply-xor hash over whole words: a few milliseconds for the largest city.
class Hasher {
public:
    // Whole 8-byte words first, then one tail word that is mixed in even when nothing is left
    // over. The tail has at most 7 bytes, and their number goes into the top byte: 12 bytes give
    // one full word, then a tail of the last 4 bytes marked with 4. Three zero bytes and four zero
    // bytes therefore hash differently.
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; n -= 8, p += 8) {
            uint64_t w;
            // Copied rather than read through a cast, since p need not be aligned for a 64-bit
            // load.
            std::memcpy(&w, p, 8);
            Word(w);
        }
        uint64_t tail = 0;
        if (n > 0) std::memcpy(&tail, p, n);  // an empty input may come as a null pointer
        Word(tail ^ (static_cast<uint64_t>(n) << 56));
    }
    template <class T>
    void Value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&v, sizeof(v));
    }
    // Folds the high bits into the low ones on a copy, so the running state is untouched and more
    // input could still follow.
    uint64_t Done() const {
        uint64_t h = h_;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return h;
    }

private:
    // For a given word each of the three steps can be undone (the multiplier is odd), so two
    // different states never merge here.
    void Word(uint64_t w) {
        h_ ^= w;
        h_ *= 0x9e3779b97f4a7c15ull;
        h_ ^= h_ >> 29;
    }
    uint64_t h_ = 0xcbf29ce484222325ull;
};

uint64_t Checksum(const unsigned char* data, size_t n) {
    Hasher h;
    h.Bytes(data, n);
    return h.Done();
}

// Appends raw values in the machine's own byte order with nothing between them. Reader has to
// fetch the same types in the same order, so a change to one side needs the same change on the
// other and a new kFormatVersion.
class Writer {
public:
    explicit Writer(NavBakeBytes& out) : out_(out) {}
    template <class T>
    void Put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        Raw(&v, sizeof(v));
    }
    void Raw(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        out_.insert(out_.end(), b, b + n);
    }

private:
    NavBakeBytes& out_;
};

// Walks a block it does not own, so the bytes must outlive it. A read that does not fit returns
// false and moves nothing, leaving the target as it was.
class Reader {
public:
    Reader(const unsigned char* data, size_t size) : p_(data), end_(data + size) {}
    template <class T>
    bool Get(T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        return Raw(&v, sizeof(v));
    }
    bool Raw(void* to, size_t n) {
        // Compares sizes instead of forming p_ + n, which could point far past the block when n is
        // bad.
        if (static_cast<size_t>(end_ - p_) < n) return false;
        if (n > 0) std::memcpy(to, p_, n);
        p_ += n;
        return true;
    }
    size_t left() const { return static_cast<size_t>(end_ - p_); }

private:
    const unsigned char* p_;
    const unsigned char* end_;
};

// Copied to and from the block as it lies in memory. The fields add up to 48 bytes without gaps:
// reserved fills the place that brings key to offset 24, a multiple of 8.
struct Header {
    char magic[8];
    uint32_t format;
    uint32_t detourVersion;
    uint32_t pointerBits;  // a block from a 64-bit build never loads in a 32-bit one
    uint32_t reserved;
    uint64_t key;
    uint64_t payloadSize;
    uint64_t payloadChecksum;
};

void PutVec3(Writer& w, const Vec3& v) {
    w.Put(v.x);
    w.Put(v.y);
    w.Put(v.z);
}

bool GetVec3(Reader& r, Vec3& v) { return r.Get(v.x) && r.Get(v.y) && r.Get(v.z); }

// A plain list searched from the front is enough for so few entries; the order alone records how
// recently each was used.
struct MemoryCache {
    std::mutex mutex;
    std::vector<std::pair<NavBakeKey, NavBakeBlob>> entries;  // most recent last
};

// Built on first use, which C++ makes safe when several threads arrive together.
MemoryCache& Memory() {
    static MemoryCache cache;
    return cache;
}

}  // namespace

// Hashes the bytes as given, so the same triangles in another order, or -0.0 in place of 0.0, get
// another key. That costs one more bake but cannot bring back a mesh made from different input.
NavBakeKey NavBakeKeyOf(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                        const NavMeshBuildSettings& s) {
    Hasher h;
    h.Value(kFormatVersion);
    h.Value(static_cast<uint32_t>(DT_NAVMESH_VERSION));
    // Each array's length goes in ahead of its contents, which marks where vertices end and
    // indices begin.
    h.Value(static_cast<uint64_t>(vertices.size()));
    h.Bytes(vertices.data(), vertices.size() * sizeof(Vec3));
    h.Value(static_cast<uint64_t>(indices.size()));
    h.Bytes(indices.data(), indices.size() * sizeof(int));
    // Field by field rather than the struct as a whole: padding bytes stay out of the key, and so
    // does maxThreads.
    h.Value(s.cellSize);
    h.Value(s.cellHeight);
    h.Value(s.agentRadius);
    h.Value(s.agentHeight);
    h.Value(s.agentMaxClimb);
    h.Value(s.agentMaxSlope);
    h.Value(s.tileSize);
    h.Value(s.maxEdgeLength);
    h.Value(s.maxSimplificationError);
    h.Value(s.minRegionSize);
    h.Value(s.mergeRegionSize);
    h.Value(s.detailSampleDistance);
    h.Value(s.detailSampleMaxError);
    h.Value(static_cast<int>(s.partition));
    h.Value(s.filterLedges);
    h.Value(s.cullEnclosedAreas);
    return h.Done();
}

NavBakeBytes SerializeBake(const BakedTiles& t, NavBakeKey key) {
    NavBakeBytes out(sizeof(Header));  // the header goes in front once the payload is known
    Writer w(out);
    PutVec3(w, t.origin);
    PutVec3(w, t.boundsMin);
    PutVec3(w, t.boundsMax);
    w.Put(t.tileWorldSize);
    // Counts are cast to fixed-width types so that the layout does not hang on the width of int.
    w.Put(static_cast<int32_t>(t.maxPolygonsPerTile));
    w.Put(static_cast<int32_t>(t.walkablePolygons));
    w.Put(static_cast<int32_t>(t.skippedTriangles));
    w.Put(static_cast<uint32_t>(t.tiles.size()));
    for (const BakedTile& tile : t.tiles) {
        w.Put(static_cast<int32_t>(tile.x));
        w.Put(static_cast<int32_t>(tile.y));
        w.Put(static_cast<int32_t>(tile.polygons));
        w.Put(static_cast<int32_t>(tile.walkablePolygons));
        // The size stands before the data, because the reader must know how much to allocate and
        // copy.
        w.Put(static_cast<int32_t>(tile.size));
        w.Raw(tile.data.get(), static_cast<size_t>(tile.size));
    }
    // Zeroed first, so reserved has a fixed value and equal tiles under one key give equal
    // headers.
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof(kMagic));
    h.format = kFormatVersion;
    h.detourVersion = DT_NAVMESH_VERSION;
    h.pointerBits = static_cast<uint32_t>(sizeof(void*) * 8);
    h.key = key;
    h.payloadSize = out.size() - sizeof(Header);
    // Covers the payload alone; the header fields are each compared on their own when the block is
    // read.
    h.payloadChecksum = Checksum(out.data() + sizeof(Header), h.payloadSize);
    std::memcpy(out.data(), &h, sizeof(Header));
    return out;
}

// Checks run from cheap to costly: length, header fields, payload size, checksum, and only then
// the tiles. Whenever it returns false, out is empty, so no caller can pick up half a mesh.
bool DeserializeBake(const NavBakeBytes& bytes, NavBakeKey key, BakedTiles& out, std::string& why) {
    out = BakedTiles{};
    Header h{};
    if (bytes.size() < sizeof(Header)) {
        why = "файл короче заголовка (" + std::to_string(bytes.size()) + " байт)";
        return false;
    }
    std::memcpy(&h, bytes.data(), sizeof(Header));
    if (std::memcmp(h.magic, kMagic, sizeof(kMagic)) != 0) {
        why = "это не кэш навигационной сетки";
        return false;
    }
    if (h.format != kFormatVersion || h.detourVersion != DT_NAVMESH_VERSION || h.pointerBits != sizeof(void*) * 8) {
        why = "другая версия формата (" + std::to_string(h.format) + ")";
        return false;
    }
    if (h.key != key) {
        why = "ключ не совпадает с геометрией и параметрами";
        return false;
    }
    // Cannot wrap around, as anything shorter than a header has already been turned away.
    const size_t payloadSize = bytes.size() - sizeof(Header);
    if (h.payloadSize != payloadSize) {
        why = "файл обрезан или удлинён: " + std::to_string(payloadSize) + " байт вместо " +
              std::to_string(h.payloadSize);
        return false;
    }
    const unsigned char* payload = bytes.data() + sizeof(Header);
    if (Checksum(payload, payloadSize) != h.payloadChecksum) {
        why = "контрольная сумма не сходится";
        return false;
    }
    Reader r(payload, payloadSize);
    int32_t maxPolys = 0, walkable = 0, skipped = 0;
    uint32_t count = 0;
    // The chain stops at the first read that fails. A block with no tiles is refused too.
    bool ok = GetVec3(r, out.origin) && GetVec3(r, out.boundsMin) && GetVec3(r, out.boundsMax) &&
              r.Get(out.tileWorldSize) && r.Get(maxPolys) && r.Get(walkable) && r.Get(skipped) && r.Get(count) &&
              count > 0 && count <= static_cast<uint32_t>(kMaxTiles) && maxPolys > 0;
    out.maxPolygonsPerTile = maxPolys;
    out.walkablePolygons = walkable;
    out.skippedTriangles = skipped;
    for (uint32_t i = 0; ok && i < count; ++i) {
        BakedTile tile;
        int32_t x = 0, y = 0, polys = 0, walk = 0, size = 0;
        // The lower bound turns away negative sizes before the cast and guarantees a whole
        // dtMeshHeader to copy out below. The upper bound means the Raw call after the allocation
        // cannot run short, so its result is not tested.
        ok = r.Get(x) && r.Get(y) && r.Get(polys) && r.Get(walk) && r.Get(size) &&
             size >= static_cast<int32_t>(sizeof(dtMeshHeader)) && static_cast<size_t>(size) <= r.left();
        if (!ok) break;
        // Memory from Detour's allocator has to be released with dtFree, not delete.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(size), DT_ALLOC_PERM));
        if (!data) {
            ok = false;
            break;
        }
        tile.data.reset(data);
        r.Raw(data, static_cast<size_t>(size));
        dtMeshHeader header;
        std::memcpy(&header, data, sizeof(header));
        // A tile with a wrong header is still added to the list; the loop then ends and the check
        // after it throws the whole list away.
        ok = header.magic == DT_NAVMESH_MAGIC && header.version == DT_NAVMESH_VERSION;
        tile.x = x;
        tile.y = y;
        tile.polygons = polys;
        tile.walkablePolygons = walk;
        tile.size = size;
        out.tiles.push_back(std::move(tile));
    }
    // Bytes left over count as failure as well: the payload must be used up exactly.
    if (!ok || r.left() != 0) {
        out = BakedTiles{};
        why = "данные тайлов не читаются";
        return false;
    }
    return true;
}

// Null means a miss. The caller gets a share in the block, which stays alive even if Put or Clear
// drops the entry a moment later.
NavBakeBlob NavBakeMemoryCache::Find(NavBakeKey key) {
    MemoryCache& m = Memory();
    std::lock_guard<std::mutex> lock(m.mutex);
    for (auto it = m.entries.begin(); it != m.entries.end(); ++it) {
        if (it->first != key) continue;
        // Finding B in A B C D leaves A C D B, so A is still the next to go.
        std::rotate(it, it + 1, m.entries.end());  // now the most recent
        return m.entries.back().second;
    }
    return nullptr;
}

void NavBakeMemoryCache::Put(NavBakeKey key, NavBakeBlob blob) {
    if (!blob) return;
    MemoryCache& m = Memory();
    std::lock_guard<std::mutex> lock(m.mutex);
    // Removing the same key first keeps one entry per key, and replacing a block never pushes out
    // another.
    m.entries.erase(std::remove_if(m.entries.begin(), m.entries.end(),
                                   [key](const std::pair<NavBakeKey, NavBakeBlob>& e) { return e.first == key; }),
                    m.entries.end());
    // With A B C D held, putting E leaves B C D E.
    if (m.entries.size() >= kMemoryEntries) m.entries.erase(m.entries.begin());
    m.entries.emplace_back(key, std::move(blob));
}

void NavBakeMemoryCache::Clear() {
    MemoryCache& m = Memory();
    std::lock_guard<std::mutex> lock(m.mutex);
    m.entries.clear();
}

std::filesystem::path NavBakeCacheFile(const std::filesystem::path& folder, NavBakeKey key) {
    char name[40];
    // Zero-padded to 16 digits: key 255 gives navmesh-00000000000000ff.bin. That is 28 characters
    // plus the terminator, within the 40. PruneNavBakeFolder looks for the same prefix and
    // extension, so change them together.
    std::snprintf(name, sizeof(name), "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return folder / name;
}

bool ReadNavBakeFile(const std::filesystem::path& file, NavBakeBytes& bytes, std::string& why) {
    why.clear();
    std::error_code ec;
    // The error code is ignored on purpose: a path that cannot be examined counts as a missing
    // file, with why left empty.
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "файл не открывается";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = "ошибка чтения";
        return false;
    }
    return true;
}

bool WriteNavBakeFile(const std::filesystem::path& file, const NavBakeBytes& bytes, std::string& why) {
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        why = "папка не создаётся: " + ec.message();
        return false;
    }
    // Unique per process and per write, so two writers never share a temp file.
    std::filesystem::path temp = file;
    // The name no longer ends in .bin, so pruning by another process does not count or delete a
    // file still being written.
    temp += ".tmp-" + std::to_string(static_cast<long>(getpid())) + "-" + std::to_string(counter++);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a disk that fills up at the last moment is still caught
        // by the test below.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            why = "запись не удалась";
            return false;
        }
    }
    // No fsync: a file torn by a power cut fails its checksum and is simply baked again.
    std::filesystem::rename(temp, file, ec);
    // The message is built before the temp file is removed, since remove overwrites ec.
    if (ec) {
        why = "переименование не удалось: " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

void PruneNavBakeFolder(const std::filesystem::path& folder, size_t keep) {
    std::error_code ec;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
    // A folder that cannot be opened yields no files, and nothing is deleted.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("navmesh-", 0) != 0 || it->path().extension() != ".bin") continue;
        // A separate error code, so one file whose time cannot be read is passed over without
        // ending the walk.
        std::error_code timeError;
        const auto time = std::filesystem::last_write_time(it->path(), timeError);
        if (!timeError) files.emplace_back(time, it->path());
    }
    if (files.size() <= keep) return;
    // Newest first: with 10 files and keep at 8, those at positions 8 and 9 are deleted. A keep of
    // 0 deletes all that were listed.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = keep; i < files.size(); ++i) std::filesystem::remove(files[i].second, ec);
}

}  // namespace sky
