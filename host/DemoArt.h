#pragma once
// The demo's pictures, painted in memory so the demo needs no package files: a soft
// star, a glow, a lit planet and moon, a ship and a radar grid. Each is made once and
// kept in the texture cache under a "demo/" name.

namespace eng {
class Texture;
}

namespace host::demoart {

eng::Texture* star();     // 16x16 white dot, soft edge
eng::Texture* glow();     // 64x64 white haze, for nebulae (tinted by the sprite)
eng::Texture* planet();   // 128x128 banded sphere lit from the top left
eng::Texture* moon();     // 48x48 cratered grey sphere
eng::Texture* ship();     // 40x48 arrowhead pointing up
eng::Texture* grid();     // 128x128 green lines on dark green

} // namespace host::demoart
