/*
 * Draws translucent layers over a world that is already on screen: interface panels as plain
 * triangles, particles and blob shadows as instanced quads. Init must succeed first; it builds the
 * programs, looks up their uniforms and records each vertex layout in a vertex array of its own.
 * Each draw then sets its own blending, program and vertex array, streams its records into the
 * matching buffer and makes one draw call. Viewport, depth and culling state come from
 * BeginTransparent, so the draws belong between it and EndTransparent.
 */
#include "platform/render/GlesEffects.h"

#include <GLES3/gl3.h>

#include "platform/render/GlesCommon.h"

namespace Platform {

namespace {

// The mode arrives as a float like the other attributes, and adding 0.5 before the cut to int
// rounds it, so 0.9999 still becomes 1. An int cannot be interpolated, hence flat: one vertex
// decides for the whole triangle, so its three vertices should carry the same mode.
const char* worldUiVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = int(aMode + 0.5);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Any mode other than 0 and 1 takes the glyph path. There the atlas's red channel scales only the
// alpha, so a glyph's soft edge keeps its full colour.
const char* worldUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uSprite;
uniform sampler2D uAtlas;
out vec4 outColor;
void main() {
    if (vMode == 0) outColor = vColor;
    else if (vMode == 1) outColor = texture(uSprite, vUv) * vColor;
    else outColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
    if (outColor.a <= 0.0) discard;
}
)";

// No corner data is streamed: gl_VertexID 0 to 5 picks the corners of two triangles. The corners
// run from -1 to 1 while the size is the whole side, hence the 0.5: with size 2, corner (1, 1)
// lands at centre + right + up.
const char* particleVertex = R"(#version 300 es
layout(location = 0) in vec4 aCenterSize;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
const vec2 corners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, -1.0),
                                vec2(1.0, 1.0), vec2(-1.0, 1.0));
void main() {
    vec2 c = corners[gl_VertexID];
    vCorner = c;
    vColor = aColor;
    vec3 world = aCenterSize.xyz + (uRight * c.x + uUp * c.y) * (0.5 * aCenterSize.w);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// vCorner has length 1 at the disc's rim. Up to 0.7 the disc is solid, at 0.85 coverage is one
// half, and from 1.0 on, including the quad's corners at about 1.41, the pixel is dropped.
const char* particleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
uniform int uShape;
out vec4 outColor;
void main() {
    float coverage = 1.0;
    // A disc with a soft rim; squares (confetti) stay hard-edged.
    if (uShape == 0) coverage = 1.0 - smoothstep(0.7, 1.0, length(vCorner));
    if (coverage <= 0.0) discard;
    outColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// The half-axes are full world vectors, so a shadow can be stretched or tilted with its ground
// without a rotation here. Corner (1, -1) lands at centre + across - along.
const char* shadowVertex = R"(#version 300 es
layout(location = 0) in vec4 aCenterAlpha;
layout(location = 1) in vec4 aAcross;
layout(location = 2) in vec4 aAlong;
uniform mat4 uViewProj;
out vec2 vCorner;
out float vAlpha;
const vec2 corners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, -1.0),
                                vec2(1.0, 1.0), vec2(-1.0, 1.0));
void main() {
    vec2 c = corners[gl_VertexID];
    vCorner = c;
    vAlpha = aCenterAlpha.w;
    vec3 world = aCenterAlpha.xyz + aAcross.xyz * c.x + aAlong.xyz * c.y;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Halfway to the rim the dot product is 0.25, so d is 0.75 and coverage about 0.84. Beyond the rim
// d clamps to 0 and the pixel is discarded, which turns the quad into an ellipse.
const char* shadowFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in float vAlpha;
uniform vec4 uColor;
out vec4 outColor;
void main() {
    // Darkest under the feet, fading smoothly to nothing at the rim: no edge to read as a disc.
    float d = clamp(1.0 - dot(vCorner, vCorner), 0.0, 1.0);
    float coverage = d * d * (3.0 - 2.0 * d);
    float a = uColor.a * vAlpha * coverage;
    if (a <= 0.004) discard;
    outColor = vec4(uColor.rgb, a);
}
)";

} // namespace

// GL ignores the name 0 in these calls, so this also works when Init never ran or stopped early.
GlesEffects::~GlesEffects() {
    glDeleteBuffers(1, &uiBuffer);
    glDeleteBuffers(1, &particleBuffer);
    glDeleteBuffers(1, &shadowBuffer);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteVertexArrays(1, &particleVao);
    glDeleteVertexArrays(1, &shadowVao);
    glDeleteProgram(uiProgram);
    glDeleteProgram(particleProgram);
    glDeleteProgram(shadowProgram);
}

bool GlesEffects::Init() {
    uiProgram = BuildProgram(worldUiVertex, worldUiFragment, "world interface");
    particleProgram = BuildProgram(particleVertex, particleFragment, "particle");
    shadowProgram = BuildProgram(shadowVertex, shadowFragment, "shadow");
    // Programs that did build stay in their members and are freed by the destructor.
    if (!uiProgram || !particleProgram || !shadowProgram) return false;
    sViewProj = glGetUniformLocation(shadowProgram, "uViewProj");
    sColor = glGetUniformLocation(shadowProgram, "uColor");
    uiViewProj = glGetUniformLocation(uiProgram, "uViewProj");
    uiSprite = glGetUniformLocation(uiProgram, "uSprite");
    uiAtlas = glGetUniformLocation(uiProgram, "uAtlas");
    pViewProj = glGetUniformLocation(particleProgram, "uViewProj");
    pRight = glGetUniformLocation(particleProgram, "uRight");
    pUp = glGetUniformLocation(particleProgram, "uUp");
    pShape = glGetUniformLocation(particleProgram, "uShape");

    // An attribute call stores the array buffer bound at that moment in the bound vertex array, so
    // each layout has to follow its own CreateStreamArray.
    CreateStreamArray(uiVao, uiBuffer);
    EnableFloatAttribute(0, 3, sizeof(WorldUiVertex), offsetof(WorldUiVertex, position));
    EnableFloatAttribute(1, 2, sizeof(WorldUiVertex), offsetof(WorldUiVertex, uv));
    EnableFloatAttribute(2, 4, sizeof(WorldUiVertex), offsetof(WorldUiVertex, color));
    EnableFloatAttribute(3, 1, sizeof(WorldUiVertex), offsetof(WorldUiVertex, mode));

    CreateStreamArray(particleVao, particleBuffer);
    EnableFloatAttribute(0, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, centerSize));
    EnableFloatAttribute(1, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, color));
    // A divisor of 1 advances the attribute once per instance, so all six vertices of a quad read
    // the same record.
    glVertexAttribDivisor(0, 1);
    glVertexAttribDivisor(1, 1);

    CreateStreamArray(shadowVao, shadowBuffer);
    EnableFloatAttribute(0, 4, sizeof(ShadowInstance), offsetof(ShadowInstance, centerAlpha));
    EnableFloatAttribute(1, 4, sizeof(ShadowInstance), offsetof(ShadowInstance, across));
    EnableFloatAttribute(2, 4, sizeof(ShadowInstance), offsetof(ShadowInstance, along));
    for (unsigned a = 0; a < 3; ++a) glVertexAttribDivisor(a, 1);
    glBindVertexArray(0);
    return true;
}

// With depth writes off, overlapping translucent surfaces do not hide one another, while the depth
// test still hides them behind the world. Culling is off so that quads and panels show from both
// sides.
void GlesEffects::BeginTransparent(int width, int height) {
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The alpha channel gathers coverage instead of being weighted by itself: 0.5 drawn over 0.5
    // gives 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlesEffects::EndTransparent() {
    // A depth clear obeys this mask too, so leaving it off would keep old depth values into a
    // later frame.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlesEffects::DrawWorldUi(const Mat4& viewProj, const WorldUiVertex* vertices, int count, unsigned sprite,
                              unsigned atlas) {
    if (count <= 0) return;
    // Set again here because particles and shadows may have left another blend function behind.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    glUniformMatrix4fv(uiViewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform1i(uiSprite, 0);
    glUniform1i(uiAtlas, 1);
    // The atlas goes first so that unit 0 is the active one again afterwards.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sprite);
    glBindVertexArray(uiVao);
    // The array buffer binding is not part of the vertex array, so the stream write needs it bound
    // explicitly.
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    StreamToArrayBuffer(vertices, static_cast<std::size_t>(count) * sizeof(WorldUiVertex), uiCapacity);
    glDrawArrays(GL_TRIANGLES, 0, count);
}

void GlesEffects::DrawParticles(const Mat4& viewProj, Vec3 right, Vec3 up, const ParticleInstance* particles,
                                int count, ParticleBlend blend, ParticleShape shape) {
    if (count <= 0) return;
    // Additive particles add their alpha-weighted colour and leave the target's alpha alone, so
    // their order does not affect the sum, short of clamping.
    if (blend == ParticleBlend::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(particleProgram);
    glUniformMatrix4fv(pViewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3f(pRight, right.x, right.y, right.z);
    glUniform3f(pUp, up.x, up.y, up.z);
    glUniform1i(pShape, shape == ParticleShape::Disc ? 0 : 1);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    StreamToArrayBuffer(particles, static_cast<std::size_t>(count) * sizeof(ParticleInstance),
                        particleCapacity);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
}

void GlesEffects::DrawShadows(const Mat4& viewProj, const ShadowInstance* shadows, int count,
                              const Color& color) {
    if (count <= 0) return;
    // Shadows darken the colour but keep the target's alpha as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(sViewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform4f(sColor, color.r, color.g, color.b, color.a);
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer);
    StreamToArrayBuffer(shadows, static_cast<std::size_t>(count) * sizeof(ShadowInstance), shadowCapacity);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
}

} // namespace Platform
