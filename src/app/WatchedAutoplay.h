#pragma once
#include <iosfwd>

#include "app/AppOptions.h"

namespace sky {

// skyhop --autoplay with a display: the same run as the headless one (the same world,
// the same frames, the same hashes; a recording made here replays headless), shown in
// a window at real speed or `--speed` times it, for a person to watch. The window's own
// input is not the game's: only closing it ends the run early. `--screenshot` saves the
// frame at `--at` seconds of play (the last without it). Without a display it says so
// and plays headless. The exit code.
int RunWatchedAutoplay(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sky
