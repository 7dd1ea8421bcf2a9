/*
 * Maps a height to a clamped fraction.
 */
#include "ambience/SkyHeight.h"

#include <algorithm>
#include <cmath>

namespace sky {

float SkyHeightFraction(float height, float startHeight, float endHeight) {
    if (!std::isfinite(height)) return 0;
    const float span = endHeight - startHeight;
    if (!(std::abs(span) > 0)) return height >= endHeight ? 1.0f : 0.0f;
    // Reversed bounds work too: start 100, end 0, height 25 gives -75 / -100 = 0.75.
    return std::clamp((height - startHeight) / span, 0.0f, 1.0f);
}

}  // namespace sky
