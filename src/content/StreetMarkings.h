#pragma once
#include <memory>

#include "content/CityLayout.h"
#include "platform/render/Mesh.h"

namespace sky::content {

// Lane dashes of every street and zebra crossings around the start area, as one flat
// mesh facing up, so a thousand stripes cost a single draw. Crossings further out than
// crossingRadius would be a few pixels each and cost the software rasteriser dearly.
std::shared_ptr<Mesh> BuildStreetMarkings(const CityLayout& layout, float height = 0.03f,
                                          float crossingRadius = 170.0f);

}  // namespace sky::content
