/*
 * Sends simulated touches to buttons and compares the events they fire, in order, with an expected
 * journal; it also checks size, title, background and zoom for each state. The scene, the journal
 * and the touch helpers come from the UiTest fixture. Handlers append to the journal shared by the
 * whole test, so a test that needs a clean start after an earlier touch clears it first. The last
 * tests place buttons among other touch receivers, where priority and order of adding decide who
 * gets a touch.
 */
#include <functional>
#include <map>

#include "UiFixture.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace eng;
using namespace uitest;

namespace {

// There is no default case, so a compiler that checks switches over enums can point out an event
// added later without a name. The return after the switch covers values outside the enum.
const char* nameOf(ControlEvent e) {
    switch (e) {
        case ControlEvent::TouchDown: return "down";
        case ControlEvent::DragInside: return "drag inside";
        case ControlEvent::DragOutside: return "drag outside";
        case ControlEvent::DragEnter: return "drag enter";
        case ControlEvent::DragExit: return "drag exit";
        case ControlEvent::UpInside: return "up inside";
        case ControlEvent::UpOutside: return "up outside";
        case ControlEvent::Cancel: return "cancel";
        case ControlEvent::ValueChanged: return "value changed";
    }
    return "?";
}

// The caller gets an autoreleased object and does not own it: something must retain it, as a
// button does with its background, before the pool drains.
Scale9Sprite* background(float w, float h) {
    auto* s = new Scale9Sprite();
    s->autorelease();
    s->setContentSize(Size(w, h));
    return s;
}

class ControlButtonTest : public UiTest {
protected:
    // A 200 x 100 button centred at (320, 480), every event noted.
    ControlButton* addButton(Node* parent = nullptr) {
        ControlButton* b = ControlButton::create(background(50, 50));
        // The preferred size wins over the 50 x 50 of the background, which is stretched to it.
        b->setPreferredSize(Size(200, 100));
        b->setPosition(320, 480);
        b->addHandler([this](Control*, ControlEvent e) { journal.push_back(nameOf(e)); }, kAllControlEvents);
        (parent ? parent : scene)->addChild(b);
        return b;
    }
};

// One row of the table. setup may be null and runs once the button is in the scene. Besides the
// four touch kinds, 'x' disables the button in the middle of the path and ignores its point.
struct ButtonPath {
    const char* name;
    std::function<void(ControlButton*)> setup;
    std::vector<std::pair<char, Vec2>> path;   // b(egan), m(oved), e(nded), c(ancelled)
    Journal expected;
};

TEST_F(ControlButtonTest, TouchPathsGiveTheirEvents) {
    // The button spans x 220 to 420 and y 430 to 530, so (380, 500) is inside, while (320, 700)
    // and (100, 100) are outside.
    const Vec2 in(320, 480), in2(380, 500), out(320, 700), out2(100, 100);
    // Works on the parent, which is why the loop puts each button in a holder node of its own
    // instead of hiding the whole scene.
    auto hideParent = [](ControlButton* b) { b->parent()->setVisible(false); };
    const std::vector<ButtonPath> cases = {
        {"down inside, up inside", nullptr, {{'b', in}, {'e', in}}, {"down", "up inside"}},
        {"drag within", nullptr, {{'b', in}, {'m', in2}, {'e', in2}}, {"down", "drag inside", "up inside"}},
        {"drag out, up", nullptr, {{'b', in}, {'m', out}, {'e', out}}, {"down", "drag exit", "up outside"}},
        {"out, further out, back in, up",
         nullptr,
         {{'b', in}, {'m', out}, {'m', out2}, {'m', in2}, {'e', in2}},
         {"down", "drag exit", "drag outside", "drag enter", "up inside"}},
        {"up outside without a move", nullptr, {{'b', in}, {'e', out}}, {"down", "up outside"}},
        {"cancelled", nullptr, {{'b', in}, {'c', in}}, {"down", "cancel"}},
        {"down outside", nullptr, {{'b', out}, {'m', in}, {'e', in}}, {}},
        {"disabled", [](ControlButton* b) { b->setEnabled(false); }, {{'b', in}, {'e', in}}, {}},
        {"hidden", [](ControlButton* b) { b->setVisible(false); }, {{'b', in}, {'e', in}}, {}},
        {"hidden ancestor", hideParent, {{'b', in}, {'e', in}}, {}},
        {"disabled mid-press", nullptr, {{'b', in}, {'x', in}, {'e', in}}, {"down"}},
    };
    // A drag event is named by where the touch was and where it is now, so leaving gives "drag
    // exit" once and a further move outside gives "drag outside". A press that begins outside is
    // never taken up, even if it moves in. Disabling during a press ends it silently, with neither
    // an up nor a cancel event.
    for (const ButtonPath& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        journal.clear();
        auto* holder = Node::create();
        scene->addChild(holder);
        ControlButton* b = addButton(holder);
        if (c.setup) c.setup(b);
        for (auto [kind, p] : c.path) {
            if (kind == 'b') began(p);
            if (kind == 'm') moved(p);
            if (kind == 'e') ended(p);
            if (kind == 'c') cancelled(p);
            if (kind == 'x') b->setEnabled(false);
        }
        EXPECT_EQ(journal, c.expected);
        // Holds after every path, also when the button was disabled while pressed and got no event
        // for the end.
        EXPECT_FALSE(b->isHighlighted());
        EXPECT_FALSE(b->isPushed());
    }
}

// Registration with the dispatcher follows the stage: adding the button to the running scene
// registers it and removing it takes it out. No frame runs here, so the autorelease pool still
// keeps the button alive after the removal.
TEST_F(ControlButtonTest, OffStageButtonIsNotRegistered) {
    ControlButton* b = ControlButton::create(background(50, 50));
    EXPECT_EQ(b->touchPriority(), kControlTouchPriority);
    EXPECT_FALSE(TouchDispatcher::instance().hasHandler(b));
    scene->addChild(b);
    EXPECT_TRUE(TouchDispatcher::instance().hasHandler(b));
    b->removeFromParent();
    EXPECT_FALSE(TouchDispatcher::instance().hasHandler(b));
}

TEST_F(ControlButtonTest, ShowsTheBackgroundOfItsStateAtItsSize) {
    Scale9Sprite* normal = background(40, 40);
    Scale9Sprite* lit = background(40, 40);
    Scale9Sprite* off = background(40, 40);
    ControlButton* b = ControlButton::create(normal);
    b->setBackgroundForState(lit, ControlState::Highlighted);
    b->setPreferredSize(Size(255, 62));
    EXPECT_EQ(b->contentSize(), Size(255, 62));
    // The size reaches the hidden background too, so a change of state does not change the
    // button's size.
    EXPECT_EQ(lit->preferredSize(), Size(255, 62));
    EXPECT_EQ(b->currentBackground(), normal);
    b->setHighlighted(true);
    EXPECT_EQ(b->currentBackground(), lit);
    EXPECT_TRUE(lit->isVisible());
    EXPECT_FALSE(normal->isVisible());
    b->setHighlighted(false);
    b->setEnabled(false);
    EXPECT_EQ(b->currentBackground(), normal);   // no disabled background yet
    b->setBackgroundForState(off, ControlState::Disabled);
    EXPECT_EQ(b->currentBackground(), off);
    EXPECT_EQ(b->state(), ControlState::Disabled);

    LogCapture log;
    // The cast gives the null a type, which picks the overload that takes a background.
    EXPECT_EQ(ControlButton::create(static_cast<Scale9Sprite*>(nullptr)), nullptr);
    EXPECT_TRUE(log.containsSubstring("background must not be null"));
}

TEST_F(ControlButtonTest, TitleDecidesTheSizeWithoutAPreferredOne) {
    Label* title = Label::create("Start", "Helvetica", 28);
    ControlButton* b = ControlButton::create(title, background(10, 10));
    Size t = title->contentSize();
    ASSERT_GT(t.width, 0);
    b->setMargins(20, 5);
    // Margins apply to each side: 20 adds 40 to the width and 5 adds 10 to the height.
    EXPECT_EQ(b->contentSize(), Size(t.width + 40, t.height + 10));
    EXPECT_EQ(title->position(), Vec2(b->contentSize().width / 2, b->contentSize().height / 2));

    b->setTitleForState("Held", ControlState::Highlighted);
    b->setTitleColorForState(Color3B(255, 0, 0), ControlState::Highlighted);
    b->setHighlighted(true);
    // One label serves all states; its text and colour are swapped when the state changes. A state
    // without a title of its own, such as Disabled below, uses the normal one.
    EXPECT_EQ(title->string(), "Held");
    EXPECT_EQ(title->color(), Color3B(255, 0, 0));
    b->setHighlighted(false);
    EXPECT_EQ(title->string(), "Start");
    EXPECT_EQ(b->titleForState(ControlState::Disabled), "Start");

    ControlButton* bare = ControlButton::create("Go", "Helvetica", 20);
    ASSERT_NE(bare->titleLabel(), nullptr);
    EXPECT_EQ(bare->titleLabel()->string(), "Go");
    EXPECT_EQ(bare->currentBackground(), nullptr);
}

TEST_F(ControlButtonTest, ZoomsWhilePressedUnlessTurnedOff) {
    ControlButton* b = addButton();
    began(Vec2(320, 480));
    // The zoom is animated, so it needs a few frames to reach its final scale.
    frames(3);
    EXPECT_FLOAT_EQ(b->scale(), ControlButton::kZoomFactor);
    ended(Vec2(320, 480));
    frames(3);
    EXPECT_FLOAT_EQ(b->scale(), 1.0f);

    b->setZoomOnTouchDown(false);
    began(Vec2(320, 480));
    frames(3);
    EXPECT_FLOAT_EQ(b->scale(), 1.0f);
    ended(Vec2(320, 480));
}

TEST_F(ControlButtonTest, ZoomedHitAreaCountsAndLeavingTheStageRestoresTheScale) {
    ControlButton* b = addButton();
    began(Vec2(320, 480));
    frames(3);
    // After the frames only the scene holds the button, so without this the removal would destroy
    // it before the checks below.
    Retained<ControlButton> keep(b);
    b->removeFromParent();
    EXPECT_FLOAT_EQ(b->scale(), 1.0f);
    EXPECT_FALSE(b->isHighlighted());
    // The touch ends after the button has left the stage, and nothing more is noted: no up event
    // and no cancel.
    ended(Vec2(320, 480));
    EXPECT_EQ(journal, (Journal{"down"}));
}

// Has one method taking sender and event and one taking only a typed sender, so both kinds of
// member target are covered.
class Listener : public Object {
public:
    void down(Object*, ControlEvent e) { seen.push_back(std::string("down:") + nameOf(e)); }
    void upInside(ControlButton* sender) { seen.push_back(sender ? "up:button" : "up:null"); }
    Journal seen;
};

TEST_F(ControlButtonTest, TargetsAreAddedAndRemovedPerEvent) {
    Retained<Listener> l(makeAutoreleased<Listener>());
    ControlButton* b = addButton();
    b->addTarget(l.get(), &Listener::down, ControlEvent::TouchDown);
    b->addTarget(l.get(), &Listener::upInside, ControlEvent::UpInside);
    b->addTarget(l.get(), &Listener::upInside, ControlEvent::UpOutside);   // adds to the same entry
    EXPECT_EQ(b->targetCount(ControlEvent::UpInside), 2u);                 // the member and the journal
    tap(Vec2(320, 480));
    EXPECT_EQ(l->seen, (Journal{"down:down", "up:button"}));

    // Takes away UpInside only. The press released at (0, 0) therefore still reports "up:button"
    // through UpOutside, while the tap after it gives just "down:down".
    b->removeTarget(l.get(), &Listener::upInside, ControlEvent::UpInside);
    l->seen.clear();
    began(Vec2(320, 480));
    ended(Vec2(0, 0));
    tap(Vec2(320, 480));
    EXPECT_EQ(l->seen, (Journal{"down:down", "up:button", "down:down"}));

    b->removeAllTargets(l.get());
    // What remains is the journal handler from addButton, which belongs to no target.
    EXPECT_EQ(b->targetCount(ControlEvent::TouchDown), 1u);
}

TEST_F(ControlButtonTest, AHandlerMayRemoveAnotherOrTheButtonItself) {
    ControlButton* b = ControlButton::create(background(100, 100));
    b->setPosition(320, 480);
    scene->addChild(b);
    // The first handler captures this by reference because the second one's id is known only after
    // both are added; it must be filled in before the tap.
    uint64_t second = 0;
    b->addHandler(
        [&](Control* c, ControlEvent) {
            journal.push_back("first");
            c->removeHandler(second);
            c->removeFromParent();
        },
        ControlEvent::UpInside);
    second = b->addHandler([&](Control*, ControlEvent) { journal.push_back("second"); }, ControlEvent::UpInside);
    // From here on, removeFromParent inside the handler drops the last outside hold while the
    // event is still being sent. The removed second handler must be skipped in that same round.
    frames(1);   // only the scene holds the button now
    tap(Vec2(320, 480));
    EXPECT_EQ(journal, (Journal{"first"}));
    EXPECT_EQ(scene->childCount(), 0u);
}

// The page comes first in both phases although the button is its child, so a page can finish its
// own handling of the touch before "up inside" runs.
TEST_F(ControlButtonTest, APageAtPriorityZeroSeesTheEndBeforeTheButtonFires) {
    // A list page that does not swallow and a row button in it, with default priorities.
    auto* page = new CatchLayer("page", journal);
    page->autorelease();
    page->setTouchEnabled(true);
    scene->addChild(page);
    addButton(page);
    tap(Vec2(320, 480));
    EXPECT_EQ(journal, (Journal{"page:began", "down", "page:ended", "up inside"}));
}

// Lower numbers are asked first. With its default priority the button comes after the layer at
// -118, which swallows the touch; at -119 it comes before and swallows the touch itself. The
// change takes effect on a button already on the stage.
TEST_F(ControlButtonTest, ASetPriorityPutsTheButtonAheadOfASwallowingLayer) {
    addCatcher("map", -118);
    ControlButton* b = addButton();
    tap(Vec2(320, 480));
    EXPECT_EQ(journal, (Journal{"map:began", "map:ended"}));
    journal.clear();
    b->setTouchPriority(-119);
    tap(Vec2(320, 480));
    EXPECT_EQ(journal, (Journal{"down", "up inside"}));
}

TEST_F(ControlButtonTest, AModalShadeMenuBlocksButtonsBeneathIt) {
    addButton();
    auto* shade = MenuItemSprite::create(ColorLayer::create(Color4B(0, 0, 0, 150)));
    shade->setAnchorPoint(Vec2(0, 0));
    Menu* m = Menu::create({shade});
    scene->addChild(m);
    tap(Vec2(320, 480));
    EXPECT_TRUE(journal.empty());
    // A button at the menu priority added after the shade (a window's own button) comes first.
    ControlButton* own = addButton();
    // Priorities are now equal, so the receiver added later is asked first. The first button lies
    // at the same spot, and the single pair of events shows that the touch did not go on to it.
    own->setTouchPriority(kMenuTouchPriority);
    tap(Vec2(320, 480));
    EXPECT_EQ(journal, (Journal{"down", "up inside"}));
}

} // namespace
