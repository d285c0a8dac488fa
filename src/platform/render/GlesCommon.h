#pragma once

#include <cstddef>

namespace Platform {

/// Compiles and links a GL ES 3 program from two shader sources; 0, with one error line naming
/// `name`, when either does not compile or they do not link. Needs a current context.
unsigned BuildProgram(const char* vertexSource, const char* fragmentSource, const char* name);

/// Points vertex attribute `index` at `size` floats, `offset` bytes into each `stride`-byte
/// element of the bound array buffer. `EnableFloatAttribute` also switches the attribute on.
void FloatAttribute(unsigned index, int size, std::size_t stride, std::size_t offset);
void EnableFloatAttribute(unsigned index, int size, std::size_t stride, std::size_t offset);

/// Makes a vertex array and an array buffer for streamed vertices and leaves both bound, for the
/// attribute set-up that follows.
void CreateStreamArray(unsigned& vertexArray, unsigned& buffer);

/// Writes `bytes` of `data` at the start of the bound array buffer, a stream buffer whose size
/// is kept in `capacity`: when it is too small it grows to half as much again as asked, so a
/// steady frame reallocates nothing.
void StreamToArrayBuffer(const void* data, std::size_t bytes, std::size_t& capacity);

} // namespace Platform
