/*
 * Adds the presence of a texture to the inspected Graphic properties.
 */
#include "platform/ui/RawImage.h"

#include "platform/core/Inspect.h"

namespace sky {

void RawImage::Inspect(PropertyVisitor& v) {
    Graphic::Inspect(v);
    v("hasTexture", texture != nullptr);
}

}  // namespace sky
