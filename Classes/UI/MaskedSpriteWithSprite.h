#pragma once
// Bakes a picture through a mask's transparency into a new sprite of the mask's size:
// the picture shows where the mask is opaque and nothing shows elsewhere. The picture's
// bottom-left corner sits at (x, y) of the mask. Both sprites are changed (anchors,
// blending, the mask texture's sampling). Null, with an assertion line, for a missing
// sprite; the pixels need a renderer, without one the result is empty.

namespace eng {
class Sprite;
}

eng::Sprite* maskedSpriteWithSprite(eng::Sprite* picture, eng::Sprite* mask, float x, float y);
