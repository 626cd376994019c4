/*
 * Stands in for a drawing renderer by keeping counters: beginFrame zeroes the frame's counts, the
 * draw calls add to them, and endFrame publishes them as the last frame's.
 */
#include "engine/render/NullRenderer.h"

#include "engine/base/Log.h"

namespace eng {

void NullRenderer::beginFrame(Size framePixels, const Rect& viewport) {
    ENG_ASSERT(!inFrame_, "NullRenderer: beginFrame inside a frame");
    inFrame_ = true;
    ++framesBegun_;
    frameDraws_ = 0;
    stats_ = RenderStats();
    frameSize_ = framePixels;
    viewport_ = viewport;
}

void NullRenderer::endFrame() {
    ENG_ASSERT(inFrame_, "NullRenderer: endFrame without beginFrame");
    inFrame_ = false;
    ++framesEnded_;
    lastFrameDraws_ = frameDraws_;
    lastStats_ = stats_;
}

void NullRenderer::drawNode(const Node&, const Affine&) {
    ENG_ASSERT(inFrame_, "NullRenderer: draw outside a frame");
    ++draws_;
    ++frameDraws_;
}

void NullRenderer::drawQuads(const Quad*, size_t count, const Texture*, BlendFunc, const ShaderProgram*) {
    stats_.quads += static_cast<unsigned>(count);
}

void NullRenderer::drawTriangles(const Vertex*, size_t count, const Texture*, BlendFunc, const ShaderProgram*) {
    // Three vertices make a triangle and leftovers are dropped: 7 vertices count as 2.
    stats_.triangles += static_cast<unsigned>(count / 3);
}

// Also clears the in-frame flag, so a new beginFrame is accepted afterwards.
void NullRenderer::reset() { *this = NullRenderer(); }

} // namespace eng
