#pragma once
#include <memory>

#include "platform/ui/Graphic.h"

namespace sky {

class RenderTexture;

// Shows a picture a camera draws (RenderTexture) in the element's rect, tinted by
// color. Without a texture it draws nothing.
class RawImage : public Graphic {
public:
    std::shared_ptr<RenderTexture> texture;

    void Inspect(PropertyVisitor& v) override;
};

}  // namespace sky
