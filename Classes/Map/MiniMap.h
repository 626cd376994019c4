#pragma once
// The radar in the top right corner of the battle screen: a scaled picture of the whole
// map with one small figure per battle object and a box showing the part of the map in
// the window. Units ask it for their figure when registered and hand the figure back
// when they go; the battle world moves the figures once per frame.

#include "engine/scene/Layer.h"

namespace eng {
class Scale9Sprite;
}

class GameObj;

class MiniMap : public eng::Layer {
public:
    static constexpr int kFigureZ = 100;
    static constexpr int kBoxZ = 500;

    // Autoreleased. The content size is the minimap's size; the box is placed for offset (0, 0).
    static MiniMap* create(eng::Size mapSize, eng::Size size);
    bool init(eng::Size mapSize, eng::Size size);

    // A new hidden figure for the object, chosen by its side, kind and class; null for an
    // object that has none (logged).
    eng::Node* getMiniFigure(GameObj* obj);
    void recycleFigure(eng::Node* figure);
    // The box to (point.x x scale x, point.y x scale y).
    void updateBoxPosition(eng::Vec2 point);
    // The box to fractions of the background's width and height.
    void setBoxPosition(float fx, float fy);
    void setBoxPositionX(float fx);
    void setBoxPositionY(float fy);
    // Figures follow their live units; a figure shows from the first update after it was made.
    void update(float dt) override;

    float getScaleXFactor() const { return scaleX_; }
    float getScaleYFactor() const { return scaleY_; }
    eng::Scale9Sprite* getBackground() const { return background_; }
    eng::Scale9Sprite* getBox() const { return box_; }

    // The figure's sprite-frame name for an object; null when it has none.
    static const char* figureFrameOf(const GameObj* obj);

protected:
    float scaleX_ = 1;
    float scaleY_ = 1;
    eng::Scale9Sprite* background_ = nullptr;   // figures and the box are its children
    eng::Scale9Sprite* box_ = nullptr;
};
