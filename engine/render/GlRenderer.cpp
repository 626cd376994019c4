/*
 * Turns quads and triangles into few GL draw calls by gathering them in one batch in memory. Draws
 * append to the batch while program, texture, blend and threshold stay the same; flush() uploads
 * and draws it. GL reads its state only at that moment, so the setters for stencil, masks and
 * scissor flush first, and geometry is drawn under the state it was issued with. The current view
 * says where drawing lands: beginFrame() sets it, and render targets save and replace it on a
 * stack that has to be empty again by endFrame().
 */
#include "engine/render/GlRenderer.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

static_assert(sizeof(Vertex) == 20, "Vertex is uploaded as it is: 2 floats, 4 bytes, 2 floats");
static_assert(sizeof(Quad) == 4 * sizeof(Vertex), "a Quad is four vertices in a row");

// 16-bit indices: one batch holds at most this many vertices.
constexpr size_t kMaxBatchVertices = 65536;

// Shared by all three programs. The attribute names must match those bound in compile(), and the
// text starts right after the parenthesis because #version has to come before anything else.
const char* const kVertexShader = R"(#version 100
precision highp float;
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// High precision is optional in ES 2.0 fragment shaders, so medium is the fallback. The literal
// joins with the raw string that follows it.
#define ENG_FRAGMENT_HEADER \
    "#version 100\n"        \
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n"

const char* const kTextureColorShader = ENG_FRAGMENT_HEADER R"(
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

const char* const kColorShader = ENG_FRAGMENT_HEADER R"(
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// A pixel whose alpha equals the threshold is dropped too, so a threshold of 0 still drops fully
// transparent pixels. A discarded pixel leaves the stencil alone as well, which lets a texture's
// shape be written as a stencil.
const char* const kAlphaTestShader = ENG_FRAGMENT_HEADER R"(
uniform sampler2D u_texture;
uniform float u_threshold;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    if (c.a <= u_threshold) discard;
    gl_FragColor = c;
}
)";

#undef ENG_FRAGMENT_HEADER

GLenum toGlFactor(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    }
    // Reached only by a value outside the enum.
    return GL_ONE;
}

GLenum toGlFunc(StencilFunc f) {
    switch (f) {
    case StencilFunc::Never: return GL_NEVER;
    case StencilFunc::Less: return GL_LESS;
    case StencilFunc::LessEqual: return GL_LEQUAL;
    case StencilFunc::Greater: return GL_GREATER;
    case StencilFunc::GreaterEqual: return GL_GEQUAL;
    case StencilFunc::Equal: return GL_EQUAL;
    case StencilFunc::NotEqual: return GL_NOTEQUAL;
    case StencilFunc::Always: return GL_ALWAYS;
    }
    return GL_ALWAYS;
}

GLenum toGlOp(StencilOp op) {
    switch (op) {
    case StencilOp::Keep: return GL_KEEP;
    case StencilOp::Zero: return GL_ZERO;
    case StencilOp::Replace: return GL_REPLACE;
    case StencilOp::Increment: return GL_INCR;
    case StencilOp::IncrementWrap: return GL_INCR_WRAP;
    case StencilOp::Decrement: return GL_DECR;
    case StencilOp::DecrementWrap: return GL_DECR_WRAP;
    case StencilOp::Invert: return GL_INVERT;
    }
    return GL_KEEP;
}

// Rounds to nearest, halves away from zero: 2.5 gives 3 and -2.5 gives -3, where a plain cast
// would cut both towards zero.
int roundPx(float v) { return static_cast<int>(std::lround(v)); }

} // namespace

GlRenderer::GlRenderer() : gl_(new GlFunctions()) {}

// Needs a current context. When init() fails, the half-built renderer is destroyed here and its
// destructor frees whatever had been made.
std::unique_ptr<GlRenderer> GlRenderer::create() {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->init()) return nullptr;
    return r;
}

bool GlRenderer::init() {
    std::string missing;
    if (!gl_->load(&missing)) {
        log("GlRenderer: no GL ES 2.0 context is current (%s is missing)", missing.c_str());
        return false;
    }
    const GLubyte* version = gl_->GetString(GL_VERSION);
    if (!version || std::strncmp(reinterpret_cast<const char*>(version), "OpenGL ES", 9) != 0) {
        log("GlRenderer: the current context is not OpenGL ES (%s)",
            version ? reinterpret_cast<const char*>(version) : "no version");
        return false;
    }
    if (!compile(programs_[static_cast<int>(ShaderProgram::Kind::TextureColor)], kTextureColorShader,
                 "TextureColor") ||
        !compile(programs_[static_cast<int>(ShaderProgram::Kind::Color)], kColorShader, "Color") ||
        !compile(programs_[static_cast<int>(ShaderProgram::Kind::AlphaTest)], kAlphaTestShader, "AlphaTest"))
        return false;

    // Has to be known before the white texture is made below, since createTexture() refuses sizes
    // above this limit.
    GLint value = 0;
    gl_->GetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    maxTextureSize_ = value;
    value = 0;
    // The surface's framebuffer is not 0 on every platform, so it is asked for while it is still
    // bound.
    gl_->GetIntegerv(GL_FRAMEBUFFER_BINDING, &value);
    defaultFramebuffer_ = static_cast<unsigned>(value);
    value = 0;
    gl_->GetIntegerv(GL_STENCIL_BITS, &value);
    defaultStencilBits_ = value;
    GLint vp[4] = {0, 0, 0, 0};
    gl_->GetIntegerv(GL_VIEWPORT, vp);

    // Stands in when a draw has no texture: white times the vertex colour is the vertex colour, so
    // untextured quads can use the textured program.
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = createTexture(white, 1, 1);
    GLuint buffers[2] = {0, 0};
    gl_->GenBuffers(2, buffers);
    vertexBuffer_ = buffers[0];
    indexBuffer_ = buffers[1];
    // Slots 0, 1 and 2 are the ones compile() binds by name; they stay enabled for the renderer's
    // life.
    for (GLuint a = 0; a < 3; ++a) gl_->EnableVertexAttribArray(a);
    gl_->Enable(GL_BLEND);
    gl_->Disable(GL_DEPTH_TEST);
    gl_->Disable(GL_CULL_FACE);

    // Until the first frame, untargeted drawing maps points 1:1 onto the surface.
    view_.framebuffer = defaultFramebuffer_;
    view_.surfaceW = view_.vpW = vp[2];
    view_.surfaceH = view_.vpH = vp[3];
    // At least 1, because flush() and applyScissor() divide by the design size.
    view_.designW = static_cast<float>(vp[2] > 0 ? vp[2] : 1);
    view_.designH = static_cast<float>(vp[3] > 0 ? vp[3] : 1);
    view_.stencilBits = defaultStencilBits_;
    resetState();
    if (GLenum err = gl_->GetError()) {
        log("GlRenderer: GL error 0x%x while setting up", err);
        return false;
    }
    return true;
}

// Builds one program from the shared vertex shader and the given fragment source. On failure it
// logs the driver's message, frees what it made and leaves the id at 0, which the destructor
// skips.
bool GlRenderer::compile(Program& p, const char* fragmentSource, const char* name) {
    auto shader = [&](GLenum type, const char* src) -> GLuint {
        GLuint s = gl_->CreateShader(type);
        gl_->ShaderSource(s, 1, &src, nullptr);
        gl_->CompileShader(s);
        GLint ok = 0;
        gl_->GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char info[1024] = {};
            gl_->GetShaderInfoLog(s, sizeof info, nullptr, info);
            log("GlRenderer: the %s %s shader does not compile: %s", name,
                type == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
            gl_->DeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint vs = shader(GL_VERTEX_SHADER, kVertexShader);
    // Not tried when the vertex shader failed, so a zero here covers both failures and one test is
    // enough.
    GLuint fs = vs ? shader(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!fs) {
        if (vs) gl_->DeleteShader(vs);
        return false;
    }
    p.id = gl_->CreateProgram();
    gl_->AttachShader(p.id, vs);
    gl_->AttachShader(p.id, fs);
    // Binding takes effect only at the next link, so it must come before it. Fixed slots let one
    // vertex layout serve all the programs.
    gl_->BindAttribLocation(p.id, 0, "a_position");
    gl_->BindAttribLocation(p.id, 1, "a_color");
    gl_->BindAttribLocation(p.id, 2, "a_texCoord");
    gl_->LinkProgram(p.id);
    // A shader still attached to a program is only marked for deletion and goes away with the
    // program.
    gl_->DeleteShader(vs);
    gl_->DeleteShader(fs);
    GLint ok = 0;
    gl_->GetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        gl_->GetProgramInfoLog(p.id, sizeof info, nullptr, info);
        log("GlRenderer: the %s program does not link: %s", name, info);
        gl_->DeleteProgram(p.id);
        p.id = 0;
        return false;
    }
    // A uniform the program does not have gives -1, as u_threshold does outside the alpha test;
    // later code tests for that before setting one.
    p.uProjection = gl_->GetUniformLocation(p.id, "u_projection");
    p.uTexture = gl_->GetUniformLocation(p.id, "u_texture");
    p.uThreshold = gl_->GetUniformLocation(p.id, "u_threshold");
    // Uniform1i acts on the program in use, hence this call. The program remembers texture unit 0,
    // so flush() only has to bind a texture there.
    gl_->UseProgram(p.id);
    if (p.uTexture >= 0) gl_->Uniform1i(p.uTexture, 0);
    return true;
}

GlRenderer::~GlRenderer() {
    // Cleared only when it still points here, so a renderer installed since then stays in place.
    if (Director::instance().renderer() == this) Director::instance().setRenderer(nullptr);
    Texture::forgetRenderer(this);
    if (!gl_->DeleteTextures) return;   // never set up
    for (auto& entry : targetBuffers_) deleteBuffers(entry.second);
    for (unsigned t : textures_) {
        GLuint id = t;
        gl_->DeleteTextures(1, &id);
    }
    for (Program& p : programs_)
        if (p.id) gl_->DeleteProgram(p.id);
    GLuint buffers[2] = {vertexBuffer_, indexBuffer_};
    if (vertexBuffer_) gl_->DeleteBuffers(2, buffers);
}

// ---- frame ----

void GlRenderer::beginFrame(Size framePixels, const Rect& viewport) {
    ENG_ASSERT(!inFrame_, "GlRenderer: beginFrame inside a frame");
    if (!targets_.empty()) {
        ENG_ASSERT(false, "GlRenderer: beginFrame with a render target still open; closing it");
        while (!targets_.empty()) endRenderTarget();
    }
    // Sends out anything drawn since the last frame under the old view, before the view and the
    // counters are replaced.
    flush();
    inFrame_ = true;
    stats_ = RenderStats();

    View v;
    v.framebuffer = defaultFramebuffer_;
    v.surfaceW = roundPx(framePixels.width);
    v.surfaceH = roundPx(framePixels.height);
    v.vpX = roundPx(viewport.origin.x);
    v.vpY = roundPx(viewport.origin.y);
    v.vpW = roundPx(viewport.size.width);
    v.vpH = roundPx(viewport.size.height);
    // The design size falls back to the viewport's, where one point is one pixel, and then to 1,
    // so it is never zero or negative.
    Size design = Director::instance().winSize();
    v.designW = design.width > 0 ? design.width : viewport.size.width;
    v.designH = design.height > 0 ? design.height : viewport.size.height;
    if (v.designW <= 0) v.designW = 1;
    if (v.designH <= 0) v.designH = 1;
    v.stencilBits = defaultStencilBits_;
    view_ = v;

    gl_->BindFramebuffer(GL_FRAMEBUFFER, view_.framebuffer);
    // glClear obeys the scissor, the colour mask and the stencil write mask, so whatever the last
    // frame left in them must go before clearing.
    resetState();
    gl_->Viewport(0, 0, view_.surfaceW, view_.surfaceH);
    // The whole surface turns black first, including any bars around the viewport. With an 800
    // pixel surface and a centred 720 pixel viewport, 40 pixels on each side stay black.
    gl_->ClearColor(0, 0, 0, 1);
    gl_->ClearStencil(0);
    gl_->Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const Color4F& c = clearColor_;
    // The second clear is skipped when the game's colour is the same opaque black. It needs the
    // scissor because glClear ignores the viewport.
    if (c.r != 0 || c.g != 0 || c.b != 0 || c.a != 1) {
        gl_->Enable(GL_SCISSOR_TEST);
        gl_->Scissor(view_.vpX, view_.vpY, view_.vpW, view_.vpH);
        gl_->ClearColor(c.r, c.g, c.b, c.a);
        gl_->Clear(GL_COLOR_BUFFER_BIT);
        gl_->Disable(GL_SCISSOR_TEST);
    }
    applyView();
}

void GlRenderer::endFrame() {
    ENG_ASSERT(inFrame_, "GlRenderer: endFrame without beginFrame");
    if (!targets_.empty()) {
        ENG_ASSERT(false, "GlRenderer: endFrame with a render target still open; closing it");
        while (!targets_.empty()) endRenderTarget();
    }
    flush();
    inFrame_ = false;
    // Keeps the finished frame's counts, since beginFrame() starts stats_ again from zero.
    lastStats_ = stats_;
}

// Every frame starts from the same state, whatever a node left behind.
void GlRenderer::resetState() {
    // Writes to GL without flushing, so a caller must have flushed before; pending geometry would
    // otherwise be drawn under the reset state.
    stencil_ = StencilState();
    scissorOn_ = false;
    colorMask_ = true;
    gl_->ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_->DepthMask(GL_TRUE);
    applyScissor();
    applyStencil();
}

void GlRenderer::applyView() {
    gl_->BindFramebuffer(GL_FRAMEBUFFER, view_.framebuffer);
    gl_->Viewport(view_.vpX, view_.vpY, view_.vpW, view_.vpH);
}

// ---- textures ----

unsigned GlRenderer::createTexture(const uint8_t* rgba, int w, int h) {
    // A return of 0 means no texture, here and on the failures below.
    if (w <= 0 || h <= 0) return 0;
    if (w > maxTextureSize_ || h > maxTextureSize_) {
        log("GlRenderer: a %dx%d texture is larger than the GPU takes (%d)", w, h, maxTextureSize_);
        return 0;
    }
    GLuint id = 0;
    gl_->GenTextures(1, &id);
    if (!id) return 0;
    gl_->ActiveTexture(GL_TEXTURE0);
    gl_->BindTexture(GL_TEXTURE_2D, id);
    // GL's default minifying filter expects mipmaps, and without them the texture would count as
    // incomplete and sample as black.
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Sizes need not be powers of two, which ES 2.0 allows only with edge clamping.
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_->PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (rgba) {
        gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    } else {
        // Defined contents: a new render target starts transparent.
        std::vector<uint8_t> zeros(static_cast<size_t>(w) * h * 4, 0);
        gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
    }
    textures_.insert(id);
    return id;
}

void GlRenderer::deleteTexture(unsigned handle) {
    // An unknown or already deleted handle does nothing.
    if (!handle || !textures_.count(handle)) return;
    // The waiting batch refers to the texture by name and would be drawn after it is gone.
    if (!vertices_.empty() && batch_.texture == handle) flush();
    auto it = targetBuffers_.find(handle);
    if (it != targetBuffers_.end()) {
        // The target now open loses its framebuffer, so its view turns to discard: later draws are
        // dropped until endRenderTarget() restores the view below.
        if (view_.framebuffer == it->second.framebuffer && !view_.discard) {
            ENG_ASSERT(false, "GlRenderer: a render target's texture was deleted while it was open");
            view_.discard = true;
        }
        deleteBuffers(it->second);
        targetBuffers_.erase(it);
    }
    GLuint id = handle;
    gl_->DeleteTextures(1, &id);
    textures_.erase(handle);
}

void GlRenderer::setTextureFilter(unsigned handle, bool linear) {
    if (!handle || !textures_.count(handle)) return;
    // The filter belongs to the texture and is read at draw time, so quads already batched would
    // take on the new one.
    if (!vertices_.empty() && batch_.texture == handle) flush();
    gl_->ActiveTexture(GL_TEXTURE0);
    gl_->BindTexture(GL_TEXTURE_2D, handle);
    GLint f = linear ? GL_LINEAR : GL_NEAREST;
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

// ---- geometry and batching ----

bool GlRenderer::keyFor(const Texture* tex, BlendFunc blend, const ShaderProgram* program, BatchKey& key) const {
    // Returns false when there is nothing to show, and the caller then skips the draw.
    key.kind = program ? program->kind() : ShaderProgram::Kind::TextureColor;
    // Stays 0 for the other kinds, so that it cannot split batches which would otherwise match.
    key.threshold = key.kind == ShaderProgram::Kind::AlphaTest ? program->alphaThreshold() : 0.0f;
    key.blend = blend;
    if (key.kind == ShaderProgram::Kind::Color) {
        // The colour program samples nothing, so any texture passed is ignored and such draws
        // share a batch.
        key.texture = 0;
        return true;
    }
    if (!tex) {
        key.texture = white_;
        return true;
    }
    // A texture of another (or a gone) renderer has nothing to show here.
    if (!tex->handle() || tex->renderer() != this) return false;
    key.texture = tex->handle();
    return true;
}

void GlRenderer::reserve(const BatchKey& key, size_t vertices, size_t indices) {
    // Draws the waiting batch when the key differs or the new vertices would not fit. Indices run
    // from 0 to 65535, so 65532 vertices plus 4 still fit, while 8 more do not. A single request
    // must not exceed the limit itself, which is why both draw methods split their input.
    if (!vertices_.empty() && (!(key == batch_) || vertices_.size() + vertices > kMaxBatchVertices)) flush();
    batch_ = key;
    vertices_.reserve(vertices_.size() + vertices);
    indices_.reserve(indices_.size() + indices);
}

void GlRenderer::drawQuads(const Quad* quads, size_t count, const Texture* tex, BlendFunc blend,
                           const ShaderProgram* program) {
    if (!quads || count == 0 || view_.discard) return;
    BatchKey key;
    if (!keyFor(tex, blend, program, key)) return;
    // Counted after the key is accepted, so skipped draws do not show up in the statistics.
    stats_.quads += static_cast<unsigned>(count);
    // 16384 quads fit in one batch; 40000 quads go out as 16384, 16384 and 7232.
    const size_t perBatch = kMaxBatchVertices / 4;
    while (count > 0) {
        size_t n = count < perBatch ? count : perBatch;
        reserve(key, n * 4, n * 6);
        for (size_t i = 0; i < n; ++i) {
            // Read after reserve(), which may have emptied the batch. It is at most 65532, so base
            // + 3 still fits in 16 bits.
            auto base = static_cast<uint16_t>(vertices_.size());
            const Quad& q = quads[i];
            vertices_.push_back(q.bl);
            vertices_.push_back(q.br);
            vertices_.push_back(q.tl);
            vertices_.push_back(q.tr);
            // Two triangles sharing the edge from br to tl, both wound the same way. With base 8
            // the indices are 8, 9, 10 and 9, 11, 10.
            const uint16_t idx[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                     static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 3),
                                     static_cast<uint16_t>(base + 2)};
            indices_.insert(indices_.end(), idx, idx + 6);
        }
        quads += n;
        count -= n;
    }
}

void GlRenderer::drawTriangles(const Vertex* v, size_t count, const Texture* tex, BlendFunc blend,
                               const ShaderProgram* program) {
    ENG_ASSERT(count % 3 == 0, "GlRenderer::drawTriangles: the vertex count is not a multiple of 3");
    // One or two leftover vertices are dropped: 7 become 6.
    count -= count % 3;
    if (!v || count == 0 || view_.discard) return;
    BatchKey key;
    if (!keyFor(tex, blend, program, key)) return;
    stats_.triangles += static_cast<unsigned>(count / 3);
    // Rounded down to 65535, a multiple of 3, so splitting a long list never cuts a triangle.
    const size_t perBatch = kMaxBatchVertices / 3 * 3;
    while (count > 0) {
        size_t n = count < perBatch ? count : perBatch;
        reserve(key, n, n);
        for (size_t i = 0; i < n; ++i) {
            // Pushed before the vertex, so the index equals the slot that vertex is about to take.
            // Plain counting indices let triangles share the indexed path with quads.
            indices_.push_back(static_cast<uint16_t>(vertices_.size()));
            vertices_.push_back(v[i]);
        }
        v += n;
        count -= n;
    }
}

void GlRenderer::flush() {
    // An empty batch costs no GL call and no count, so state setters can flush freely.
    if (vertices_.empty()) return;
    if (view_.discard) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    const Program& p = programs_[static_cast<int>(batch_.kind)];
    gl_->UseProgram(p.id);
    // Maps design points to clip space, -1 to 1. At a design width of 720 the scale is 2/720, so x
    // = 0 gives -1, 360 gives 0 and 720 gives 1.
    gl_->Uniform4f(p.uProjection, 2.0f / view_.designW, 2.0f / view_.designH, -1.0f, -1.0f);
    if (p.uThreshold >= 0) gl_->Uniform1f(p.uThreshold, batch_.threshold);
    gl_->ActiveTexture(GL_TEXTURE0);
    // Colour batches carry texture 0; the white texture is bound for them, though their shader
    // does not read it.
    gl_->BindTexture(GL_TEXTURE_2D, batch_.texture ? batch_.texture : white_);
    // Drawing alpha 0.5 over alpha 1 gives 0.5 + 1 * 0.5 = 1. With the colour factors used for
    // alpha too it would be 0.5 * 0.5 + 0.5 = 0.75, and the surface would turn see-through.
    if (batch_.blend == BlendFunc::normal()) {
        // Alpha accumulates as coverage, so what is drawn over an opaque clear stays opaque.
        gl_->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        gl_->BlendFunc(toGlFactor(batch_.blend.src), toGlFactor(batch_.blend.dst));
    }
    gl_->BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Gives the buffer new storage for each batch, so the driver need not wait for an earlier draw
    // that still reads the old contents.
    gl_->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                    GL_STREAM_DRAW);
    gl_->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl_->BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)),
                    indices_.data(), GL_STREAM_DRAW);
    const GLsizei stride = sizeof(Vertex);
    // While a vertex buffer is bound, the last argument is a byte offset into it and not an
    // address.
    gl_->VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, pos)));
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    gl_->VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    gl_->VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    // Null means the start of the bound index buffer.
    gl_->DrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    // Clearing keeps the capacity, so later batches reuse the memory.
    vertices_.clear();
    indices_.clear();
}

void GlRenderer::finish() {
    flush();
    // Blocks until the GPU has carried out all that was submitted.
    gl_->Finish();
}

// ---- stencil, masks, scissor ----

int GlRenderer::stencilBits() const { return view_.discard ? 0 : view_.stencilBits; }

// Copies the whole stored state to GL without flushing; callers flush before they change it.
void GlRenderer::applyStencil() {
    const StencilState& s = stencil_;
    if (s.enabled) gl_->Enable(GL_STENCIL_TEST);
    else gl_->Disable(GL_STENCIL_TEST);
    gl_->StencilMask(s.writeMask);
    gl_->StencilFunc(toGlFunc(s.func), s.ref, s.valueMask);
    gl_->StencilOp(toGlOp(s.fail), toGlOp(s.depthFail), toGlOp(s.pass));
}

void GlRenderer::setStencilState(const StencilState& s) {
    flush();
    stencil_ = s;
    applyStencil();
}

void GlRenderer::clearStencil() {
    flush();
    gl_->ClearStencil(stencil_.clearValue);
    // This clear obeys the stencil write mask and the scissor, so only the writable bits inside
    // the scissor get the clear value.
    gl_->Clear(GL_STENCIL_BUFFER_BIT);
}

void GlRenderer::setColorWriteMask(bool on) {
    flush();
    // Remembered so that beginRenderTarget() can put the mask back after its own clear.
    colorMask_ = on;
    GLboolean b = on ? GL_TRUE : GL_FALSE;
    gl_->ColorMask(b, b, b, b);
}

void GlRenderer::setDepthWriteMask(bool on) {
    flush();
    gl_->DepthMask(on ? GL_TRUE : GL_FALSE);
}

void GlRenderer::applyScissor() {
    if (!scissorOn_) {
        gl_->Disable(GL_SCISSOR_TEST);
        return;
    }
    // Surface pixels per design point: a 1080 pixel viewport over a 720 point design gives 1.5, so
    // x from 100 to 200 becomes 150 to 300, plus the viewport's offset.
    const float sx = static_cast<float>(view_.vpW) / view_.designW;
    const float sy = static_cast<float>(view_.vpH) / view_.designH;
    // The edges are rounded, not the width, so two rectangles that share an edge meet without a
    // gap or an overlap.
    int x0 = roundPx(view_.vpX + scissor_.minX() * sx), x1 = roundPx(view_.vpX + scissor_.maxX() * sx);
    int y0 = roundPx(view_.vpY + scissor_.minY() * sy), y1 = roundPx(view_.vpY + scissor_.maxY() * sy);
    gl_->Enable(GL_SCISSOR_TEST);
    // GL rejects a negative size; zero instead clips everything away, as an empty rectangle
    // should.
    gl_->Scissor(x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0);
}

void GlRenderer::setScissor(const Rect& design) {
    flush();
    Renderer::setScissor(design);
    applyScissor();
}

void GlRenderer::disableScissor() {
    flush();
    Renderer::disableScissor();
    applyScissor();
}

// ---- render targets ----

GlRenderer::TargetBuffers* GlRenderer::buffersFor(unsigned texture, int w, int h) {
    // Buffers are made the first time a texture is drawn into and kept until deleteTexture() or
    // the renderer's end.
    auto it = targetBuffers_.find(texture);
    if (it != targetBuffers_.end()) return &it->second;
    TargetBuffers b;
    b.w = w;
    b.h = h;
    GLuint fb = 0, rb = 0;
    gl_->GenFramebuffers(1, &fb);
    gl_->BindFramebuffer(GL_FRAMEBUFFER, fb);
    gl_->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // A stencil of its own, so clipping works inside the target too.
    gl_->GenRenderbuffers(1, &rb);
    gl_->BindRenderbuffer(GL_RENDERBUFFER, rb);
    gl_->RenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, w, h);
    gl_->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
    b.stencilBits = 8;
    // When the driver refuses this stencil, the target is tried again without one. It can still be
    // drawn into, and stencilBits() then reports 0 for it.
    if (gl_->CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        gl_->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        gl_->DeleteRenderbuffers(1, &rb);
        rb = 0;
        b.stencilBits = 0;
    }
    GLenum status = gl_->CheckFramebufferStatus(GL_FRAMEBUFFER);
    // Building the target bound its own framebuffer; binding the view's again leaves later drawing
    // where it was if the target fails.
    gl_->BindFramebuffer(GL_FRAMEBUFFER, view_.framebuffer);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("GlRenderer: a %dx%d render target is incomplete (status 0x%x)", w, h, status);
        gl_->DeleteFramebuffers(1, &fb);
        return nullptr;
    }
    b.framebuffer = fb;
    b.stencil = rb;
    // Stored only once complete, so a target that failed is built afresh at its next use.
    return &(targetBuffers_[texture] = b);
}

void GlRenderer::deleteBuffers(TargetBuffers& b) {
    GLuint fb = b.framebuffer, rb = b.stencil;
    if (fb) gl_->DeleteFramebuffers(1, &fb);
    if (rb) gl_->DeleteRenderbuffers(1, &rb);
    // Zeroed names make a second call do nothing.
    b.framebuffer = b.stencil = 0;
}

void GlRenderer::beginRenderTarget(RenderTexture* target, bool clear, Color4F clearColor) {
    flush();
    // Pushed even when the target turns out unusable, so each begin still pairs with one end, and
    // targets can nest.
    targets_.push_back(SavedTarget{view_, scissorOn_, scissor_, stencil_});

    View v;
    Texture* tex = target ? target->texture() : nullptr;
    TargetBuffers* b = nullptr;
    if (!tex || !tex->handle() || tex->renderer() != this)
        log("GlRenderer: the render target has no texture of this renderer; what is drawn into it is dropped");
    else
        b = buffersFor(tex->handle(), tex->pixelWidth(), tex->pixelHeight());
    if (b) {
        v.framebuffer = b->framebuffer;
        v.surfaceW = v.vpW = b->w;
        v.surfaceH = v.vpH = b->h;
        // Inside a target one design point is one pixel of its texture, whatever the scale of the
        // frame around it.
        v.designW = static_cast<float>(b->w);
        v.designH = static_cast<float>(b->h);
        v.stencilBits = b->stencilBits;
    } else {
        v.discard = true;
    }
    view_ = v;
    // The outer scissor and stencil do not carry over into the target; endRenderTarget() brings
    // them back.
    scissorOn_ = false;
    stencil_ = StencilState();
    if (view_.discard) return;
    applyView();
    applyScissor();
    applyStencil();
    if (clear) {
        // The clear obeys the colour mask, so the mask is opened for it and then set back to what
        // the caller had.
        gl_->ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl_->ClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        gl_->ClearStencil(0);
        gl_->Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        GLboolean m = colorMask_ ? GL_TRUE : GL_FALSE;
        gl_->ColorMask(m, m, m, m);
    }
}

void GlRenderer::endRenderTarget() {
    if (targets_.empty()) {
        ENG_ASSERT(false, "GlRenderer: endRenderTarget without a target");
        return;
    }
    // Must come before the view is restored, or the target's last geometry would land in the
    // surface outside it.
    flush();
    SavedTarget s = targets_.back();
    targets_.pop_back();
    view_ = s.view;
    scissorOn_ = s.scissorOn;
    scissor_ = s.scissor;
    stencil_ = s.stencil;
    applyView();
    // Comes after the view is restored, because the scissor is scaled by the view's viewport and
    // design size.
    applyScissor();
    applyStencil();
}

bool GlRenderer::readPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    flush();
    // Reads the view now in use, so inside an open target it reads that target. On failure the
    // outputs are left untouched.
    if (view_.discard || view_.surfaceW <= 0 || view_.surfaceH <= 0) return false;
    w = view_.surfaceW;
    h = view_.surfaceH;
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(h));
    gl_->PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_->ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    // GL hands rows out from the bottom up, and the result starts at the top: with h = 3, output
    // row 0 is read row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + row * static_cast<size_t>(y), bottomUp.data() + row * static_cast<size_t>(h - 1 - y),
                    row);
    return true;
}

} // namespace eng
