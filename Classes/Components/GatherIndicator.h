#pragma once
// The load meter drawn on a collector's body: the background picture masked by the
// world's mask sprite up to the load, through a render texture.

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/scene/Node.h"

namespace eng {
class RenderTexture;
class Sprite;
} // namespace eng

class FighterType;
struct FighterLevel;

class GatherIndicator : public eng::Node {
public:
    GatherIndicator();
    ~GatherIndicator() override;
    static GatherIndicator* create(FighterType* type, FighterLevel* level, int enemyLook);   // autoreleased
    bool init(FighterType* type, FighterLevel* level, int enemyLook);
    // 0..100, the collector's load.
    void setProgress(float percent);

    const eng::Rect& getMeterRect() const { return meterRect_; }
    eng::RenderTexture* getRenderTexture() const { return renderTexture_.get(); }
    eng::Sprite* getBackground() const { return background_; }

protected:
    eng::Rect meterRect_;                           // bottom-left origin after init
    eng::Retained<eng::RenderTexture> renderTexture_;
    eng::Retained<eng::Sprite> maskSource_;
    eng::Sprite* background_ = nullptr;             // a child
};
