#pragma once
// A node holding a texture that can be drawn into: begin(), visit nodes, end(). It
// works inside a frame and outside one; targets nest. Inside, one design point is one
// pixel of the texture. Its sprite child shows the texture (flipped vertically, since
// the rows of a drawn image run bottom-up) over the node's content size.

#include <string>

#include "engine/render/ImageIo.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace eng {

class Renderer;
class Sprite;
class Texture;

class RenderTexture : public Node {
public:
    // width x height pixels, transparent; null (logged) when a side is not positive.
    static RenderTexture* create(int width, int height);
    RenderTexture();
    ~RenderTexture() override;

    // Drawing goes into the texture until end(). Through the director's renderer; without
    // one nothing happens.
    void begin();
    void beginWithClear(Color4F color);
    void end();
    void clear(Color4F color);             // begin with the colour, end
    // Visits `node` into the texture (its own transform; the parent's is not applied).
    // Call between begin and end.
    void visitInto(Node* node);

    Texture* texture() const { return texture_.get(); }
    Sprite* sprite() const { return sprite_; }
    int pixelWidth() const;
    int pixelHeight() const;

    // The pixels as seen through sprite(), top row first. False where there is no GPU.
    bool readPixels(Image& out);
    // A relative path goes into the writable dir. False (logged) on failure.
    bool saveToPng(const std::string& path);

private:
    bool init(int width, int height);
    void beginTarget(bool clear, Color4F color);

    Retained<Texture> texture_;
    Sprite* sprite_ = nullptr;     // a child
    Renderer* open_ = nullptr;     // the renderer begin() went to, until end()
    int depth_ = 0;                // begin() calls not yet ended
};

} // namespace eng
