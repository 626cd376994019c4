#pragma once
// The game's logo as the title and the loading scene show it: the planet, two wings, the
// numeral and the product and galaxy names in the language loaded, held by an empty
// sprite so that the group moves and scales as one. Still; the title adds the motion.

namespace eng {
class Sprite;
}

struct TitleLogo {
    static constexpr float kRelativeY = 0.715f;   // the group's place: (w / 2, h x this)
    static constexpr int kZOrder = 99;

    eng::Sprite* group = nullptr;
    eng::Sprite* planet = nullptr;
    eng::Sprite* leftWing = nullptr;
    eng::Sprite* rightWing = nullptr;
    eng::Sprite* numeral = nullptr;
    eng::Sprite* productLogo = nullptr;
    eng::Sprite* galaxyLogo = nullptr;

    // The group at its place in the window, not added anywhere (autoreleased).
    static TitleLogo create();

    // The pictures that change with the language: code 1 is Chinese, any other English.
    static const char* productLogoFile(int lanCode);
    static const char* galaxyLogoFile(int lanCode);
};
