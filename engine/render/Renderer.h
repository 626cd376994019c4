#pragma once
// What the director draws through. One frame is beginFrame, the visit of the scene
// (nodes call the renderer from draw()), endFrame. Headless logic runs use the null
// one; real pixels come from the GL renderer (a window or an offscreen context).
// Every drawing call has a do-nothing default, so the null renderer stays small.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class Node;
class RenderTexture;
class ShaderProgram;
class Texture;

class Renderer {
public:
    virtual ~Renderer() = default;

    // framePixels: the whole surface; viewport: the letterboxed area showing the design
    // resolution, in pixels from the bottom-left corner.
    virtual void beginFrame(Size framePixels, const Rect& viewport) = 0;
    virtual void endFrame() = 0;

    // A node with nothing of its own to draw reports itself here (with its world
    // transform in design points): a debug renderer may outline it, the null one counts it.
    virtual void drawNode(const Node&, const Affine&) {}

    // Textures: RGBA8888 rows from the top, tightly packed, straight alpha; null pixels
    // make a transparent texture (render targets). The handle is 0 where there is no GPU.
    // Linear sampling until setTextureFilter says otherwise.
    virtual unsigned createTexture(const uint8_t* /*rgba*/, int /*w*/, int /*h*/) { return 0; }
    virtual void deleteTexture(unsigned /*handle*/) {}
    virtual void setTextureFilter(unsigned /*handle*/, bool /*linear*/) {}

    // Geometry in world design points. Consecutive calls with the same texture, blend and
    // program are batched into one draw call. A null program is ShaderProgram::standard();
    // a null texture with a textured program samples white.
    virtual void drawQuads(const Quad* /*quads*/, size_t /*count*/, const Texture* /*tex*/, BlendFunc,
                           const ShaderProgram* /*program*/) {}
    // Triangles: count is the number of vertices, three per triangle.
    virtual void drawTriangles(const Vertex* /*v*/, size_t /*count*/, const Texture* /*tex*/, BlendFunc,
                               const ShaderProgram* /*program*/) {}
    virtual void flush() {}

    // Stencil: nodes save the state, set their own and restore it. clearStencil writes
    // the state's clearValue through its writeMask (and the scissor, when on).
    virtual int stencilBits() const { return 0; }
    virtual StencilState stencilState() const { return stencil_; }
    virtual void setStencilState(const StencilState& s) { stencil_ = s; }
    virtual void clearStencil() {}
    virtual void setColorWriteMask(bool /*on*/) {}
    virtual void setDepthWriteMask(bool /*on*/) {}

    // Scissor in design points, mapped through the view (in a render target: its pixels).
    virtual bool scissorEnabled() const { return scissorOn_; }
    virtual Rect scissorRect() const { return scissor_; }
    virtual void setScissor(const Rect& design) { scissorOn_ = true; scissor_ = design; }
    virtual void disableScissor() { scissorOn_ = false; }

    // Render targets nest and work outside a frame too; drawing in between goes into the
    // target's texture. Each target starts with the scissor off and the stencil state at
    // its defaults; ending it restores what was set before.
    virtual void beginRenderTarget(RenderTexture* /*target*/, bool /*clear*/, Color4F /*clearColor*/) {}
    virtual void endRenderTarget() {}

    // The pixels of the current target (the frame when none), top row first.
    virtual bool readPixels(std::vector<uint8_t>& /*rgba*/, int& /*w*/, int& /*h*/) { return false; }

    virtual RenderStats lastFrameStats() const { return {}; }

protected:
    StencilState stencil_;
    bool scissorOn_ = false;
    Rect scissor_;
};

} // namespace eng
