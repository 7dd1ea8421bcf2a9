#include "app/AppOptions.h"

#include <cmath>

namespace sky {

bool AppOptions::Validate(std::string& error) const {
    if (frames && *frames <= 0) error = "--frames must be at least 1";
    else if (seconds && !(*seconds > 0 && std::isfinite(*seconds))) error = "--seconds must be above 0";
    else if (fixedDt && !(*fixedDt > 0 && *fixedDt <= 1)) error = "--fixed-dt must be above 0 and at most 1 second";
    else if (width < 64 || width > 8192 || height < 64 || height > 8192)
        error = "--width and --height must be between 64 and 8192";
    else if (screenshotAt && screenshotPath.empty()) error = "--at needs --screenshot";
    else if (screenshotAt && !(*screenshotAt >= 0 && std::isfinite(*screenshotAt))) error = "--at must be 0 or more";
    else if (!screenshotPath.empty() && headless)
        error = "--screenshot draws a frame, which --headless never does (use SDL_VIDEODRIVER=offscreen "
                "to draw without a display)";
    else if (benchmarkFrames < 0) error = "--benchmark-frames must be 0 or more";
    else if (benchmarkFrames > 0 && !scriptPath.empty()) error = "--benchmark-frames and --script do not mix";
    else return true;
    return false;
}

}  // namespace sky
