/*
 * Reads the frame from GL into memory and writes such a buffer as a PNG. Both sides share one
 * layout, four bytes a pixel, no padding, top row first.
 */
#include "app/Screenshot.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace sky {

// Needs a current GL context and sizes that are not negative.
std::vector<uint8_t> Screenshot::ReadFramebuffer(int width, int height) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    // A larger alignment could pad rows: at 8, a row of 3 pixels would take 16 bytes instead of 12
    // and overrun px.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL's rows start at the bottom; PNG's at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows in pairs from the outside in; of 5 rows, the middle one stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = px.data() + static_cast<size_t>(y) * row;
        uint8_t* b = px.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the frame is opaque
    return px;
}

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                          std::string& error) {
    // The signs are tested before the casts, where a negative size would turn huge.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "no image to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace sky
