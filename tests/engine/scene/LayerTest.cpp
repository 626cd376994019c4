/*
 * Feeds touches, back key presses and tilt readings straight into the dispatchers and checks which
 * layers hear them, and in what order. Every layer in a test writes to one shared journal, so the
 * order between layers shows as well. A bare node that has been entered by hand plays the stage:
 * adding a layer to it registers the layer for the inputs it has enabled, and removing it
 * unregisters them. The dispatchers are process-wide, so they are emptied before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Clock.h"
#include "engine/input/BackKeyDispatcher.h"
#include "engine/input/TiltDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"

namespace {

using eng::BackKeyDispatcher;
using eng::Layer;
using eng::Node;
using eng::Retained;
using eng::TiltDispatcher;
using eng::Touch;
using eng::TouchDispatcher;

using Journal = std::vector<std::string>;

// Writes each callback to the journal as "name:event". The journal is held by reference, so it
// must outlive the layer.
class PanelLayer : public Layer {
public:
    PanelLayer(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
    // The comma runs note first and then returns claims, so a touch that the layer declines is
    // still recorded.
    bool onTouchBegan(Touch*) override { return note("began"), claims; }
    void onTouchMoved(Touch*) override { note("moved"); }
    void onTouchEnded(Touch*) override { note("ended"); }
    void onTouchCancelled(Touch*) override { note("cancelled"); }
    void onBackKey() override { note("back"); }
    void onTilt(float, float, float, int64_t) override { note("tilt"); }
    bool claims = true;

private:
    void note(const char* what) { journal_.push_back(name_ + ":" + what); }
    std::string name_;
    Journal& journal_;
};

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearDispatchers();
        // A new node starts with a reference of its own and the Retained adds another, so the
        // first must be released or the node would never be freed.
        stage = new Node();
        stage->release();   // the Retained holds the only reference
        // No Director runs a scene here, so the node is entered by hand; children added from now
        // on are on stage at once.
        stage->onEnter();
    }
    void TearDown() override {
        // Leaving the stage comes before dropping the node, so layers still attached unregister
        // while they are alive.
        stage->onExit();
        stage.reset();
        clearDispatchers();
    }
    static void clearDispatchers() {
        TouchDispatcher::instance().removeAll();
        BackKeyDispatcher::instance().removeAll();
        TiltDispatcher::instance().removeAll();
    }
    Retained<PanelLayer> make(const std::string& name) {
        Retained<PanelLayer> l(new PanelLayer(name, journal));
        l->release();
        return l;
    }
    // One tap, one back press and one tilt reading.
    Journal poke() {
        // Clearing first makes the returned copy hold this round only. The inputs are sent in a
        // fixed order, so a layer that takes them all yields began, ended, back, tilt.
        journal.clear();
        TouchDispatcher::instance().handleBegan(1, {5, 5});
        TouchDispatcher::instance().handleEnded(1, {5, 5});
        BackKeyDispatcher::instance().handleBackKey();
        TiltDispatcher::instance().handleTilt(0, 0, -1);
        return journal;
    }
    Retained<Node> stage;
    Journal journal;
};

TEST_F(LayerTest, DefaultsTakeNoInput) {
    Retained<PanelLayer> l = make("L");
    EXPECT_TRUE(l->isAnchorIgnored());
    EXPECT_FALSE(l->isTouchEnabled());
    EXPECT_EQ(l->touchPriority(), 0);
    EXPECT_FALSE(l->swallowsTouches());
    stage->addChild(l.get());
    EXPECT_EQ(poke(), Journal{});
}

TEST_F(LayerTest, RegistersOnlyWhileOnStage) {
    Retained<PanelLayer> l = make("L");
    l->setTouchEnabled(true);
    l->setBackKeyEnabled(true);
    l->setTiltEnabled(true);
    // Setting the flags is not enough: until the layer is on stage, no dispatcher knows it.
    EXPECT_EQ(poke(), Journal{}) << "not on stage yet";
    EXPECT_FALSE(TouchDispatcher::instance().hasHandler(l.get()));

    stage->addChild(l.get());
    EXPECT_EQ(poke(), (Journal{"L:began", "L:ended", "L:back", "L:tilt"}));

    l->removeFromParent();
    EXPECT_EQ(poke(), Journal{}) << "off stage again";
    EXPECT_EQ(TouchDispatcher::instance().handlerCount(), 0u);
    EXPECT_EQ(BackKeyDispatcher::instance().handlerCount(), 0u);
    EXPECT_EQ(TiltDispatcher::instance().handlerCount(), 0u);
    EXPECT_TRUE(l->isTouchEnabled()) << "the flags survive leaving the stage";

    // The flags are not set again here; entering the stage registers the layer from the values it
    // kept.
    stage->addChild(l.get());
    EXPECT_EQ(poke(), (Journal{"L:began", "L:ended", "L:back", "L:tilt"}));
}

TEST_F(LayerTest, FlagsChangedOnStageTakeEffectAtOnce) {
    Retained<PanelLayer> l = make("L");
    stage->addChild(l.get());
    l->setTouchEnabled(true);
    l->setBackKeyEnabled(true);
    l->setTiltEnabled(true);
    EXPECT_EQ(poke(), (Journal{"L:began", "L:ended", "L:back", "L:tilt"}));
    l->setTouchEnabled(false);
    l->setBackKeyEnabled(false);
    l->setTiltEnabled(false);
    EXPECT_EQ(poke(), Journal{});
}

TEST_F(LayerTest, PriorityAndSwallowChangedOnStageReorderAtOnce) {
    Retained<PanelLayer> a = make("A"), b = make("B");
    for (PanelLayer* l : {a.get(), b.get()}) {
        l->setTouchEnabled(true);
        stage->addChild(l);
    }
    a->setSwallowsTouches(true);   // counts as registered again, so A is asked first now
    // A claims and swallows the touch, so B hears neither the beginning nor the end.
    EXPECT_EQ(poke(), (Journal{"A:began", "A:ended"}));
    // Lower numbers are asked first, so -1 puts B ahead of A at 0. As B now swallows too, A is not
    // asked at all.
    b->setTouchPriority(-1);
    b->setSwallowsTouches(true);
    // This touch bypasses poke, so the journal has to be cleared by hand.
    journal.clear();
    TouchDispatcher::instance().handleBegan(2, {0, 0});
    EXPECT_EQ(journal, (Journal{"B:began"}));
}

TEST_F(LayerTest, ChildrenAreAskedBeforeTheirParentAndTheNewestTakesTheBackKey) {
    Retained<PanelLayer> screen = make("screen"), popup = make("popup");
    for (PanelLayer* l : {screen.get(), popup.get()}) {
        l->setTouchEnabled(true);
        l->setBackKeyEnabled(true);
        // Declining lets the touch travel on to the next layer, which exposes the asking order. It
        // also means that nobody receives an end.
        l->claims = false;
    }
    // The popup is attached while the screen is still off stage, so a single addChild on the stage
    // brings both in. The back key then goes to the popup alone, and to the screen once the popup
    // has left.
    screen->addChild(popup.get());
    stage->addChild(screen.get());
    EXPECT_EQ(poke(), (Journal{"popup:began", "screen:began", "popup:back"}));
    popup->removeFromParent();
    EXPECT_EQ(poke(), (Journal{"screen:began", "screen:back"}));
}

TEST_F(LayerTest, LayerLeavingMidTouchGetsNoEnd) {
    Retained<PanelLayer> l = make("L");
    l->setTouchEnabled(true);
    stage->addChild(l.get());
    TouchDispatcher::instance().handleBegan(1, {0, 0});
    // Removal unregisters the layer although it had claimed touch 1. The end that follows reaches
    // nobody, and no cancel is sent either.
    l->removeFromParent();
    TouchDispatcher::instance().handleEnded(1, {0, 0});
    EXPECT_EQ(journal, (Journal{"L:began"}));
}

} // namespace
