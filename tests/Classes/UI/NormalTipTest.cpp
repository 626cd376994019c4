/*
 * Drives a NormalTip box through simulated taps and back keys, and checks its layout, the answers
 * it sends, its sounds and how it leaves the scene. The fixture puts a Screen node in the scene as
 * the target of the callbacks; open() builds a box bound to them, and a test then taps a button's
 * centre and compares what was recorded. Two journals are in play: the Screen's holds answers,
 * while the inherited one holds touches that reached probes lying under the box. A closed box has
 * left the scene, so tests that look at it afterwards retain it first.
 */
#include <gtest/gtest.h>

#include "UI/NormalTip.h"
#include "UI/UtilEx.h"
#include "UiSceneFixture.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

using eng::Vec2;

// The screen that opens the boxes: it counts the answers it gets.
class Screen : public eng::Node {
public:
    void onOk() { journal.push_back("ok"); }
    void onCancel() { journal.push_back("cancel"); }
    std::vector<std::string> journal;
};

class NormalTipTest : public uitest::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // The new node belongs to the frame's pool until a parent holds it, so it has to join the
        // scene at once for this raw pointer to stay good.
        screen = eng::makeAutoreleased<Screen>();
        scene->addChild(screen);
    }

    // The cancel callback is optional: leaving it out selects the box without a cancel button. A
    // null result is reported with EXPECT_NE because gtest's ASSERT_ macros need a function that
    // returns void.
    NormalTip* open(bool withCancel, bool inPage = false, int tag = 7) {
        NormalTip* tip = withCancel ? NormalTip::initLayer("Leave the battle?", inPage, screen, &Screen::onOk,
                                                           &Screen::onCancel)
                                    : NormalTip::initLayer("Leave the battle?", inPage, screen, &Screen::onOk);
        EXPECT_NE(tip, nullptr);
        scene->addChild(tip, 999, tag);
        return tip;
    }

    // The centre of a button in window coordinates.
    static Vec2 centreOf(const eng::Node* item) {
        // Half the content size is a point in the item's own space; converting from there takes in
        // the position and anchor of the item and its parents, so it holds for boxes on the scene
        // and in a page alike.
        eng::Size s = item->contentSize();
        return item->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }

    Screen* screen = nullptr;
};

TEST_F(NormalTipTest, LaysOutTheWindowForEachKindOfBox) {
    // A cancel button makes the window 40 taller (380 to 420) and lifts OK from 60 to 135, 80
    // above cancel at 55. In a page y runs downwards from the page's origin, hence the negative
    // centre: the shade starts at -684 and is 734 high, and -684 + 367 = -317.
    const struct {
        bool withCancel, inPage;
        eng::Size window;
        Vec2 windowAt, okAt;
        float cancelY;   // 0: no cancel button
    } cases[] = {
        {false, false, {544, 380}, {320, 505}, {272, 60}, 0},
        {true, false, {544, 420}, {320, 505}, {272, 135}, 55},
        {true, true, {544, 420}, {314, -317}, {272, 135}, 55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cancel " << c.withCancel << " in page " << c.inPage);
        NormalTip* tip = open(c.withCancel, c.inPage);
        eng::Node* window = tip->window();
        EXPECT_EQ(window->contentSize(), c.window);
        EXPECT_EQ(window->position(), c.windowAt);
        EXPECT_EQ(window->anchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(tip->okButton()->position(), c.okAt);
        EXPECT_EQ(tip->okButton()->contentSize(), eng::Size(255, 62));
        // With its anchor at the top right, the close button overhangs the window's corner by 15
        // and 9: for the 544 x 380 window it sits at (559, 389).
        EXPECT_EQ(tip->closeButton()->position(), Vec2(c.window.width + 15, c.window.height + 9));
        EXPECT_EQ(tip->closeButton()->anchorPoint(), Vec2(1, 1));
        // Fails both when an expected button is missing and when an unexpected one is there;
        // cancelY = 0 stands for no button.
        ASSERT_EQ(tip->cancelButton() != nullptr, c.cancelY != 0);
        if (tip->cancelButton()) {
            EXPECT_EQ(tip->cancelButton()->position(), Vec2(272, c.cancelY));
        }
        auto* ok = dynamic_cast<eng::Label*>(tip->okButton()->getChildByTag(999));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->string(), "OK");
        EXPECT_EQ(ok->color(), eng::Color3B(20, 20, 20));

        // The text: in the window's upper part, cyan, outlined, above the buttons.
        eng::Label* text = nullptr;
        // Only direct children are searched, so the OK caption, a child of its button, cannot be
        // mistaken for the message.
        for (eng::Node* n : window->children())
            if (auto* l = dynamic_cast<eng::Label*>(n)) text = l;
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->string(), "Leave the battle?");
        // The anchor is the top middle, so the 100 high text hangs down from here: in the 420
        // window from 360 to 260, well above OK at 135.
        EXPECT_EQ(text->position(), Vec2(272, c.window.height - 60));
        EXPECT_EQ(text->anchorPoint(), Vec2(0.5f, 1));
        EXPECT_EQ(text->zOrder(), 9);
        EXPECT_EQ(text->color(), eng::Color3B(0, 215, 255));
        EXPECT_EQ(text->dimensions(), eng::Size(470, 100));
        EXPECT_NE(text->getChildByTag(UtilEx::kStrokeTag), nullptr);

        // The backdrop: a shade under everything, fading in to 150.
        eng::Menu* shadeMenu = nullptr;
        for (eng::Node* n : tip->children())
            if (n->zOrder() == NormalTip::kBackdropZ) shadeMenu = dynamic_cast<eng::Menu*>(n);
        ASSERT_NE(shadeMenu, nullptr);
        // Must stop the test on failure, since the next line indexes the first child.
        ASSERT_EQ(shadeMenu->childCount(), 1u);
        eng::Node* backdrop = shadeMenu->children()[0];
        EXPECT_EQ(backdrop->contentSize(), c.inPage ? eng::Size(624, 734) : uitest::kWindow);
        // The bounding box is compared because its origin does not depend on the backdrop's
        // anchor. In a page the area runs from -684 up to 50, a little above the page's origin.
        EXPECT_EQ(backdrop->boundingBox().origin, c.inPage ? Vec2(0, -684) : Vec2(0, 0));
        auto* shade = dynamic_cast<eng::ColorLayer*>(backdrop->children()[0]);
        ASSERT_NE(shade, nullptr);
        EXPECT_EQ(shade->opacity(), 0);
        // The shade is fully transparent when the box opens; six frames must be enough for the
        // whole fade.
        frames(6);
        EXPECT_EQ(shade->opacity(), 150);
        // Each round uses the same tag and place, so the old box has to go before the next one
        // opens.
        tip->removeFromParent();
    }
}

TEST_F(NormalTipTest, EachWayOutCallsItsOneAnswerAndClosesTheBox) {
    enum Way { Ok, Cancel, Close, Back };
    // Closing by the corner button or the back key counts as cancel when there is a cancel
    // callback, and gives no answer when there is none.
    const struct {
        bool withCancel;
        Way way;
        std::vector<std::string> answers;
    } cases[] = {
        {false, Ok, {"ok"}},         {true, Ok, {"ok"}},         {true, Cancel, {"cancel"}},
        {true, Close, {"cancel"}},   {false, Close, {}},         {true, Back, {"cancel"}},
        {false, Back, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cancel " << c.withCancel << " way " << c.way);
        screen->journal.clear();
        // Cleared before the box opens, so the single tap sound expected below also shows that
        // opening makes no sound.
        audio.clearRecord();
        NormalTip* tip = open(c.withCancel);
        // The box drops out of the scene during the tap; without this reference the checks below
        // could read a destroyed object.
        eng::Retained<NormalTip> watch(tip);
        switch (c.way) {
        case Ok: tap(centreOf(tip->okButton())); break;
        case Cancel: tap(centreOf(tip->cancelButton())); break;
        case Close: tap(centreOf(tip->closeButton())); break;
        case Back: EXPECT_TRUE(backKey()); break;
        }
        EXPECT_EQ(screen->journal, c.answers);
        EXPECT_EQ(tip->parent(), nullptr) << "the box removes itself";
        // A box still registered here would go on receiving back keys after it closed.
        EXPECT_FALSE(eng::BackKeyDispatcher::instance().isEnabled(tip));
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{kButtonTapSound});
    }
}

TEST_F(NormalTipTest, AnswersAtMostOnceUnderADoubleTapOrBackKeyPlusTap) {
    NormalTip* first = open(true);
    eng::Retained<NormalTip> keepFirst(first);
    // Taken while the box is up, as the same point is tapped again after it has gone.
    const Vec2 ok = centreOf(first->okButton());
    tap(ok);
    tap(ok, 2);   // the same frame: the box is gone, nothing answers again
    EXPECT_EQ(screen->journal, std::vector<std::string>{"ok"});

    // The back key first, then a tap that was already on its way.
    NormalTip* second = open(true);
    eng::Retained<NormalTip> keepSecond(second);
    const Vec2 cancel = centreOf(second->cancelButton());
    // The touch begins on cancel while the box is open and ends after the back key has closed it,
    // so the release must not add a second cancel.
    began(cancel, 3);
    EXPECT_TRUE(backKey());
    ended(cancel, 3);
    second->touchOK();   // a caller reaching the box directly is answered no more either
    EXPECT_EQ(screen->journal, (std::vector<std::string>{"ok", "cancel"}));
    // One sound for each box: the late tap, the late release and the direct call are silent as
    // well as unanswered.
    EXPECT_EQ(effectsPlayed().size(), 2u);
}

TEST_F(NormalTipTest, PlaysNoClickWhileEffectsAreMuted) {
    // Muting silences the click but must not hold back the answer.
    audio.setEffectsVolume(0);
    audio.clearRecord();
    NormalTip* tip = open(false);
    tap(centreOf(tip->okButton()));
    EXPECT_EQ(screen->journal, std::vector<std::string>{"ok"});
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(NormalTipTest, TheDimmedAreaTakesTapsAndPassesNoneOn) {
    addProbe("below-menu", eng::kMenuTouchPriority);   // registered before the box
    addProbe("below-layer", 0);
    NormalTip* full = open(true);
    // Both points miss the window, which is centred on (320, 505) and covers x 48 to 592 and y 295
    // to 715, so they land on the shade alone.
    tap(Vec2(20, 20));
    tap(Vec2(600, 900));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(screen->journal.empty());
    full->removeFromParent();

    // A box in a page blocks only the page: its shade spans 624 x 734 below the page's top.
    NormalTip* inPage = NormalTip::initLayer("x", true, screen, &Screen::onOk);
    eng::Node* page = eng::Node::create();
    page->setPosition(10, 900);
    page->addChild(inPage);
    scene->addChild(page, 1000);
    // With the page at (10, 900) the shade covers y 216 to 950: 300 is inside and blocked, 100 is
    // below it and goes through.
    tap(Vec2(20, 300));
    EXPECT_TRUE(journal.empty());
    tap(Vec2(20, 100));
    // The probe at menu priority takes the touch, so the one at layer priority records nothing.
    EXPECT_EQ(journal, (uitest::Journal{"below-menu:began", "below-menu:ended"}));
    EXPECT_TRUE(screen->journal.empty());
}

TEST_F(NormalTipTest, AnAnswerMayOpenTheNextBoxWhichThenHasTheBackKey) {
    struct Chain : eng::Node {
        eng::Scene* scene = nullptr;
        std::vector<std::string> journal;
        void openNext() {
            journal.push_back("first ok");
            // This runs while the first box is still handling its tap, so two boxes overlap for a
            // moment; the tags 1 and 2 tell them apart.
            scene->addChild(NormalTip::initLayer("Sure?", false, this, &Chain::onOk, &Chain::onCancel), 999, 2);
        }
        void onOk() { journal.push_back("second ok"); }
        void onCancel() { journal.push_back("second cancel"); }
    };
    auto* chain = eng::makeAutoreleased<Chain>();
    chain->scene = scene;
    scene->addChild(chain);
    NormalTip* first = NormalTip::initLayer("Buy?", false, chain, &Chain::openNext, &Chain::onCancel);
    scene->addChild(first, 999, 1);
    tap(centreOf(first->okButton()));

    EXPECT_EQ(scene->getChildByTag(1), nullptr);
    auto* second = dynamic_cast<NormalTip*>(scene->getChildByTag(2));
    ASSERT_NE(second, nullptr);
    // Closing the first box must remove its own back key registration and leave the one the second
    // box has just made.
    EXPECT_EQ(eng::BackKeyDispatcher::instance().top(), second);
    EXPECT_TRUE(backKey());
    EXPECT_EQ(chain->journal, (std::vector<std::string>{"first ok", "second cancel"}));
    EXPECT_EQ(scene->getChildByTag(2), nullptr);
}

TEST_F(NormalTipTest, AnAnswerThatRemovesTheBoxOrItsScreenIsSafe) {
    // The screen owns the box and drops itself (and so the box) when answered.
    struct Owner : eng::Node {
        // Takes the box out of the scene from inside the box's own callback.
        void leave() { removeFromParent(); }
    };
    auto* owner = eng::makeAutoreleased<Owner>();
    scene->addChild(owner);
    NormalTip* tip = NormalTip::initLayer("Quit?", false, owner, &Owner::leave);
    owner->addChild(tip, 999, 5);
    tap(centreOf(tip->okButton()));
    EXPECT_EQ(owner->parent(), nullptr);
    // Lets the frame's pool release what was removed, so that a late use of the owner or the box
    // would happen within this test.
    frames(1);

    // A screen that went away while its box was up on the scene is still there to answer.
    struct Gone : eng::Node {
        std::vector<std::string>* out = nullptr;
        void onOk() { out->push_back("answered"); }
    };
    std::vector<std::string> answers;
    auto* gone = eng::makeAutoreleased<Gone>();
    // The answers go to a vector of the test's own because the node may be destroyed once the box
    // lets go of it.
    gone->out = &answers;
    scene->addChild(gone);
    NormalTip* orphan = NormalTip::initLayer("Still there?", false, gone, &Gone::onOk);
    // The box hangs on the scene and not on the node it answers to, so removing that node leaves
    // the box open.
    scene->addChild(orphan, 999);
    gone->removeFromParent();
    frames(1);   // the frame pool let go of it too; only the box holds it now
    tap(centreOf(orphan->okButton()));
    EXPECT_EQ(answers, std::vector<std::string>{"answered"});
}

} // namespace
