/*
 * Owns the GL objects of an offscreen target and remakes them all on every Resize. Without samples
 * a single framebuffer holds the texture and the depth buffer; with samples the depth buffer joins
 * a multisampled colour buffer in a second framebuffer, and the texture is filled by a blit. The
 * order of use is Resize, Bind, draw, Resolve, then read the texture.
 */
#include "platform/render/GlesRenderTarget.h"

#include <algorithm>

#include <GLES3/gl3.h>

#include "platform/engine/Log.h"

namespace Platform {

GlesRenderTarget::~GlesRenderTarget() {
    Release();
}

// Zeroing the names and sizes makes a second call harmless and leaves a failed Resize looking
// empty.
void GlesRenderTarget::Release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (texture) glDeleteTextures(1, &texture);
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (multisampleFramebuffer) glDeleteFramebuffers(1, &multisampleFramebuffer);
    if (multisampleColor) glDeleteRenderbuffers(1, &multisampleColor);
    framebuffer = texture = depth = multisampleFramebuffer = multisampleColor = 0;
    width = height = depthBits = samples = 0;
}

bool GlesRenderTarget::Resize(int w, int h, int bits, int wantedSamples) {
    Release();
    GLint most = 0;
    // The limit is only asked for when samples are wanted; otherwise it stays 0 and so does n.
    // Wanting 8 where the driver allows 4 gives 4.
    if (wantedSamples > 0) glGetIntegerv(GL_MAX_SAMPLES, &most);
    const int n = std::clamp(wantedSamples, 0, static_cast<int>(most));
    const GLenum depthFormat = bits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    bool complete = true;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    if (n > 0) {
        // Draws land in the multisampled buffers; the texture only receives the averaged result.
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, depthFormat, w, h);
        glGenRenderbuffers(1, &multisampleColor);
        glBindRenderbuffer(GL_RENDERBUFFER, multisampleColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, w, h);
        glGenFramebuffers(1, &multisampleFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampleColor);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, w, h);
    }
    // This attaches to whichever framebuffer was bound last: the multisampled one when n > 0, else
    // the texture's. Colour and depth need equal sample counts for it to be complete.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Error("Renderer: a {}x{} render texture{} cannot be drawn into", w, h,
                   n > 0 ? " with multisampling" : "");
        Release();
        return false;
    }
    // Recorded only on success; samples holds the clamped count, which may be lower than asked,
    // and it steers Bind and Resolve.
    width = w;
    height = h;
    depthBits = bits;
    samples = n;
    return true;
}

void GlesRenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, samples > 0 ? multisampleFramebuffer : framebuffer);
}

void GlesRenderTarget::Resolve() const {
    if (samples <= 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampleFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // A multisampled blit needs matching rectangles. Only colour is copied, and the texture's
    // framebuffer stays the draw target, so more multisampled drawing needs Bind again.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlesRenderTarget::Unbind() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace Platform
