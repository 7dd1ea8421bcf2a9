/*
 * Gives a test a headless city with its own data directory, and deletes that directory at the end.
 */
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/autoplay/HeadlessCity.h"
#include "support/TestWorld.h"

namespace sky::test {

// The app's headless city on a data directory of its own, removed afterwards.
struct AutoplayFixture {
    std::filesystem::path dir = TestWorld::NewTempDir();
    AppOptions options;
    std::unique_ptr<HeadlessCity> city;

    // Options are read when Launch() builds the city, so a test changes them between the two.
    explicit AutoplayFixture(uint64_t seed = 7) {
        options.autoplay = true;
        options.headless = true;
        options.seed = seed;
        options.fixedDt = 1.0 / 60.0;
        options.dataDir = dir.string();
    }
    ~AutoplayFixture() {
        // The city goes first, so that nothing is still using the directory when it is deleted.
        city.reset();
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    HeadlessCity& Launch() {
        city = std::make_unique<HeadlessCity>(options);
        return *city;
    }
};

}  // namespace sky::test
