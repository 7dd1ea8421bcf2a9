#pragma once
#include <cstdint>
#include <string>

namespace sky {

// A picture a camera draws into instead of the screen, shown by a RawImage on a
// canvas (the shop's preview of the character). Data only: the app keeps the GPU
// side, keyed by id(). Sizes in pixels.
class RenderTexture {
public:
    RenderTexture(int width, int height, std::string name = "RenderTexture");

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    // Unique within the process, never reused.
    uint64_t id() const { return id_; }

private:
    int width_, height_;
    std::string name_;
    uint64_t id_;
};

}  // namespace sky
