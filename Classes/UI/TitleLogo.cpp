/*
 * Assembles the logo from separate sprites under one empty parent and returns plain pointers to
 * them in a struct. The children are placed relative to the parent's origin, and their z-orders 1
 * to 6 stack them from the planet up to the galaxy name. The language is read once, in create(),
 * so a later change of language does not alter a logo already built.
 */
#include "UI/TitleLogo.h"

#include "Language/Language.h"
#include "engine/app/Director.h"
#include "engine/sprite/Sprite.h"

namespace {

constexpr const char* kPlanet = "img/planet_blue.png";
constexpr const char* kWing = "img/logo_wing.png";
constexpr const char* kNumeral = "img/logo_II.png";
constexpr float kWingY = -45, kNumeralY = 22, kProductY = -60, kGalaxyY = -109;
constexpr float kGalaxyScale = 0.9f;

} // namespace

const char* TitleLogo::productLogoFile(int lanCode) {
    return lanCode == kLangZh ? "img/logo_voidmantle_cn.png" : "img/logo_voidmantle_en.png";
}

const char* TitleLogo::galaxyLogoFile(int lanCode) {
    return lanCode == kLangZh ? "img/logo_galaxy_cn.png" : "img/logo_galaxy_en.png";
}

TitleLogo TitleLogo::create() {
    const eng::Size win = eng::Director::instance().winSize();
    const int lan = gLanguage.getLanCode();
    TitleLogo logo;
    logo.group = eng::Sprite::create();
    // In a 640 x 960 window the group stands at (320, 686.4).
    logo.group->setPosition(win.width * 0.5f, win.height * kRelativeY);

    logo.planet = eng::Sprite::create(kPlanet);
    logo.planet->setPosition(0, 0);
    logo.group->addChild(logo.planet, 1);

    // The wings meet in the middle, each turning about its inner lower corner.
    logo.leftWing = eng::Sprite::create(kWing);
    // An anchor x of 1 puts the wing's right edge on the group's middle line; the mirrored wing
    // uses 0, its left edge, so both turn about the same point (0, -45).
    logo.leftWing->setAnchorPoint(eng::Vec2(1, 0.1f));
    logo.leftWing->setPosition(0, kWingY);
    logo.group->addChild(logo.leftWing, 2);
    logo.rightWing = eng::Sprite::create(kWing);
    logo.rightWing->setFlipX(true);
    logo.rightWing->setAnchorPoint(eng::Vec2(0, 0.1f));
    // Taken from the left wing so that the two stay level.
    logo.rightWing->setPosition(0, logo.leftWing->position().y);
    logo.group->addChild(logo.rightWing, 3);

    logo.numeral = eng::Sprite::create(kNumeral);
    logo.numeral->setPosition(0, kNumeralY);
    logo.group->addChild(logo.numeral, 4);

    logo.productLogo = eng::Sprite::create(productLogoFile(lan));
    logo.productLogo->setPosition(0, kProductY);
    logo.group->addChild(logo.productLogo, 5);

    logo.galaxyLogo = eng::Sprite::create(galaxyLogoFile(lan));
    logo.galaxyLogo->setScale(kGalaxyScale);
    logo.galaxyLogo->setPosition(0, kGalaxyY);
    logo.group->addChild(logo.galaxyLogo, 6);
    return logo;
}
