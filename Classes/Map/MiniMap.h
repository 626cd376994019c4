#pragma once
// The radar in the top right corner of the battle screen: one small figure per battle
// object and a box showing the part of the map in the window. Units ask it for their
// figure when registered and hand the figure back when they go.

#include "engine/scene/Layer.h"

class GameObj;

class MiniMap : public eng::Layer {
public:
    static MiniMap* create(eng::Size mapSize, eng::Size size);   // autoreleased
    bool init(eng::Size mapSize, eng::Size size);

    // A new hidden figure for the object, added to the minimap.
    eng::Node* getMiniFigure(GameObj* obj);
    void recycleFigure(eng::Node* figure);
    void updateBoxPosition(eng::Vec2 point);
    // Figures follow their units (called by the battle world once per frame).
    void update(float dt) override;

    float getScaleXFactor() const { return scaleX_; }
    float getScaleYFactor() const { return scaleY_; }

protected:
    float scaleX_ = 1;
    float scaleY_ = 1;
    eng::Node* background_ = nullptr;   // figures are its children
};
