#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <atomic>

namespace sky {
namespace {
std::atomic<uint64_t> g_nextId{1};
constexpr int kMaxSide = 4096;  // what any GPU we run on takes
}  // namespace

RenderTexture::RenderTexture(int width, int height, std::string name)
    : width_(std::clamp(width, 1, kMaxSide)), height_(std::clamp(height, 1, kMaxSide)), name_(std::move(name)),
      id_(g_nextId++) {}

}  // namespace sky
