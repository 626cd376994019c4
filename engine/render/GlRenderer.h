#pragma once
// The OpenGL ES 2.0 renderer. It draws in the order nodes submit (the visit order),
// batching consecutive geometry that shares texture, blend and program into one draw
// call. Design points map onto the director's letterboxed viewport; the bars are black.
// Inside a render target, points are the target's own pixels.

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"

namespace eng {

struct GlFunctions;

class GlRenderer : public Renderer {
public:
    // Works on the GL context current on this thread (see GlContext), which must outlive
    // it. Null, with a log line, when the context lacks what the renderer needs.
    static std::unique_ptr<GlRenderer> create();
    ~GlRenderer() override;

    void beginFrame(Size framePixels, const Rect& viewport) override;
    void endFrame() override;
    bool inFrame() const { return inFrame_; }
    // What the design area is cleared to at the start of a frame; the bars stay black.
    void setClearColor(Color4F c) { clearColor_ = c; }
    Color4F clearColor() const { return clearColor_; }

    unsigned createTexture(const uint8_t* rgba, int w, int h) override;
    void deleteTexture(unsigned handle) override;
    void setTextureFilter(unsigned handle, bool linear) override;
    int maxTextureSize() const { return maxTextureSize_; }

    void drawQuads(const Quad* quads, size_t count, const Texture* tex, BlendFunc blend,
                   const ShaderProgram* program) override;
    void drawTriangles(const Vertex* v, size_t count, const Texture* tex, BlendFunc blend,
                       const ShaderProgram* program) override;
    void flush() override;
    // Waits until the GPU has done everything submitted (for timing).
    void finish();

    int stencilBits() const override;
    void setStencilState(const StencilState& s) override;
    void clearStencil() override;
    void setColorWriteMask(bool on) override;
    void setDepthWriteMask(bool on) override;

    void setScissor(const Rect& design) override;
    void disableScissor() override;

    void beginRenderTarget(RenderTexture* target, bool clear, Color4F clearColor) override;
    void endRenderTarget() override;
    size_t renderTargetDepth() const { return targets_.size(); }

    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h) override;

    RenderStats lastFrameStats() const override { return lastStats_; }
    RenderStats currentStats() const { return stats_; }   // so far in this frame

private:
    GlRenderer();
    bool init();

    // Where drawing goes: a framebuffer, its pixel size, the viewport inside it and the
    // design area mapped onto that viewport.
    struct View {
        unsigned framebuffer = 0;
        int surfaceW = 0, surfaceH = 0;
        int vpX = 0, vpY = 0, vpW = 0, vpH = 0;
        float designW = 1, designH = 1;
        int stencilBits = 0;
        bool discard = false;     // a target that could not be bound: drawing is dropped
    };
    struct SavedTarget {
        View view;
        bool scissorOn;
        Rect scissor;
        StencilState stencil;
    };
    struct TargetBuffers {
        unsigned framebuffer = 0, stencil = 0;
        int w = 0, h = 0;
        int stencilBits = 0;
    };
    struct Program {
        unsigned id = 0;
        int uProjection = -1, uTexture = -1, uThreshold = -1;
    };
    struct BatchKey {
        unsigned texture = 0;
        BlendFunc blend;
        ShaderProgram::Kind kind = ShaderProgram::Kind::TextureColor;
        float threshold = 0;
        bool operator==(const BatchKey& o) const {
            return texture == o.texture && blend == o.blend && kind == o.kind && threshold == o.threshold;
        }
    };

    bool keyFor(const Texture* tex, BlendFunc blend, const ShaderProgram* program, BatchKey& key) const;
    void reserve(const BatchKey& key, size_t vertices, size_t indices);
    void applyView();
    void applyScissor();
    void applyStencil();
    void resetState();
    bool compile(Program& p, const char* fragmentSource, const char* name);
    TargetBuffers* buffersFor(unsigned texture, int w, int h);
    void deleteBuffers(TargetBuffers& b);

    std::unique_ptr<GlFunctions> gl_;
    Program programs_[3];
    unsigned vertexBuffer_ = 0, indexBuffer_ = 0, white_ = 0;
    int maxTextureSize_ = 0;
    unsigned defaultFramebuffer_ = 0;
    int defaultStencilBits_ = 0;

    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    BatchKey batch_;

    View view_;
    std::vector<SavedTarget> targets_;
    std::map<unsigned, TargetBuffers> targetBuffers_;   // by texture handle
    std::set<unsigned> textures_;

    bool inFrame_ = false;
    Color4F clearColor_{0, 0, 0, 1};
    bool colorMask_ = true;
    RenderStats stats_, lastStats_;
};

} // namespace eng
