#pragma once
#include <cstddef>

namespace sky {

// A vertex buffer written anew every frame. Each write gives it fresh storage (the old one
// is orphaned), so draws still queued from the frame before keep theirs: rewriting storage
// that queued draws read makes the software rasteriser finish them first, which would
// serialise the frames in flight.
class StreamBuffer {
public:
    enum class Kind { Vertices, Indices };
    explicit StreamBuffer(Kind kind = Kind::Vertices) : kind_(kind) {}
    ~StreamBuffer();
    StreamBuffer(StreamBuffer&& other) noexcept;
    StreamBuffer& operator=(StreamBuffer&& other) noexcept;
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Binds the buffer (made on first use) as GL_ARRAY_BUFFER, or GL_ELEMENT_ARRAY_BUFFER
    // for indices, e.g. to point attributes at it.
    void Bind();
    // Binds it and fills it with bytes from data.
    void Upload(const void* data, size_t bytes);
    unsigned id() const { return vbo_; }

private:
    Kind kind_;
    unsigned vbo_ = 0;
};

}  // namespace sky
