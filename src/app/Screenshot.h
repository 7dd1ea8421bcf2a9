#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sky {

// Frames to PNG files.
class Screenshot {
public:
    // Reads the current GL framebuffer as RGBA rows from the top.
    static std::vector<uint8_t> ReadFramebuffer(int width, int height);
    // False with a reason when the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                         std::string& error);
};

}  // namespace sky
