/*
 * Draws a RenderQueue with one shader program, one streamed vertex buffer and a table from engine
 * handles to GL texture names. contextCreated() has to succeed before anything is drawn, and runs
 * again for each new context. draw() clears the surface, expands the queue's indices into stream_,
 * uploads that once and then issues one call per batch that has something visible. readPixels()
 * hands the finished frame back with its top row first.
 */
#include "engine/platform/gles/GlesRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/base/Log.h"

namespace engine {

namespace {

// The queue's vertices go to the GPU as they are.
static_assert(sizeof(Vertex) == 20 && offsetof(Vertex, color) == 8 && offsetof(Vertex, u) == 12,
              "Vertex layout the vertex shader reads");

// u_map holds the scale in xy and the offset in zw, which draw() works out for each frame, so
// vertices stay in design points until they reach the GPU.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_uv;
uniform vec4 u_map;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    gl_Position = vec4(a_position * u_map.xy + u_map.zw, 0.0, 1.0);
    v_color = a_color;
    v_uv = a_uv;
}
)";

// The texel is multiplied by the vertex colour, so a white texture leaves the plain colour. The
// precision line is required: GLSL ES gives fragment shaders no default precision for floats.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// A full frame of the game fits without growing.
constexpr std::size_t kStreamReserve = 12288;

// True when the shader or program holds its status; otherwise its info log
// goes to the log after failure.
template <class GetStatus, class GetInfoLog>
bool holds(GLuint object, GLenum status, GetStatus getStatus, GetInfoLog getInfoLog,
           const char* failure) {
    // Starting from GL_FALSE makes a query that writes nothing count as a failure.
    GLint ok = GL_FALSE;
    getStatus(object, status, &ok);
    if (ok == GL_TRUE)
        return true;
    char info[512] = "";
    getInfoLog(object, sizeof info, nullptr, info);
    log("GLES: %s: %s", failure, info);
    return false;
}

// Returns 0 on failure, a name GL never gives to a shader, so the caller can test the result
// directly.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    if (!holds(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog,
               "shader does not compile")) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint uploadPicture(const PixelBuffer& pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Any size (no mipmaps, clamped): pictures are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // RGBA rows are a multiple of four bytes long, so they meet GL's default unpack alignment
    // without padding at any width.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels.width, pixels.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.rgba.data());
    return name;
}

}  // namespace

GlesRenderer::GlesRenderer() {
    stream_.reserve(kStreamReserve);
}

bool GlesRenderer::contextCreated() {
    // Cleared before anything can fail: after an early return draw() does nothing and
    // createTexture() hands out handles without touching GL.
    ready_ = false;
    // The old names are forgotten, not deleted. They belonged to the lost context, and the same
    // numbers may name other objects in the new one. The handles stay in the table, so
    // destroyTexture() still accepts them.
    for (auto& [handle, name] : textures_)
        name = 0;
    program_ = vertexBuffer_ = whiteTexture_ = 0;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        log("GLES: no context is current on this thread; nothing is drawn");
        return false;
    }
    if (!buildProgram())
        return false;
    glGenBuffers(1, &vertexBuffer_);
    const PixelBuffer white{1, 1, {255, 255, 255, 255}};
    whiteTexture_ = uploadPicture(white);
    // One check covers the program, the buffer and the texture made above, because GL keeps an
    // error until it is asked for.
    ready_ = glGetError() == GL_NO_ERROR;
    if (!ready_)
        log("GLES: the context refuses the renderer's objects");
    else
        log("GLES: drawing with %s", version);
    return ready_;
}

bool GlesRenderer::buildProgram() {
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) {
        // Deleting shader 0 is silently ignored, so this frees whichever of the two did compile.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion and goes away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!holds(program_, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
               "shader program does not link")) {
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    // Locations are known only after linking and belong to this program, so they are looked up
    // again for each context.
    positionAttrib_ = glGetAttribLocation(program_, "a_position");
    colorAttrib_ = glGetAttribLocation(program_, "a_color");
    uvAttrib_ = glGetAttribLocation(program_, "a_uv");
    mapUniform_ = glGetUniformLocation(program_, "u_map");
    glUseProgram(program_);
    // Ties the sampler to texture unit 0, the one draw() activates. The value stays with the
    // program, so setting it once is enough, but the program has to be in use at that moment.
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    return true;
}

TextureHandle GlesRenderer::createTexture(const PixelBuffer& pixels) {
    if (!pixels.isConsistent()) {
        log("createTexture: bad pixel buffer %dx%d", pixels.width, pixels.height);
        return 0;
    }
    // The numbering does not restart with a new context, so a fresh handle cannot be mistaken for
    // one from before the loss. Without a ready renderer the handle is stored with name 0 and
    // later draws with the white texture.
    const TextureHandle handle = nextHandle_++;
    textures_[handle] = ready_ ? uploadPicture(pixels) : 0;
    return handle;
}

void GlesRenderer::destroyTexture(TextureHandle handle) {
    const auto it = textures_.find(handle);
    if (it == textures_.end())
        return;
    if (it->second)
        glDeleteTextures(1, &it->second);
    textures_.erase(it);
}

std::size_t GlesRenderer::uploadedCount() const {
    std::size_t n = 0;
    for (const auto& [handle, name] : textures_)
        n += name != 0;
    return n;
}

void GlesRenderer::useBlend(BlendMode mode) {
    // Straight alpha, as the SDL backend blends: the colour weighted by the
    // source alpha; the additive mode leaves the destination's alpha alone.
    switch (mode) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            return;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage adds up: a source alpha of 0.5 over an
            // opaque destination gives 0.5 + 1 * 0.5 = 1, where the colour factors would give
            // 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            return;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            return;
    }
}

void GlesRenderer::draw(const RenderQueue& queue, const ShowAllViewport& viewport, int surfaceWidth,
                        int surfaceHeight) {
    if (!ready_ || surfaceWidth <= 0 || surfaceHeight <= 0)
        return;
    const auto w = static_cast<float>(surfaceWidth), h = static_cast<float>(surfaceHeight);
    glViewport(0, 0, surfaceWidth, surfaceHeight);
    // With no depth test, later batches cover earlier ones in queue order.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // glClear obeys the scissor box, which the previous frame left enabled, so it must be off for
    // the black clear to reach the bars.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    // The design area, rounded as the SDL backend clips it; GL counts rows
    // from the bottom.
    const int areaX = static_cast<int>(std::lround(viewport.offset.x));
    const int areaY = static_cast<int>(std::lround(viewport.offset.y));
    const int areaW = static_cast<int>(std::lround(viewport.design.width * viewport.scale));
    const int areaH = static_cast<int>(std::lround(viewport.design.height * viewport.scale));
    glEnable(GL_SCISSOR_TEST);
    // A 480 x 320 design on a 1080 x 1920 surface has scale 2.25, offset 600 and height 720, so
    // the box starts at row 1920 - 600 - 720 = 600. It also cuts off quads that reach past the
    // design area.
    glScissor(areaX, surfaceHeight - areaY - areaH, areaW, areaH);
    // Where the queue's opaque quads cover the area, only the bars need clearing.
    if (!queue.coversArea()) {
        const Color4B clear = queue.clearColor();
        glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Non-indexed triangles in one streamed buffer: no index type limits, and
    // every batch is one glDrawArrays over its own range.
    const std::vector<Vertex>& vertices = queue.vertices();
    // Clearing keeps the capacity for the next frame. Entry i of the stream is the vertex named by
    // index i, so index ranges of the batches serve as vertex ranges.
    stream_.clear();
    for (const int index : queue.indices())
        stream_.push_back(vertices[static_cast<std::size_t>(index)]);
    if (stream_.empty())
        return;

    glUseProgram(program_);
    // Design point to clip space through the show-all mapping: the same pixel
    // positions as designToWindow, with y counted upwards.
    const float sx = 2 * viewport.scale / w, sy = 2 * viewport.scale / h;
    const float bottom = h - viewport.offset.y - viewport.design.height * viewport.scale;
    // For a 480 x 320 design on 1920 x 1080, scale is 3.375 and offset.x 150. Then x = 0 maps to
    // 300 / 1920 - 1 = -0.84375 and x = 480 to +0.84375, while y = 0 and y = 320 map to -1 and +1.
    glUniform4f(mapUniform_, sx, sy, 2 * viewport.offset.x / w - 1, 2 * bottom / h - 1);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream_.size() * sizeof(Vertex)),
                 stream_.data(), GL_STREAM_DRAW);
    // GL takes an offset into the bound buffer in a pointer's clothes.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    // The attribute pointers below refer to the buffer bound when they are set, so the bind above
    // has to come first.
    glEnableVertexAttribArray(static_cast<GLuint>(positionAttrib_));
    glEnableVertexAttribArray(static_cast<GLuint>(colorAttrib_));
    glEnableVertexAttribArray(static_cast<GLuint>(uvAttrib_));
    glVertexAttribPointer(static_cast<GLuint>(positionAttrib_), 2, GL_FLOAT, GL_FALSE,
                          sizeof(Vertex), at(offsetof(Vertex, position)));
    // GL_TRUE scales the colour bytes from 0..255 to 0..1, as the shader's multiplication expects.
    glVertexAttribPointer(static_cast<GLuint>(colorAttrib_), 4, GL_UNSIGNED_BYTE, GL_TRUE,
                          sizeof(Vertex), at(offsetof(Vertex, color)));
    glVertexAttribPointer(static_cast<GLuint>(uvAttrib_), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          at(offsetof(Vertex, u)));
    glActiveTexture(GL_TEXTURE0);
    for (const DrawBatch& batch : queue.batches()) {
        const auto [from, end] = queue.visibleIndices(batch);
        if (from == end)
            continue;  // under a later opaque cover
        const auto it = textures_.find(batch.texture);
        // An unknown or not yet uploaded texture draws plain colour: visible, not fatal.
        const GLuint name = it != textures_.end() && it->second ? it->second : whiteTexture_;
        glBindTexture(GL_TEXTURE_2D, name);
        useBlend(batch.blend);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(from), static_cast<GLsizei>(end - from));
    }
}

bool GlesRenderer::readPixels(int width, int height, PixelBuffer& out) const {
    if (!ready_ || width <= 0 || height <= 0) {
        log("GLES: no frame to read back");
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    out.width = width;
    out.height = height;
    out.rgba.resize(row * static_cast<std::size_t>(height));
    // Each row is width * 4 bytes, so an alignment of 4 adds no padding and the buffer size
    // computed above is exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL's first row is the bottom one.
    for (int y = 0; y < height / 2; ++y) {
        // Row y trades places with row height - 1 - y. With a height of 5, rows 0 and 4 and rows 1
        // and 3 swap, and row 2 stays.
        std::uint8_t* a = &out.rgba[static_cast<std::size_t>(y) * row];
        std::uint8_t* b = &out.rgba[static_cast<std::size_t>(height - 1 - y) * row];
        std::swap_ranges(a, a + row, b);
    }
    // On a GL error out already has its new size, so the caller has to discard it, as
    // GlesBackend::render() does.
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
