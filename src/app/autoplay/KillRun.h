#pragma once
#include <iosfwd>

#include "app/AppOptions.h"

namespace sky {

// The kill run: the game, saving again and again, is killed (SIGKILL) at a random
// moment options.killRun times on one data directory. Every next start must find a
// save that parses and is at most the last change behind (the last save confirmed
// written, or the one being written), and the start must leave no temp file of an
// interrupted write behind. Each game is a child process that reports on a pipe:
// "start <wins found> <temp files left>", then "saving <n>" and "saved <n>" around
// each save. The exit code.
int RunKillRun(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sky
