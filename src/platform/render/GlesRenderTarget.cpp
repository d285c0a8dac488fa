/*
 * Owns an offscreen colour texture with its depth buffer and switches drawing between them and
 * framebuffer 0. Resize deletes the old buffers before making new ones, so a texture name fetched
 * earlier must be fetched again, and a failed Resize leaves the object empty with size 0.
 */
#include "platform/render/GlesRenderTarget.h"

#include <GLES3/gl3.h>

#include "platform/engine/Log.h"

namespace Platform {

GlesRenderTarget::~GlesRenderTarget() {
    Release();
}

void GlesRenderTarget::Release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (texture) glDeleteTextures(1, &texture);
    if (depth) glDeleteRenderbuffers(1, &depth);
    // Zeroed names make a repeated Release harmless: Resize calls it on entry and again on
    // failure.
    framebuffer = texture = depth = 0;
    width = height = depthBits = 0;
}

bool GlesRenderTarget::Resize(int w, int h, int bits) {
    Release();
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, and GL's default minifying filter expects mipmaps, so
    // without this line it would be incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // Any request above 16 gets 24-bit storage, while depthBits keeps the number asked for.
    glRenderbufferStorage(GL_RENDERBUFFER, bits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, w, h);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Error("Renderer: a {}x{} render texture cannot be drawn into", w, h);
        Release();
        return false;
    }
    width = w;
    height = h;
    depthBits = bits;
    return true;
}

void GlesRenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void GlesRenderTarget::Unbind() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace Platform
