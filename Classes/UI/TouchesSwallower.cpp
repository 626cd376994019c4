/*
 * Claims touches by answering true from onTouchBegan for points in its content box, with
 * swallowing turned on in init().
 */
#include "UI/TouchesSwallower.h"

#include "engine/input/Touch.h"

TouchesSwallower* TouchesSwallower::create() {
    auto* layer = new TouchesSwallower();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool TouchesSwallower::init() {
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool TouchesSwallower::onTouchBegan(eng::Touch* touch) {
    // In the layer's own space the box starts at (0, 0), wherever the layer stands.
    eng::Vec2 local = convertToNodeSpace(touch->location());
    eng::Size s = contentSize();
    return eng::Rect(0, 0, s.width, s.height).contains(local);
}
