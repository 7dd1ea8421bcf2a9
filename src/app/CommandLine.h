#pragma once
#include "app/AppOptions.h"

namespace sky {

// The command line of skyhop (and of the windowless autoplayer, which takes the same
// options). Ranges and combinations are checked by AppOptions::Validate, which words
// the messages; this only parses. -1 to go on; otherwise the exit code (0 after --help,
// 2 for a parse error).
int ParseCommandLine(int argc, char** argv, AppOptions& options);

}  // namespace sky
