/*
 * Turns shader sources into linked GL programs and manages vertex buffers that are refilled while
 * drawing. BuildProgram passes both compiles and the link through one status check, so each
 * failure logs a line and leads to a result of 0. The buffer helpers act on whatever vertex array
 * and array buffer are bound, so CreateStreamArray or explicit binds must come first.
 */
#include "platform/render/GlesCommon.h"

#include <GLES3/gl3.h>

#include "platform/engine/Log.h"

namespace Platform {

namespace {

// The status of a shader (compile) or a program (link); false, with its info log in one error
// line, when it failed.
template <class GetParameter, class GetLog>
bool Succeeded(GLuint id, GLenum status, GetParameter getParameter, GetLog getLog, const char* name,
               const char* failure) {
    GLint ok = 0;
    getParameter(id, status, &ok);
    if (ok) return true;
    // Zero-filled, so a driver that writes no log still leaves an empty string; a long log is cut
    // to 1023 characters.
    char log[1024] = {};
    getLog(id, sizeof log, nullptr, log);
    Log::Error("Renderer: the {} shader {}: {}", name, failure, log);
    return false;
}

GLuint Compile(GLenum kind, const char* source, const char* name) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    if (!Succeeded(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, name, "does not compile")) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

unsigned BuildProgram(const char* vertexSource, const char* fragmentSource, const char* name) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
    // Compiled even when the vertex stage has failed, so one run reports the errors of both.
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!Succeeded(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, name, "does not link")) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void FloatAttribute(unsigned index, int size, std::size_t stride, std::size_t offset) {
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

void EnableFloatAttribute(unsigned index, int size, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    FloatAttribute(index, size, stride, offset);
}

void CreateStreamArray(unsigned& vertexArray, unsigned& buffer) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void StreamToArrayBuffer(const void* data, std::size_t bytes, std::size_t& capacity) {
    // Growing drops the old contents, which are then rewritten: 1000 bytes into an empty buffer
    // allocate 1500, a later 1400 fits, and 1600 reallocates to 2400.
    if (bytes > capacity) {
        capacity = bytes * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

} // namespace Platform
