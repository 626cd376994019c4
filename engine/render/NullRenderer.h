#pragma once
// A renderer that draws nothing and counts what it was asked to do, for headless
// runs and for tests that check the visit ran.

#include <cstdint>

#include "engine/render/Renderer.h"

namespace eng {

class NullRenderer : public Renderer {
public:
    void beginFrame(Size framePixels, const Rect& viewport) override;
    void endFrame() override;
    void drawNode(const Node& node, const Affine& world) override;
    // Geometry is only counted: quads and triangles per frame, no draw calls.
    void drawQuads(const Quad* quads, size_t count, const Texture* tex, BlendFunc blend,
                   const ShaderProgram* program) override;
    void drawTriangles(const Vertex* v, size_t count, const Texture* tex, BlendFunc blend,
                       const ShaderProgram* program) override;
    RenderStats lastFrameStats() const override { return lastStats_; }

    uint64_t framesBegun() const { return framesBegun_; }
    uint64_t framesEnded() const { return framesEnded_; }
    uint64_t drawCount() const { return draws_; }              // since the renderer was made
    uint64_t lastFrameDrawCount() const { return lastFrameDraws_; }
    bool inFrame() const { return inFrame_; }
    Size lastFrameSize() const { return frameSize_; }
    Rect lastViewport() const { return viewport_; }
    void reset();

private:
    uint64_t framesBegun_ = 0;
    uint64_t framesEnded_ = 0;
    uint64_t draws_ = 0;
    uint64_t frameDraws_ = 0;
    uint64_t lastFrameDraws_ = 0;
    bool inFrame_ = false;
    Size frameSize_;
    Rect viewport_;
    RenderStats stats_, lastStats_;
};

} // namespace eng
