/*
 * Runs the built executable through a shell for the app tests and hands back its exit code and
 * both output streams. Every run works in a scratch folder of its own, which is deleted once the
 * output has been read, so files a test wants to keep belong in a folder from its own ScratchDir
 * call.
 */
#include "RunSkyhop.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sky::test {
namespace {
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

std::string ScratchDir() {
    // The process id keeps test processes that run side by side apart, the counter the calls
    // within one process.
    static std::atomic<int> n{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("skyhop-app-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    // Process ids are reused, so a folder of the same name may be left from an earlier process.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

RunResult RunSkyhop(const std::string& args, const std::string& env) {
    std::string dir = ScratchDir();
    std::string out = dir + "/out.txt", err = dir + "/err.txt";
    // A run without --data-dir keeps its saves in the scratch folder, never in the user's own.
    std::string cmd = "cd '" + dir + "' && export XDG_DATA_HOME='" + dir + "/xdg' && " + env + " '" SKYHOP_EXE "' " +
                      args + " >'" + out + "' 2>'" + err + "'";
    int status = std::system(cmd.c_str());
    RunResult r;
    // A run ended by a signal has no exit code of its own and is reported as -1, which no normal
    // exit can give.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    std::error_code ec;
    // The error code overload does not throw, so a failed clean-up does not lose the result.
    std::filesystem::remove_all(dir, ec);
    return r;
}

}  // namespace sky::test
