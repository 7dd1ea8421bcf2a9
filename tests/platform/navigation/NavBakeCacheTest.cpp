/*
 * Checks that a baked navigation mesh can be reused from memory or from a file without any visible
 * change. Bake() reports in lastBake().source whether the mesh was built, found in the process
 * cache or read from the cache folder. The tests bake one soup in several short-lived worlds and
 * clear the process cache between them to force the disk path. They also change the inputs, damage
 * the file, block the folder and overfill it, expecting a fresh bake or a warning each time but
 * never a failed bake.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/TestWorld.h"
#include "NavTestScenes.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// Everything a player of the mesh can observe: sizes, snapped points and whole paths.
struct MeshAnswers {
    int tiles = 0, polygons = 0;
    float area = 0;
    std::vector<Vec3> points;
    std::vector<std::vector<Vec3>> paths;
};

// Puts the same fixed questions to any mesh, so two results can be compared field by field. The
// probes and path ends are constants and their order is kept, which makes entry i of one result
// match entry i of the other.
MeshAnswers Ask(NavigationSystem& nav) {
    MeshAnswers a;
    a.tiles = nav.navMesh().tileCount();
    a.polygons = nav.navMesh().polygonCount();
    a.area = nav.navMesh().walkableArea();
    const Vec3 probes[] = {{-15, 3, -15}, {0, 2, 14}, {12, 0, -3}, {-4, 1, 0}};
    for (const Vec3& p : probes) {
        NavMeshHit hit;
        // A miss is stored as a point far outside the scene instead of being skipped, so a probe
        // that hits on one mesh and misses on the other shows up as a difference.
        a.points.push_back(nav.SamplePosition(p, 5, hit) ? hit.position : Vec3(-999));
    }
    const Vec3 ends[][2] = {{{-10, 0, -16}, {10, 0, 16}}, {{-15, 0, 0}, {15, 0, 0}}, {{0, 0, -18}, {0, 0, 18}}};
    for (const auto& e : ends) {
        std::vector<Vec3> corners;
        nav.CalculatePath(e[0], e[1], corners);
        a.paths.push_back(corners);
    }
    return a;
}

// Everything is compared exactly, floats included, because a mesh read back from a cache should be
// the same data and not merely a close one.
void ExpectSameAnswers(const MeshAnswers& a, const MeshAnswers& b) {
    EXPECT_EQ(a.tiles, b.tiles);
    EXPECT_EQ(a.polygons, b.polygons);
    EXPECT_EQ(a.area, b.area);
    EXPECT_EQ(a.points, b.points);
    EXPECT_EQ(a.paths, b.paths);
}

int CountCacheWarningsAndErrors(const CaptureSink& log) {
    int n = 0;
    for (const LogEntry& e : log.entries) n += e.level != LogLevel::Info;
    return n;
}

std::vector<fs::path> CacheFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    // With an error code the iterator does not throw on a missing folder but compares equal to the
    // end, so a cache that was never written gives an empty list.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".bin") files.push_back(e.path());
    return files;
}

// A world baking into a cache folder of the test's own, with nothing kept in the process.
class BakeCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        NavigationSystem::ClearProcessCache();
        // The cache folder is a child of the temporary directory, which is why TearDown removes
        // its parent path.
        folder_ = TestWorld::NewTempDir() / "cache";
    }
    void TearDown() override {
        NavigationSystem::ClearProcessCache();
        fs::remove_all(folder_.parent_path());
    }
    // Bakes the soup in world w with the settings as changed by `change`.
    NavMeshBakeResult BakeIn(TestWorld& w, const TriangleSoup& soup,
                             const std::function<void(NavMeshBuildSettings&)>& change = {}) {
        NavigationSystem& nav = Nav(w.world());
        nav.cacheFolder = folder_;
        // The settings have to be changed before Bake(), since they help decide whether a stored
        // mesh fits. An empty function means the defaults, and calling it would throw, hence the
        // test.
        if (change) change(nav.settings);
        EXPECT_TRUE(nav.Bake(soup.vertices, soup.indices));
        return nav.lastBake();
    }

    fs::path folder_;
};

TEST_F(BakeCacheTest, DiskAndProcessHitsGiveTheSameMeshAsAFreshBake) {
    const TriangleSoup soup = ObstacleSoup();
    TestWorld fresh;
    EXPECT_EQ(BakeIn(fresh, soup).source, NavMeshBakeSource::Baked);
    ASSERT_EQ(CacheFiles(folder_).size(), 1u) << "the bake is written to the folder";
    const MeshAnswers baked = Ask(Nav(fresh.world()));

    TestWorld second;  // same process: the mesh is taken from memory
    EXPECT_EQ(BakeIn(second, soup).source, NavMeshBakeSource::ProcessCache);
    ExpectSameAnswers(baked, Ask(Nav(second.world())));

    NavigationSystem::ClearProcessCache();  // as a new process would start
    TestWorld relaunched;
    EXPECT_EQ(BakeIn(relaunched, soup).source, NavMeshBakeSource::DiskCache);
    ExpectSameAnswers(baked, Ask(Nav(relaunched.world())));
    EXPECT_TRUE(relaunched.log().Contains(LogLevel::Info, "(из кэша на диске)"));
    EXPECT_EQ(CountCacheWarningsAndErrors(relaunched.log()), 0);
}

// One change to the bake's input and the source expected while the process cache is kept. The
// expected source for the disk round is worked out from it in the test.
struct KeyCase {
    const char* name;
    std::function<void(NavMeshBuildSettings&)> change;
    bool moveAVertex;
    NavMeshBakeSource expected;
};

class BakeCacheKey : public BakeCacheTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(BakeCacheKey, ChangedSettingsOrGeometryMissBothCaches) {
    const TriangleSoup soup = ObstacleSoup();
    TriangleSoup changed = soup;
    if (GetParam().moveAVertex) changed.vertices.back().y += 0.5f;
    for (bool keptInProcess : {true, false}) {
        NavigationSystem::ClearProcessCache();
        fs::remove_all(folder_);
        {
            // The inner scope destroys the first world before the second bakes, so the mesh can
            // reach the second only through a cache.
            TestWorld first;
            BakeIn(first, soup);
        }
        if (!keptInProcess) NavigationSystem::ClearProcessCache();
        TestWorld w;
        // A case that must miss expects Baked in both rounds, as with cellSize. A case that may
        // hit expects its own value in the memory round and DiskCache once memory is cleared:
        // maxThreads gives ProcessCache, then DiskCache.
        const NavMeshBakeSource expected =
            GetParam().expected == NavMeshBakeSource::Baked || keptInProcess ? GetParam().expected
                                                                             : NavMeshBakeSource::DiskCache;
        EXPECT_EQ(BakeIn(w, changed, GetParam().change).source, expected) << (keptInProcess ? "memory" : "disk");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BakeCacheKey,
    ::testing::Values(KeyCase{"cellSize", [](NavMeshBuildSettings& s) { s.cellSize = 0.3f; }, false,
                              NavMeshBakeSource::Baked},
                      KeyCase{"agentRadius", [](NavMeshBuildSettings& s) { s.agentRadius = 0.6f; }, false,
                              NavMeshBakeSource::Baked},
                      KeyCase{"partition", [](NavMeshBuildSettings& s) { s.partition = NavMeshPartition::Monotone; },
                              false, NavMeshBakeSource::Baked},
                      KeyCase{"cullEnclosed", [](NavMeshBuildSettings& s) { s.cullEnclosedAreas = false; }, false,
                              NavMeshBakeSource::Baked},
                      KeyCase{"geometry", {}, true, NavMeshBakeSource::Baked},
                      // The thread count never changes the tiles: still a hit.
                      KeyCase{"maxThreads", [](NavMeshBuildSettings& s) { s.maxThreads = 1; }, false,
                              NavMeshBakeSource::ProcessCache}),
    [](const ::testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

// One way to spoil a cache file: damage edits the file's bytes in memory, and why is the text the
// warning must contain, so each case proves that its own check caught it.
struct DamageCase {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* why;  // part of the log line
};

class BakeCacheDamage : public BakeCacheTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(BakeCacheDamage, ABadFileIsLoggedIgnoredAndRebuilt) {
    const TriangleSoup soup = ObstacleSoup();
    MeshAnswers baked;
    {
        TestWorld first;
        BakeIn(first, soup);
        baked = Ask(Nav(first.world()));
    }
    const std::vector<fs::path> files = CacheFiles(folder_);
    // There must be a single file, or the test could damage one that the next bake never opens.
    ASSERT_EQ(files.size(), 1u);
    std::string bytes;
    {
        std::ifstream in(files[0], std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    GetParam().damage(bytes);
    {
        // Truncating matters for the cases that shorten the data; otherwise the old tail would
        // remain after the new bytes.
        std::ofstream out(files[0], std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // The good mesh is still in memory at this point and would be returned without the damaged
    // file being read.
    NavigationSystem::ClearProcessCache();
    TestWorld damaged;
    EXPECT_EQ(BakeIn(damaged, soup).source, NavMeshBakeSource::Baked);
    EXPECT_TRUE(damaged.log().Contains(LogLevel::Warning, "кэш навигационной сетки не подходит"));
    EXPECT_TRUE(damaged.log().Contains(GetParam().why)) << "the line says what is wrong";
    EXPECT_FALSE(damaged.log().Contains(LogLevel::Error, "")) << "a cache is never an error";
    ExpectSameAnswers(baked, Ask(Nav(damaged.world())));

    NavigationSystem::ClearProcessCache();
    TestWorld next;  // the rebuilt mesh replaced the bad file
    EXPECT_EQ(BakeIn(next, soup).source, NavMeshBakeSource::DiskCache);
}

// Each edit aims at one check. Bytes 0 to 7 mark the file as a cache, byte 8 belongs to the format
// version and byte 24 to the key, while 20 bytes are too few for a header. Cutting a third, say
// 300 bytes down to 200, keeps the header but loses tiles, and a flipped byte in the middle leaves
// the length right, so only the checksum can notice it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BakeCacheDamage,
    ::testing::Values(
        DamageCase{"Empty", [](std::string& b) { b.clear(); }, "короче заголовка"},
        DamageCase{"TruncatedHeader", [](std::string& b) { b.resize(20); }, "короче заголовка"},
        DamageCase{"TruncatedTiles", [](std::string& b) { b.resize(b.size() - b.size() / 3); }, "обрезан"},
        DamageCase{"FlippedByte", [](std::string& b) { b[b.size() / 2] ^= 0x5a; }, "контрольная сумма"},
        DamageCase{"NotACache", [](std::string& b) { b.replace(0, 8, "PNG....."); }, "не кэш"},
        DamageCase{"OtherVersion", [](std::string& b) { b[8] = 99; }, "версия формата"},
        DamageCase{"OtherKey", [](std::string& b) { b[24] ^= 1; }, "ключ не совпадает"}),
    [](const ::testing::TestParamInfo<DamageCase>& i) { return std::string(i.param.name); });

TEST_F(BakeCacheTest, AnUnwritableFolderOnlyWarns) {
    fs::create_directories(folder_.parent_path());
    // The temporary stream creates a plain file under the folder's name and closes it at the end
    // of the statement. The folder then cannot be made, yet the bake itself must still succeed.
    std::ofstream(folder_) << "a file where the folder should be";
    TestWorld w;
    const NavMeshBakeResult r = BakeIn(w, ObstacleSoup());
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "кэш навигационной сетки не записан"));
    EXPECT_FALSE(w.log().Contains(LogLevel::Error, ""));
}

TEST_F(BakeCacheTest, TheFolderKeepsOnlyTheMostRecentMeshes) {
    fs::create_directories(folder_);
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 5; ++i) {  // meshes of an older city, oldest first
        const fs::path old = folder_ / ("navmesh-00000000000000" + std::to_string(10 + i) + ".bin");
        std::ofstream(old) << "old";
        // The times are set by hand because files written in one loop would be almost equally old.
        // File 10 becomes 100 hours old and file 14 becomes 96, so the order of removal is fixed.
        fs::last_write_time(old, now - std::chrono::hours(100 - i));
    }
    std::ofstream(folder_ / "notes.txt") << "not a mesh";
    TestWorld w;
    Nav(w.world()).cacheFilesKept = 3;
    BakeIn(w, ObstacleSoup());
    const std::vector<fs::path> left = CacheFiles(folder_);
    // Five old files and the new mesh make six. Keeping three leaves the new one with 13 and 14,
    // so 10, 11 and 12 must go.
    ASSERT_EQ(left.size(), 3u);
    for (const char* gone : {"10", "11", "12"})
        EXPECT_FALSE(fs::exists(folder_ / ("navmesh-00000000000000" + std::string(gone) + ".bin"))) << gone;
    EXPECT_TRUE(fs::exists(folder_ / "navmesh-0000000000000014.bin"));
    EXPECT_TRUE(fs::exists(folder_ / "notes.txt")) << "other files are not the cache's";
    NavigationSystem::ClearProcessCache();
    TestWorld next;
    EXPECT_EQ(BakeIn(next, ObstacleSoup()).source, NavMeshBakeSource::DiskCache) << "the new mesh stays";
}

TEST_F(BakeCacheTest, UseCacheOffBakesEveryTimeAndWritesNothing) {
    // The second round runs in the same process with the same soup, so it would report a hit if
    // the first had stored its mesh despite the option.
    for (int i = 0; i < 2; ++i) {
        TestWorld w;
        Nav(w.world()).useCache = false;
        EXPECT_EQ(BakeIn(w, ObstacleSoup()).source, NavMeshBakeSource::Baked);
    }
    EXPECT_TRUE(CacheFiles(folder_).empty());
}

}  // namespace
}  // namespace sky::test
