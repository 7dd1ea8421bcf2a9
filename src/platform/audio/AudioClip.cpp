/*
 * Finds the largest absolute sample; a clip without samples gives 0.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace sky {

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace sky
