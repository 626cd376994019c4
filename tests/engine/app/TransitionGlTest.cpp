// A fade on real pixels: its cover paints the screen in its colour over the scene it hides.

#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/app/Transition.h"
#include "engine/render/GlTestSupport.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"

using namespace eng;
using engtest::Rgba;

namespace {

class TransitionGlTest : public engtest::GlFixture {};

// Builds a scene whose one child is a layer of a single colour, so a pixel read back tells which
// scene is showing.
Scene* filled(Color4B colour) {
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(colour));
    return scene;
}

TEST_F(TransitionGlTest, TheFadeCoversTheScreenInItsColour) {
    Director& d = Director::instance();
    // Establishes that a scene without a cover comes back in its exact colour, so a later
    // difference is due to the fade.
    Image before = drawFrame(filled(Color4B(0, 0, 255, 255)));
    EXPECT_RGBA_NEAR(designPixel(before, 100, 100), (Rgba{0, 0, 255, 255}), 0);

    // Neither scene has any red in it, so the red channel measures the cover alone.
    auto* fade = TransitionFade::create(0.4f, filled(Color4B(0, 255, 0, 255)), Color3B(255, 0, 0));
    ASSERT_NE(fade, nullptr);
    d.replaceScene(fade);
    bool halfway = false;
    // The first pass only starts the fade. Its halfway step, 0.2 s or six frames later, falls on
    // the seventh pass, well inside the limit, which ends the loop if full opacity never comes.
    for (int frame = 0; frame < 12 && !halfway; ++frame) {
        d.mainLoop(1.0f / 30);
        Image img = readFrame();
        const Rgba centre = designPixel(img, 100, 100), corner = designPixel(img, 1, 198);
        const int cover = fade->coverOpacity();
        SCOPED_TRACE("cover opacity " + std::to_string(cover));
        EXPECT_RGBA_NEAR(corner, centre, 0) << "the cover reaches the edges";
        if (cover == 255) {
            EXPECT_RGBA_NEAR(centre, (Rgba{255, 0, 0, 255}), 0);
            halfway = true;
        } else if (cover > 0) {
            // A partly opaque red over a scene without red has to land strictly between the two
            // ends.
            EXPECT_GT(centre.r, 0) << "part cover, part scene";
            EXPECT_LT(centre.r, 255);
        }
    }
    EXPECT_TRUE(halfway) << "the cover reached full opacity";
}

} // namespace
