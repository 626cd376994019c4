/*
 * Builds a complete scene as a tree of nodes and leaves the motion to repeating actions, so no
 * code here runs per frame. The scene number picks the palette, seeds the random placement and
 * sets the direction of the moons. An input layer on top holds a pointer back to the scene and
 * turns touches and tilt into calls that move the ship and the star node. A one-shot timer then
 * builds the scene with the next number and hands it to the director inside a fade, which carries
 * the chain on.
 */
#include "DemoScene.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "DemoArt.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/app/Transition.h"
#include "engine/base/Log.h"
#include "engine/draw/ClippingNode.h"
#include "engine/draw/DrawNode.h"
#include "engine/input/Touch.h"
#include "engine/label/Label.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/sprite/Sprite.h"

using namespace eng;

namespace host {

namespace {

// Also the width of the margin that addStars fills beyond the window. Both uses must keep the same
// value, or a full tilt would uncover a strip without stars.
constexpr float kStarLean = 40;   // design points the starfield shifts at full tilt (1 g)

// The finger steers the ship, tilting leans the stars, the back key leaves the game.
class DemoControls : public Layer {
public:
    static DemoControls* create(DemoScene* scene) {
        auto* c = makeAutoreleased<DemoControls>();
        c->scene_ = scene;
        c->setTouchEnabled(true);
        c->setBackKeyEnabled(true);
        c->setTiltEnabled(true);
        return c;
    }
    bool onTouchBegan(Touch* touch) override {
        scene_->steerShipTo(touch->location());
        return true;
    }
    void onTouchMoved(Touch* touch) override { scene_->steerShipTo(touch->location()); }
    void onBackKey() override { HostBridge::current().quitGame(); }
    void onTilt(float x, float y, float, int64_t) override { scene_->leanStars(x, y); }

private:
    DemoScene* scene_ = nullptr;   // the parent
};

// A small fixed sequence, so every run of a scene looks the same.
class Dice {
public:
    // Unsigned arithmetic wraps by definition, so large seeds and long runs are well defined.
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at
        // least 0 and stays below 1.
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    float between(float a, float b) { return a + (b - a) * next(); }

private:
    uint32_t state_;
};

struct Palette {
    Color4B top, bottom;
    Color3B nebula;
};
const Palette kPalettes[] = {
    {Color4B(14, 12, 48, 255), Color4B(2, 2, 12, 255), Color3B(120, 60, 200)},
    {Color4B(4, 26, 44, 255), Color4B(1, 4, 10, 255), Color3B(40, 140, 190)},
    {Color4B(40, 10, 30, 255), Color4B(6, 2, 8, 255), Color3B(200, 70, 90)},
};
// Indexed with % 3 like kPalettes, so both tables must keep three entries or the divisor must
// change with them.
const Color3B kFadeColours[] = {Color3B(0, 0, 0), Color3B(20, 10, 60), Color3B(60, 10, 10)};

// Corner points counter-clockwise from (radius, 0), without repeating the first at the end. With
// 48 segments they lie 7.5 degrees apart.
std::vector<Vec2> circle(float radius, int segments) {
    std::vector<Vec2> points;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        points.emplace_back(std::cos(a) * radius, std::sin(a) * radius);
    }
    return points;
}

// Slow at both ends, so a back-and-forth pair comes to rest at its turning points instead of
// bouncing off them.
FiniteAction* eased(IntervalAction* inner) { return EaseCurve::create(inner, easing::sineInOut); }

} // namespace

DemoScene* DemoScene::create(int index) {
    auto* s = makeAutoreleased<DemoScene>();
    // Must be set before build(), which reads it for the palette, the dice seeds, the orbit
    // direction and the subtitle. It must not be negative, since index_ % 3 would then fall
    // outside the palette table.
    s->index_ = index;
    s->setTraceName("demo");
    s->build();
    return s;
}

void DemoScene::build() {
    Size win = contentSize();
    const Palette& palette = kPalettes[index_ % 3];
    // The z-orders here and in the helpers form one stack: gradient -10, nebulae -9, stars -8,
    // halo 0, planet 1, moons 2, ship and beacon 3, radar 4, its rim 5, text 6, controls 10.
    addChild(GradientLayer::create(palette.top, palette.bottom), -10);

    for (int i = 0; i < 2; ++i) {
        Sprite* nebula = Sprite::createWithTexture(demoart::glow());
        nebula->setPosition(Vec2(win.width * (i ? 0.75f : 0.2f), win.height * (i ? 0.3f : 0.72f)));
        nebula->setScale(i ? 7.0f : 9.0f);
        nebula->setColor(palette.nebula);
        nebula->setOpacity(70);
        addChild(nebula, -9);
    }
    addStars(win);
    addPlanet(Vec2(win.width / 2, win.height * 0.55f));
    addRadar(Vec2(win.width - 170, 250), 110);

    ship_ = Sprite::createWithTexture(demoart::ship());
    ship_->setPosition(Vec2(170, 250));
    ship_->setScale(1.5f);
    // The two moves cancel out, so the bob repeats without drifting. Being relative, they add to
    // wherever the ship stands.
    ship_->runAction(RepeatForever::create(Sequence::create(
        {eased(MoveBy::create(1.5f, Vec2(0, 40))), eased(MoveBy::create(1.5f, Vec2(0, -40)))})));
    addChild(ship_, 3);

    Sprite* beacon = Sprite::createWithTexture(demoart::star());
    beacon->setPosition(Vec2(win.width - 40, win.height - 40));
    beacon->setColor(Color3B(255, 70, 70));
    beacon->setScale(1.5f);
    beacon->runAction(RepeatForever::create(Sequence::create({FadeOut::create(0.5f), FadeIn::create(0.5f)})));
    addChild(beacon, 3);

    addText(win);
    addChild(DemoControls::create(this), 10);
    scheduleOnce(&DemoScene::fadeToNext, kSecondsOnStage);
}

void DemoScene::addStars(Size win) {
    stars_ = Node::create();
    addChild(stars_, -8);
    Dice dice(static_cast<uint32_t>(index_) + 7);
    // A margin beyond the window, so leaning never shows an empty edge.
    for (int i = 0; i < 90; ++i) {
        Sprite* s = Sprite::createWithTexture(demoart::star());
        s->setPosition(Vec2(dice.between(-kStarLean, win.width + kStarLean), dice.between(-kStarLean, win.height + kStarLean)));
        float size = dice.next();
        // Squaring favours small stars: a roll of 0.5 gives a scale of 0.325, not the 0.45 halfway
        // between the limits 0.2 and 0.7.
        s->setScale(0.2f + 0.5f * size * size);
        s->setOpacity(static_cast<uint8_t>(120 + 135 * dice.next()));
        // Stars 0, 6, 12 and so on twinkle, 15 of the 90. Their own beat keeps them out of step,
        // and the fades replace the opacity rolled above.
        if (i % 6 == 0) {
            float beat = dice.between(0.6f, 1.6f);
            s->runAction(RepeatForever::create(Sequence::create({FadeTo::create(beat, 40), FadeTo::create(beat, 255)})));
        }
        stars_->addChild(s);
    }
}

void DemoScene::addPlanet(Vec2 centre) {
    Sprite* halo = Sprite::createWithTexture(demoart::glow());
    halo->setPosition(centre);
    // The 64-pixel glow at 5.2 spans about 333, against about 230 for the 128-pixel planet at 1.8,
    // so the haze shows around its edge.
    halo->setScale(5.2f);
    halo->setColor(Color3B(90, 160, 255));
    halo->setOpacity(60);
    addChild(halo, 0);

    Sprite* planet = Sprite::createWithTexture(demoart::planet());
    planet->setPosition(centre);
    planet->setScale(1.8f);
    addChild(planet, 1);

    Node* orbit = Node::create();
    orbit->setPosition(centre);
    orbit->setScaleY(0.55f);   // seen from a little above the orbit plane
    // One turn takes 9 seconds; odd scene numbers turn the other way.
    orbit->runAction(RepeatForever::create(RotateBy::create(9, index_ % 2 ? -360.0f : 360.0f)));
    addChild(orbit, 2);
    for (int i = 0; i < 3; ++i) {
        Sprite* moon = Sprite::createWithTexture(demoart::moon());
        // Radii 200, 245 and 290 at 30, 150 and 270 degrees, measured from the orbit node, which
        // sits on the planet's centre.
        float radius = 200.0f + 45 * i, angle = degToRad(120.0f * i + 30);
        moon->setPosition(Vec2(std::cos(angle), std::sin(angle)) * radius);
        // For the first moon the y scale is 0.7 / 0.55, about 1.27, which the parent's 0.55 brings
        // back to 0.7.
        moon->setScale(0.7f - 0.12f * i, (0.7f - 0.12f * i) / 0.55f);   // undo the orbit's squash
        float beat = 0.8f + 0.3f * i;
        moon->runAction(RepeatForever::create(
            Sequence::create({eased(TintTo::create(beat, Color3B(190, 200, 255))), eased(TintTo::create(beat, Color3B(255, 255, 255)))})));
        orbit->addChild(moon);
    }
}

void DemoScene::addRadar(Vec2 centre, float radius) {
    DrawNode* disc = DrawNode::create();
    disc->drawDot(Vec2(), radius, Color4F(1, 1, 1, 1));
    // The disc serves as the clip's shape. What is added to radar_ is placed relative to the
    // radar's centre and cut to that circle.
    radar_ = ClippingNode::create(disc);
    radar_->setPosition(centre);
    addChild(radar_, 4);

    // The grid is larger than the disc and drifts; the clip keeps its square corners hidden.
    Sprite* grid = Sprite::createWithTexture(demoart::grid());
    // The 128-pixel grid becomes about 307 wide, 153 to a side. After the 24-point drift some 129
    // remain on the trailing side, still more than the radius of 110 that build() passes. A larger
    // radius needs a larger scale.
    grid->setScale(2.4f);
    grid->runAction(RepeatForever::create(Sequence::create(
        {eased(MoveBy::create(2, Vec2(24, 16))), eased(MoveBy::create(2, Vec2(-24, -16)))})));
    radar_->addChild(grid);

    Node* sweep = Node::create();
    sweep->runAction(RepeatForever::create(RotateBy::create(2.5f, 360)));
    DrawNode* beam = DrawNode::create();
    // A wedge of about 18 degrees whose far edge lies outside the disc, so the clip gives it a
    // round end. The sweep turns clockwise, so the bright line drawn next leads and the wedge
    // trails it.
    beam->drawPolygon({Vec2(), Vec2(radius * 1.1f, 0), Vec2(radius * 1.05f, radius * 0.35f)}, Color4F(0.3f, 1, 0.6f, 0.35f), 0,
                      Color4F());
    beam->drawSegment(Vec2(), Vec2(radius * 1.1f, 0), 2, Color4F(0.5f, 1, 0.7f, 0.9f));
    sweep->addChild(beam);
    radar_->addChild(sweep);

    Dice dice(static_cast<uint32_t>(index_) + 101);
    for (int i = 0; i < 4; ++i) {
        DrawNode* blip = DrawNode::create();
        blip->drawDot(Vec2(), 5, Color4F(1, 0.9f, 0.3f, 1));
        // At most 0.7 of the radius on each axis puts the farthest corner at about 0.99 of it, so
        // a blip's centre stays inside the disc.
        blip->setPosition(Vec2(dice.between(-0.7f, 0.7f), dice.between(-0.7f, 0.7f)) * radius);
        blip->runAction(RepeatForever::create(Sequence::create({FadeTo::create(0.4f + 0.2f * i, 60), FadeTo::create(0.4f, 255)})));
        radar_->addChild(blip);
    }

    DrawNode* rim = DrawNode::create();
    rim->drawPolygon(circle(radius, 48), Color4F(0, 0, 0, 0), 3, Color4F(0.4f, 1, 0.7f, 0.9f));
    rim->setPosition(centre);
    // Added to the scene and not to radar_, since the clip would cut off the outer half of the
    // line.
    addChild(rim, 5);
}

void DemoScene::addText(Size win) {
    title_ = Label::create("VOIDMANTLE", "DejaVuSans-Bold", 64);
    title_->setPosition(Vec2(win.width / 2, win.height - 110));
    title_->setColor(Color3B(210, 230, 255));
    addChild(title_, 6);

    // Scenes count from 0 inside and from 1 on screen.
    Label* subtitle = Label::create("engine demo  \xC2\xB7  scene " + std::to_string(index_ + 1), "DejaVuSans", 26);
    subtitle->setPosition(Vec2(win.width / 2, win.height - 170));
    subtitle->setColor(Color3B(140, 160, 210));
    addChild(subtitle, 6);

    Label* hint = Label::create("click to steer  \xC2\xB7  arrows tilt  \xC2\xB7  Esc quits", "DejaVuSans", 24);
    hint->setPosition(Vec2(win.width / 2, 60));
    hint->setColor(Color3B(150, 150, 180));
    addChild(hint, 6);
}

void DemoScene::steerShipTo(Vec2 point) {
    Vec2 d = point - ship_->position();
    // Less than a point away there is no useful direction to turn to, and the ship keeps its
    // heading and its current actions.
    if (d.x * d.x + d.y * d.y < 1) return;
    // Rotation runs clockwise; the ship's nose points up at 0.
    ship_->setRotation(radToDeg(std::atan2(d.x, d.y)));
    // The idle bob moves the ship too; once steered it only goes where it is sent.
    ship_->stopAllActions();
    ship_->runAction(eased(MoveTo::create(0.6f, point)));
}

// Sets the position outright instead of adding to it, so level brings the stars back to the
// origin. A tilt of (0.5, 0) moves them to (-20, 0).
void DemoScene::leanStars(float tiltX, float tiltY) { stars_->setPosition(Vec2(-tiltX, -tiltY) * kStarLean); }

void DemoScene::onEnterTransitionFinished() {
    Scene::onEnterTransitionFinished();
    log("demo: scene %d on stage", index_);
}

void DemoScene::fadeToNext(float) {
    int next = index_ + 1;
    Color3B colour = kFadeColours[next % 3];
    // The next scene is fully built here, before the fade starts. If no transition comes back,
    // this scene simply stays.
    if (auto* fade = TransitionFade::create(kFadeSeconds, DemoScene::create(next), colour))
        Director::instance().replaceScene(fade);
}

} // namespace host
