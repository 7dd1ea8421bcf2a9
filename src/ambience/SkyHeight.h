#pragma once

namespace sky {

// How far a height lies between start and end, clamped to 0..1. Equal bounds make a
// step at that height instead of a division by zero.
float SkyHeightFraction(float height, float startHeight, float endHeight);

}  // namespace sky
