/*
 * Draws a frame's world from a DrawList with instancing, then the screen interface in pixel
 * coordinates, and also makes textures and reads pixels back. DrawWorld clears, paints the sky,
 * streams all instances once and draws each batch from its range of them. Meshes are uploaded on
 * first use, found again by serial number and freed when they have gone undrawn for a while, with
 * the frame counter as clock. Init must succeed before any drawing, and Draw2D relies on the
 * program, vertex array and buffer that Begin2D leaves bound.
 */
#include "platform/render/GlesRenderer.h"

#include <cstddef>
#include <string>

#include <GLES3/gl3.h>

#include "platform/engine/Log.h"
#include "platform/render/GlesCommon.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"

namespace Platform {

namespace {

// The toon look: a hard-edged ramp between the shadow and base colours, ambient light from a
// sky/equator/ground gradient, a rim on the edges seen grazing, then fog.
const char* litVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aShadow;
layout(location = 8) in vec4 aRim;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadow;
out vec4 vRim;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Inverse-transpose of rotation times scale, without inverting a matrix.
    vec3 s = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    vNormal = mat3(model) * (aNormal / max(s, vec3(1e-8)));
    vWorld = world.xyz;
    vColor = aColor;
    vShadow = aShadow;
    vRim = aRim;
    gl_Position = uViewProj * world;
}
)";

// uLightDir is the way the light travels, hence the minus. The ramp is 0 on faces turned away, one
// half at a dot product of 0.03 and full from 0.06, which gives the hard edge. In the fog part f
// is the share of the surface colour that is kept: linear fog from 10 to 50 gives 0.5 at distance
// 30, and the max keeps equal start and end from dividing by zero. Unlit surfaces skip the shading
// but still take fog.
const char* litFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadow;
in vec4 vRim;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform int uFogMode;
uniform int uUnlit;
uniform vec3 uReflectTop;
uniform vec3 uReflectHorizon;
uniform float uReflectIntensity;
out vec4 outColor;
void main() {
    vec3 color = vColor.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        vec3 toEye = normalize(uCameraPos - vWorld);
        float ndl = dot(n, -uLightDir);
        float lit = smoothstep(0.0, 0.06, ndl);
        vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
        // The side turned from the light takes the authored shadow colour; light tints the lit side
        // and ambient lifts both.
        color = mix(vShadow.rgb, vColor.rgb * uLightColor, lit) + mix(vShadow.rgb, vColor.rgb, lit) * ambient;
        float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0);
        color += vRim.rgb * vRim.a * smoothstep(0.45, 0.6, rim);
        // The environment's reflection: the sky seen along the reflected view, stronger the more
        // grazing the view (none face-on), so far track and the edges of characters take its tint.
        vec3 r = reflect(-toEye, n);
        vec3 env = mix(uReflectHorizon, uReflectTop, clamp(r.y, 0.0, 1.0));
        float fresnel = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 5.0);
        color += env * (uReflectIntensity * 0.35 * fresnel);
    }
    if (uFogMode > 0) {
        float d = length(uCameraPos - vWorld);
        float f;
        if (uFogMode == 1) f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
        else if (uFogMode == 2) f = exp(-uFogParams.z * d);
        else f = exp(-(uFogParams.z * d) * (uFogParams.z * d));
        color = mix(uFogColor, color, f);
    }
    outColor = vec4(clamp(color, 0.0, 1.0), 1.0);
}
)";

// Vertex numbers 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), a triangle that covers the whole
// clip square without a vertex buffer.
const char* skyVertex = R"(#version 300 es
out float vHeight;
out vec2 vNdc;
void main() {
    // One triangle over the whole screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vHeight = p.y * 0.5 + 0.5;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojecting the pixel at the near and far planes and subtracting leaves the pure view
// direction. The top colour is reached at d.y = 0.5, which is 30 degrees above the horizon; d.y =
// 0.25 gives an even mix.
const char* skyFragment = R"(#version 300 es
precision highp float;
in float vHeight;
in vec2 vNdc;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform mat4 uInvViewProj;
uniform float uHasView;
out vec4 outColor;
void main() {
    // With a camera the gradient follows the direction looked along: the horizon colour at and
    // below the world's horizon (where the ground and the fog meet it), the top colour higher up.
    float h = vHeight;
    if (uHasView > 0.5) {
        vec4 nearPoint = uInvViewProj * vec4(vNdc, -1.0, 1.0);
        vec4 farPoint = uInvViewProj * vec4(vNdc, 1.0, 1.0);
        vec3 d = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
        h = clamp(d.y / 0.5, 0.0, 1.0);
    }
    outColor = vec4(mix(uHorizon, uTop, smoothstep(0.0, 1.0, h)), 1.0);
}
)";

// Positions are pixels with the origin at the bottom left and y upwards, since nothing is flipped:
// x = 50 on a screen 200 wide becomes -0.5.
const char* uiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The mode numbers must match those Draw2D sends. The last branch reads only red, the one channel
// that CreateAlphaTexture stores.
const char* uiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 outColor;
void main() {
    if (uMode == 0) outColor = vColor;
    else if (uMode == 1) outColor = texture(uTexture, vUv) * vColor;
    else outColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
}
)";

// Writes to the program in use, so the matching glUseProgram has to come first; the colour's alpha
// is dropped.
void SetColor3(int location, const Color& c) {
    glUniform3f(location, c.r, c.g, c.b);
}

// Counted in DrawWorld calls. As the sweep runs every 60th frame, a mesh really goes 121 to 180
// frames after its last use.
constexpr std::uint64_t keepUnusedMeshFrames = 120;

} // namespace

// Needs the context still current. Names that are still 0 are ignored by GL, so a renderer whose
// Init failed can be destroyed too.
GlesRenderer::~GlesRenderer() {
    for (auto& [serial, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &uiBuffer);
    glDeleteVertexArrays(1, &skyVao);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteProgram(litProgram);
    glDeleteProgram(skyProgram);
    glDeleteProgram(uiProgram);
}

bool GlesRenderer::Init() {
    litProgram = BuildProgram(litVertex, litFragment, "lit");
    skyProgram = BuildProgram(skyVertex, skyFragment, "sky");
    uiProgram = BuildProgram(uiVertex, uiFragment, "interface");
    if (!litProgram || !skyProgram || !uiProgram) return false;
    // Locations are fixed once a program is linked, so they are looked up once here and not in
    // every frame.
    lit.viewProj = glGetUniformLocation(litProgram, "uViewProj");
    lit.cameraPos = glGetUniformLocation(litProgram, "uCameraPos");
    lit.lightDir = glGetUniformLocation(litProgram, "uLightDir");
    lit.lightColor = glGetUniformLocation(litProgram, "uLightColor");
    lit.ambientSky = glGetUniformLocation(litProgram, "uAmbientSky");
    lit.ambientEquator = glGetUniformLocation(litProgram, "uAmbientEquator");
    lit.ambientGround = glGetUniformLocation(litProgram, "uAmbientGround");
    lit.fogColor = glGetUniformLocation(litProgram, "uFogColor");
    lit.reflectTop = glGetUniformLocation(litProgram, "uReflectTop");
    lit.reflectHorizon = glGetUniformLocation(litProgram, "uReflectHorizon");
    lit.reflectIntensity = glGetUniformLocation(litProgram, "uReflectIntensity");
    lit.fogParams = glGetUniformLocation(litProgram, "uFogParams");
    lit.fogMode = glGetUniformLocation(litProgram, "uFogMode");
    lit.unlit = glGetUniformLocation(litProgram, "uUnlit");
    skyTop = glGetUniformLocation(skyProgram, "uTop");
    skyHorizon = glGetUniformLocation(skyProgram, "uHorizon");
    skyInvViewProj = glGetUniformLocation(skyProgram, "uInvViewProj");
    skyHasView = glGetUniformLocation(skyProgram, "uHasView");
    uiScreen = glGetUniformLocation(uiProgram, "uScreen");
    uiTexture = glGetUniformLocation(uiProgram, "uTexture");
    uiMode = glGetUniformLocation(uiProgram, "uMode");
    // The instance buffer gets no vertex array of its own, because each mesh's array points into
    // it. The sky's array stays empty, since its shader makes the vertices itself.
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &skyVao);
    CreateStreamArray(uiVao, uiBuffer);
    EnableFloatAttribute(0, 2, sizeof(Vertex2D), offsetof(Vertex2D, position));
    EnableFloatAttribute(1, 2, sizeof(Vertex2D), offsetof(Vertex2D, uv));
    EnableFloatAttribute(2, 4, sizeof(Vertex2D), offsetof(Vertex2D, color));
    glBindVertexArray(0);
    return true;
}

// Returns the GPU copy of a mesh, making it on first sight of its serial. A known serial is never
// uploaded again, so changed geometry only shows under a new serial. The frame stamp is set on
// both paths, which keeps a mesh in use out of ReleaseUnused.
GlesRenderer::GpuMesh& GlesRenderer::Upload(const Mesh& mesh) {
    auto [it, inserted] = meshes.try_emplace(mesh.Serial());
    GpuMesh& g = it->second;
    g.lastUsedFrame = frame;
    if (!inserted) return g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vertexBuffer);
    glGenBuffers(1, &g.indexBuffer);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    EnableFloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    EnableFloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    // The index buffer binding is stored in the vertex array, so it must be made while g.vao is
    // bound and must not be undone before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<int>(mesh.Indices().size());
    // Locations 2 to 8 are the per-instance inputs of the lit shader. They are only switched on
    // here; their pointers depend on the batch and are set in DrawWorld before each draw.
    for (GLuint a = 2; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return g;
}

// lastUsedFrame is copied from the counter, so the difference cannot fall below zero. erase
// returns the next entry, which is why only the other branch advances the iterator.
void GlesRenderer::ReleaseUnused() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frame - it->second.lastUsedFrame > keepUnusedMeshFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// Expects the sky program to be in use. Without a valid camera the flag alone is sent, and the
// shader falls back to a gradient over the screen's height without reading the matrix.
void GlesRenderer::SetSkyView(const DrawList& list) {
    glUniform1f(skyHasView, list.view.valid ? 1.0f : 0.0f);
    if (!list.view.valid) return;
    const Mat4 inverse = glm::inverse(list.view.projection * list.view.view);
    glUniformMatrix4fv(skyInvViewProj, 1, GL_FALSE, &inverse[0][0]);
}

void GlesRenderer::DrawWorld(const DrawList& list, int width, int height, RenderStats& stats) {
    // Advanced before any Upload so that meshes drawn now carry this frame's number.
    ++frame;
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    // The clear obeys the depth mask, so writes have to be on before it.
    glDepthMask(GL_TRUE);
    if (list.view.solidBackground) {
        const Color& c = list.view.background;
        glClearColor(c.r, c.g, c.b, c.a);
    } else {
        glClearColor(list.skyHorizon.r, list.skyHorizon.g, list.skyHorizon.b, 1);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (!list.view.solidBackground) {
        // Sky first, behind everything.
        glDisable(GL_DEPTH_TEST);
        // With the depth test off GL writes no depth either, so the sky leaves the cleared depth
        // untouched for the meshes.
        glUseProgram(skyProgram);
        SetColor3(skyTop, list.skyTop);
        SetColor3(skyHorizon, list.skyHorizon);
        SetSkyView(list);
        glBindVertexArray(skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        stats.triangles += 1;
    }

    // Without a valid camera there is no usable matrix, so the frame ends with the background
    // alone.
    if (list.view.valid && !list.batches.empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Meshes wind counter-clockwise in world space; the mirrored camera space turns that
        // into clockwise on screen.
        glFrontFace(GL_CW);
        glUseProgram(litProgram);
        Mat4 viewProj = list.view.projection * list.view.view;
        glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniform3f(lit.cameraPos, list.view.position.x, list.view.position.y, list.view.position.z);
        glUniform3f(lit.lightDir, list.lightDirection.x, list.lightDirection.y, list.lightDirection.z);
        SetColor3(lit.lightColor, list.lightColor);
        SetColor3(lit.ambientSky, list.ambientSky);
        SetColor3(lit.ambientEquator, list.ambientEquator);
        SetColor3(lit.ambientGround, list.ambientGround);
        SetColor3(lit.fogColor, list.fogColor);
        SetColor3(lit.reflectTop, list.reflectionTop);
        SetColor3(lit.reflectHorizon, list.reflectionHorizon);
        glUniform1f(lit.reflectIntensity, list.reflectionIntensity);
        // Packed as the shader reads them: x is the start, y the end, z the density.
        glUniform3f(lit.fogParams, list.fogStart, list.fogEnd, list.fogDensity);

        std::size_t bytes = list.instances.size() * sizeof(InstanceData);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // The instances of all batches go up in one write; the loop below only moves pointers
        // within this buffer.
        StreamToArrayBuffer(list.instances.data(), bytes, instanceCapacity);

        for (const DrawBatch& b : list.batches) {
            if (b.count == 0) continue;
            GpuMesh& g = Upload(*b.mesh);
            glBindVertexArray(g.vao);
            // Pointer calls take the array buffer bound now, and Upload may have just bound a
            // mesh's vertex buffer instead.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            // OpenGL ES 3.0 has no draw call with a starting instance, so the pointers are moved
            // instead: a batch whose first is 3 starts 3 * sizeof(InstanceData) bytes in.
            auto base = static_cast<std::size_t>(b.first) * sizeof(InstanceData);
            // A matrix input takes four locations, one for each column, set one Vec4 apart.
            for (GLuint c = 0; c < 4; ++c)
                FloatAttribute(2 + c, 4, sizeof(InstanceData),
                               base + offsetof(InstanceData, model) + c * sizeof(Vec4));
            FloatAttribute(6, 4, sizeof(InstanceData), base + offsetof(InstanceData, color));
            FloatAttribute(7, 4, sizeof(InstanceData), base + offsetof(InstanceData, shadowColor));
            FloatAttribute(8, 4, sizeof(InstanceData), base + offsetof(InstanceData, rimColor));
            glUniform1i(lit.unlit, b.unlit ? 1 : 0);
            glUniform1i(lit.fogMode, list.fog ? list.fogMode : 0);
            // The null pointer is offset 0 in the mesh's own index buffer, which the vertex array
            // brings along; the type matches the 32-bit indices uploaded.
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, b.count);
            ++stats.drawCalls;
            stats.triangles += b.count * (g.indexCount / 3);
        }
        glBindVertexArray(0);
        glDisable(GL_CULL_FACE);
    }
    if (frame % 60 == 0) ReleaseUnused();
}

// Leaves everything bound for a run of Draw2D calls. If something else binds another program,
// vertex array or array buffer in between, this has to be called again.
void GlesRenderer::Begin2D(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    glUniform2f(uiScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uiTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
}

// Each call overwrites the buffer from its start and draws at once, so calls appear in the order
// made. Texture 0 means plain vertex colours, whatever alphaTexture says.
void GlesRenderer::Draw2D(const Vertex2D* vertices, int count, unsigned texture, bool alphaTexture) {
    if (count <= 0) return;
    StreamToArrayBuffer(vertices, static_cast<std::size_t>(count) * sizeof(Vertex2D), uiCapacity);
    glUniform1i(uiMode, texture == 0 ? 0 : (alphaTexture ? 2 : 1));
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, count);
}

// Copies a texture over the screen as it is: with blending off its alpha hides nothing. v = 0 lies
// at the bottom, as in GL's own rows, so a rendered texture comes out upright. Texture 0 would
// give a plain white screen.
void GlesRenderer::DrawScreenTexture(unsigned texture, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Vec4 white(1);
    const Vertex2D quad[6] = {{{0, 0}, {0, 0}, white}, {{w, 0}, {1, 0}, white}, {{w, h}, {1, 1}, white},
                              {{0, 0}, {0, 0}, white}, {{w, h}, {1, 1}, white}, {{0, h}, {0, 1}, white}};
    Begin2D(width, height);
    glDisable(GL_BLEND);
    Draw2D(quad, 6, texture, false);
    // Back on so that Draw2D calls may follow without another Begin2D.
    glEnable(GL_BLEND);
}

// Returns 0 for unusable input, which Draw2D takes as no texture. The new texture stays bound on
// the active unit.
unsigned GlesRenderer::CreateTexture(int width, int height, const unsigned char* rgba, bool smooth) {
    if (width <= 0 || height <= 0 || !rgba) return 0;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // Only level 0 exists, so the filter must be one without mipmaps or the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

unsigned GlesRenderer::CreateAlphaTexture(int width, int height, const unsigned char* coverage) {
    if (width <= 0 || height <= 0 || !coverage) return 0;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are packed one byte per pixel. With GL's default alignment of 4, a row of 5 pixels
    // would be read as 8 bytes and the image would come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Replaces the pixels from the texture's origin without reallocating. The size must fit within the
// one given at creation, or GL raises an error and changes nothing.
void GlesRenderer::UpdateAlphaTexture(unsigned texture, int width, int height,
                                      const unsigned char* coverage) {
    if (!texture || !coverage) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RED, GL_UNSIGNED_BYTE, coverage);
}

void GlesRenderer::DeleteTexture(unsigned texture) {
    GLuint t = texture;
    if (t) glDeleteTextures(1, &t);
}

// Reads from the framebuffer bound for reading and waits for the GPU to finish the drawing first.
// GL delivers the bottom row first, so the rows are turned over: with height 3, output row 0 comes
// from raw row 2.
void GlesRenderer::ReadPixels(int width, int height, std::vector<unsigned char>& rgba) {
    std::vector<unsigned char> raw(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<std::size_t>(y) * row);
}

} // namespace Platform
