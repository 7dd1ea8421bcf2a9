/*
 * Owns one GL buffer name, generated on the first Bind and deleted with the object. Upload binds
 * before it fills, so the buffer is still bound to its target when it returns.
 */
#include "app/render/StreamBuffer.h"

#include <epoxy/gl.h>

#include <utility>

namespace sky {

StreamBuffer::~StreamBuffer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

StreamBuffer::StreamBuffer(StreamBuffer&& other) noexcept : kind_(other.kind_), vbo_(std::exchange(other.vbo_, 0)) {}

StreamBuffer& StreamBuffer::operator=(StreamBuffer&& other) noexcept {
    // The swap hands the old buffer to other, whose destructor deletes it.
    if (this != &other) {
        std::swap(kind_, other.kind_);
        std::swap(vbo_, other.vbo_);
    }
    return *this;
}

namespace {
GLenum TargetOf(StreamBuffer::Kind kind) {
    return kind == StreamBuffer::Kind::Indices ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
}
}  // namespace

void StreamBuffer::Bind() {
    if (!vbo_) glGenBuffers(1, &vbo_);
    glBindBuffer(TargetOf(kind_), vbo_);
}

void StreamBuffer::Upload(const void* data, size_t bytes) {
    Bind();
    glBufferData(TargetOf(kind_), static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

}  // namespace sky
