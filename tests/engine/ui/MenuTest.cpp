/*
 * Checks how menus turn touches into item callbacks, and how the item kinds show their state.
 * Touches go in through the dispatcher; a menu picks an item when a finger goes down, tracks it
 * until the finger lifts, and fires it only if the finger ends on it. Callbacks and a catcher on a
 * lower layer write to a shared journal, so a test can tell a fired item, a swallowed touch and
 * one that passed through. Later tests cover stacked modal windows, callbacks that remove their
 * own menu, and layout.
 */
#include <functional>

#include "UiFixture.h"
#include "engine/base/Log.h"
#include "engine/fixtures/PackageDir.h"
#include "engine/scene/ColorLayer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace eng;
using namespace uitest;

namespace {

class MenuTest : public UiTest {
protected:
    // A 100 x 60 item centred at (200, 300) in a menu at the origin, counting its taps.
    MenuItemSprite* addItem(Menu* menu, Vec2 centre = Vec2(200, 300), const std::string& name = "item") {
        // The third picture is left out, so a disabled item made here has no picture of its own
        // for that state.
        auto* item = MenuItemSprite::create(ColorLayer::create(Color4B(255, 0, 0, 255), 100, 60),
                                            ColorLayer::create(Color4B(0, 255, 0, 255), 100, 60), nullptr,
                                            [this, name](MenuItem*) { journal.push_back(name + ":fired"); });
        // The item is centred on its position, so with the default centre it covers x 150 to 250
        // and y 270 to 330; the touch points in the tests rely on that.
        item->setPosition(centre);
        menu->addChild(item);
        return item;
    }
    Menu* addMenu(Node* parent = nullptr) {
        Menu* m = Menu::create();
        (parent ? parent : scene)->addChild(m);
        return m;
    }
};

TEST_F(MenuTest, RegistersAtMenuPriorityOnlyWhileOnStage) {
    // Creation alone must not register the menu: it takes touches from the moment it joins the
    // running scene until it leaves it.
    Menu* m = Menu::create();
    EXPECT_EQ(m->touchPriority(), kMenuTouchPriority);
    EXPECT_TRUE(m->swallowsTouches());
    EXPECT_FALSE(TouchDispatcher::instance().hasHandler(m));
    scene->addChild(m);
    EXPECT_TRUE(TouchDispatcher::instance().hasHandler(m));
    m->removeFromParent();
    EXPECT_FALSE(TouchDispatcher::instance().hasHandler(m));
}

TEST_F(MenuTest, ItemShowsSelectedWhileHeldAndFiresWithItselfOnRelease) {
    Menu* m = addMenu();
    MenuItem* got = nullptr;
    // With no selected picture given, isSelected still follows the finger, as it is a state of the
    // item and not of its pictures.
    auto* item = MenuItemSprite::create(ColorLayer::create(Color4B(), 100, 60), nullptr, nullptr,
                                        [&](MenuItem* sender) { got = sender; });
    item->setPosition(200, 300);
    m->addChild(item);

    began(Vec2(210, 310));
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(m->trackedItem(), item);
    // x 400 is beyond the item's right edge at 250. The menu goes on tracking the item, which is
    // why coming back at x 220 selects it again.
    moved(Vec2(400, 310));
    EXPECT_FALSE(item->isSelected());
    moved(Vec2(220, 310));
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(got, nullptr);
    ended(Vec2(210, 310));
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(got, item);
    EXPECT_EQ(m->trackedItem(), nullptr);
}

// What a menu does with a touch path, and whether the layer below (priority 0) sees it.
struct MenuPath {
    const char* name;
    // May be empty; otherwise it runs once the menu and item are on the scene and before the touch
    // path starts.
    std::function<void(Menu*, MenuItem*)> setup;
    std::function<void()> path;
    // The whole journal is compared, so an empty list means that nothing fired and also that the
    // catcher below saw nothing: the menu kept the touch.
    Journal expected;
};

TEST_F(MenuTest, TouchPathsDecideWhatFiresAndWhatPassesThrough) {
    // The item covers x 150 to 250 and y 270 to 330, so in2 is still on it, near a corner, and out
    // is clear of it.
    const Vec2 in(200, 300), in2(240, 320), out(500, 700);
    const std::vector<MenuPath> cases = {
        {"tap inside", nullptr, [&] { tap(in); }, {"item:fired"}},
        {"move within the item", nullptr, [&] { began(in); moved(in2); ended(in2); }, {"item:fired"}},
        {"move off and end outside", nullptr, [&] { began(in); moved(out); ended(out); }, {}},
        {"move off and back on", nullptr, [&] { began(in); moved(out); moved(in2); ended(in2); }, {"item:fired"}},
        {"end outside without a move", nullptr, [&] { began(in); ended(out); }, {}},
        {"cancelled", nullptr, [&] { began(in); cancelled(in); }, {}},
        {"begin outside every item", nullptr, [&] { tap(out); }, {"below:began", "below:ended"}},
        {"disabled item", [](Menu*, MenuItem* i) { i->setEnabled(false); }, [&] { tap(in); },
         {"below:began", "below:ended"}},
        {"hidden item", [](Menu*, MenuItem* i) { i->setVisible(false); }, [&] { tap(in); },
         {"below:began", "below:ended"}},
        {"disabled menu", [](Menu* m, MenuItem*) { m->setEnabled(false); }, [&] { tap(in); },
         {"below:began", "below:ended"}},
        {"hidden menu", [](Menu* m, MenuItem*) { m->setVisible(false); }, [&] { tap(in); },
         {"below:began", "below:ended"}},
        {"hidden ancestor", [](Menu* m, MenuItem*) { m->parent()->setVisible(false); }, [&] { tap(in); },
         {"below:began", "below:ended"}},
        {"menu disabled mid-touch", nullptr,
         [&] {
             began(in);
             // The table is built before any menu exists, so this path finds the menu of the
             // current case by the tags 7 and 8 that the loop gives its holder and menu.
             static_cast<Menu*>(scene->getChildByTag(7)->getChildByTag(8))->setEnabled(false);
             ended(in);
         },
         {}},
    };
    for (const MenuPath& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty scene and journal, so a menu left disabled or hidden by
        // one case cannot affect the next.
        scene->removeAllChildren();
        journal.clear();
        addCatcher("below", 0);
        // The holder gives the hidden ancestor case a parent to hide without touching the scene
        // itself.
        auto* holder = Node::create();
        scene->addChild(holder, 0, 7);
        Menu* m = Menu::create();
        holder->addChild(m, 0, 8);
        MenuItem* item = addItem(m);
        if (c.setup) c.setup(m, item);
        c.path();
        EXPECT_EQ(journal, c.expected);
        // Whatever the path, no item may be left looking pressed.
        EXPECT_FALSE(item->isSelected());
    }
}

TEST_F(MenuTest, TopmostItemWinsWhereItemsOverlap) {
    Menu* m = addMenu();
    addItem(m, Vec2(200, 300), "under");
    addItem(m, Vec2(220, 300), "over");
    // The items cover x 150 to 250 and 170 to 270. x 230 lies on both and goes to the one added
    // later; x 155 lies only on the first.
    tap(Vec2(230, 300));
    tap(Vec2(155, 300));
    EXPECT_EQ(journal, (Journal{"over:fired", "under:fired"}));
}

TEST_F(MenuTest, ASecondFingerNeitherStealsNorRepeatsThePress) {
    Menu* m = addMenu();
    MenuItem* a = addItem(m, Vec2(200, 300), "a");
    addItem(m, Vec2(400, 300), "b");
    // The last argument is the finger's id. While finger 1 holds a, finger 2's full tap on b is
    // ignored, and a still fires once when finger 1 lifts.
    began(Vec2(200, 300), 1);
    began(Vec2(400, 300), 2);
    ended(Vec2(400, 300), 2);
    EXPECT_TRUE(a->isSelected());
    ended(Vec2(200, 300), 1);
    EXPECT_EQ(journal, (Journal{"a:fired"}));
}

// The modal pattern: a window holds a full-screen shade (a colour-layer item in a menu at
// z -10) and, added after it, a menu of buttons; both at the default menu priority.
class ModalWindowTest : public MenuTest {
protected:
    // Returns a window already on the scene. Windows added later cover earlier ones, and a test
    // that looks up the button menu relies on it being the last child.
    Layer* addWindow(const std::string& name, Vec2 buttonAt) {
        auto* window = Layer::create();
        auto* shadeMenu = Menu::create();
        auto* shade = MenuItemSprite::create(ColorLayer::create(Color4B(0, 0, 0, 150)),
                                             ColorLayer::create(Color4B(0, 0, 0, 150)));
        // The shade is placed by its lower left corner, so that it covers the screen from the
        // origin instead of being centred there.
        shade->setAnchorPoint(Vec2(0, 0));
        shade->setPosition(0, 0);
        shadeMenu->addChild(shade);
        // Both menus have the same touch priority, so the lower z is what lets the buttons, drawn
        // above the shade, be asked first.
        window->addChild(shadeMenu, -10);
        Menu* buttons = Menu::create();
        addItem(buttons, buttonAt, name + ".ok");
        window->addChild(buttons);
        scene->addChild(window);
        return window;
    }
};

TEST_F(ModalWindowTest, ButtonsOfTheWindowAreReachableAndTheShadeBlocksTheRest) {
    addCatcher("page", 0);
    addWindow("box", Vec2(320, 480));
    // The shade covers this point too, so the button must win over it.
    tap(Vec2(320, 480));
    EXPECT_EQ(journal, (Journal{"box.ok:fired"}));
    journal.clear();
    tap(Vec2(50, 50));   // on the shade only: taken, nothing fires, the page sees nothing
    EXPECT_TRUE(journal.empty());
}

TEST_F(ModalWindowTest, ALaterWindowShadesTheButtonsOfAnEarlierOne) {
    addWindow("pause", Vec2(320, 480));
    Layer* box = addWindow("box", Vec2(320, 200));
    tap(Vec2(320, 480));   // the pause window's button, under the box's shade
    EXPECT_TRUE(journal.empty());
    tap(Vec2(320, 200));
    EXPECT_EQ(journal, (Journal{"box.ok:fired"}));
    journal.clear();
    // With the box gone its shade goes too, and the same tap reaches the pause button again.
    box->removeFromParent();
    tap(Vec2(320, 480));
    EXPECT_EQ(journal, (Journal{"pause.ok:fired"}));
}

TEST_F(ModalWindowTest, ACallbackThatRemovesItsWholeWindowIsSafe) {
    Layer* window = addWindow("box", Vec2(320, 480));
    // The button menu was added at z 0, above the shade menu at -10, so it is the last child.
    auto* buttons = static_cast<Menu*>(window->children().last());
    auto* close = static_cast<MenuItem*>(buttons->children()[0]);
    Layer* raw = window;
    // This replaces the callback that addItem installed, which is why the journal holds "close"
    // and not "box.ok:fired".
    close->setCallback([&, raw](MenuItem* sender) {
        journal.push_back("close");
        // The tree holds the last reference to the window, so this call would destroy the menu in
        // the middle of its own touch handling unless something keeps it until the callback is
        // over.
        raw->removeFromParent();
        // The sender and its menu are still usable until the callback returns.
        sender->setEnabled(false);
    });
    frames(1);   // the frame pool lets go of everything made so far: only the tree holds it
    tap(Vec2(320, 480));
    EXPECT_EQ(journal, (Journal{"close"}));
    EXPECT_EQ(scene->childCount(), 0u);
    // A second tap on the same spot must find nothing to call, and no handler of the removed menus
    // may remain registered.
    tap(Vec2(320, 480));
    EXPECT_EQ(TouchDispatcher::instance().handlerCount(), 0u);
}

TEST_F(MenuTest, ACallbackThatRemovesItsMenuIsSafe) {
    Menu* m = addMenu();
    MenuItem* item = addItem(m);
    item->setCallback([&](MenuItem* sender) {
        journal.push_back("fired");
        sender->parent()->removeFromParent();
    });
    // Empties the frame pool, so that the removal inside the callback really drops the last
    // lasting reference to the menu.
    frames(1);
    tap(Vec2(200, 300));
    EXPECT_EQ(journal, (Journal{"fired"}));
    EXPECT_EQ(scene->childCount(), 0u);
}

TEST_F(MenuTest, LeavingTheStageMidPressUnselectsAndFiresNothing) {
    Menu* m = addMenu();
    MenuItem* item = addItem(m);
    began(Vec2(200, 300));
    ASSERT_TRUE(item->isSelected());
    // The menu is put back on the scene further down, so it has to outlive its removal from the
    // tree.
    Retained<Menu> keep(m);
    m->removeFromParent();
    ended(Vec2(200, 300));
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(journal.empty());
    // A press cut short must not leave the menu believing that a finger is still down; the next
    // tap works as usual.
    scene->addChild(m);
    tap(Vec2(200, 300));
    EXPECT_EQ(journal, (Journal{"item:fired"}));
}

class Receiver : public Object {
public:
    // The two methods take different pointer types, a base class and the item's own class, and
    // both must work as callbacks without a cast by the caller.
    void onTap(Object* sender) { senders.push_back(sender); }
    void onItem(MenuItemSprite* sender) { sprites.push_back(sender); }
    std::vector<Object*> senders;
    std::vector<MenuItemSprite*> sprites;
};

TEST_F(MenuTest, MemberCallbacksTakeTheSenderAsTheirOwnPointerType) {
    // An autoreleased object goes when the pool is emptied, so the handle keeps the receiver alive
    // until its lists have been read.
    Retained<Receiver> r(makeAutoreleased<Receiver>());
    Menu* m = addMenu();
    MenuItemSprite* a = addItem(m, Vec2(100, 100));
    MenuItemSprite* b = addItem(m, Vec2(300, 100));
    a->setCallback(r.get(), &Receiver::onTap);
    b->setCallback(r.get(), &Receiver::onItem);
    tap(Vec2(100, 100));
    tap(Vec2(300, 100));
    EXPECT_EQ(r->senders, (std::vector<Object*>{a}));
    EXPECT_EQ(r->sprites, (std::vector<MenuItemSprite*>{b}));
}

TEST_F(MenuTest, SpriteItemShowsTheNodeOfItsState) {
    auto* normal = ColorLayer::create(Color4B(), 80, 40);
    auto* pressed = ColorLayer::create(Color4B(), 80, 40);
    auto* off = ColorLayer::create(Color4B(), 80, 40);
    auto* item = MenuItemSprite::create(normal, pressed, off);
    EXPECT_EQ(item->contentSize(), Size(80, 40));
    // Gives one slot for each picture, left blank when hidden, so a comparison also catches two
    // pictures showing at once.
    auto shown = [&] { return Journal{normal->isVisible() ? "normal" : "", pressed->isVisible() ? "pressed" : "",
                                      off->isVisible() ? "off" : ""}; };
    EXPECT_EQ(shown(), (Journal{"normal", "", ""}));
    item->selected();
    EXPECT_EQ(shown(), (Journal{"", "pressed", ""}));
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), (Journal{"", "", "off"}));

    // A replacement keeps the state; with no disabled node the normal one shows.
    auto* other = ColorLayer::create(Color4B(), 90, 50);
    // The item is still disabled here. Once its disabled picture is taken away it falls back to
    // the new normal picture, whose size it also takes on.
    item->setNormalImage(other);
    item->setDisabledImage(nullptr);
    EXPECT_EQ(normal->parent(), nullptr);
    EXPECT_TRUE(other->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_EQ(item->contentSize(), Size(90, 50));

    LogCapture log;
    // The normal picture is the one that cannot be left out: the others may be null, but without
    // this one no item is made.
    EXPECT_EQ(MenuItemSprite::create(nullptr), nullptr);
    EXPECT_TRUE(log.containsSubstring("normal image must not be null"));
}

TEST_F(MenuTest, ImageItemLoadsItsFilesAndShowsAPlaceholderForAMissingOne) {
    {
        // The package lives only in this block, so its files are in place while the items load.
        testfx::PackageDir pkg("menu-image");
        ASSERT_TRUE(pkg.writePng("img/ok.png", 120, 48));
        ASSERT_TRUE(pkg.writePng("img/ok_down.png", 120, 48));
        LogCapture log;
        MenuItemImage* item = MenuItemImage::create("img/ok.png", "img/ok_down.png", "img/none.png");
        EXPECT_EQ(item->contentSize(), Size(120, 48));
        auto* pressed = dynamic_cast<Sprite*>(item->selectedImage());
        ASSERT_NE(pressed, nullptr);
        EXPECT_EQ(pressed->contentSize(), Size(120, 48));
        auto* off = dynamic_cast<Sprite*>(item->disabledImage());
        ASSERT_NE(off, nullptr);
        EXPECT_TRUE(off->texture()->isPlaceholder());
        EXPECT_TRUE(log.containsSubstring("img/none.png: no such file"));
        // A file that is not named gives no picture at all, unlike a named file that is missing,
        // which gives a placeholder.
        EXPECT_EQ(MenuItemImage::create("img/ok.png")->selectedImage(), nullptr);
    }
    // The frame lets go of the items first, so the cache is emptied when they no longer hold the
    // test's textures.
    frames(1);
    TextureCache::instance().removeAll();
}

TEST_F(MenuTest, DisabledItemIgnoresActivation) {
    int fired = 0;
    auto* item = MenuItem::create([&](MenuItem*) { ++fired; });
    item->setEnabled(false);
    // Called directly, with no menu in between, so it is the item itself that refuses while
    // disabled.
    item->activate();
    item->setEnabled(true);
    item->activate();
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, ToggleCyclesItsSubItemsBeforeCallingBack) {
    std::vector<size_t> seen;
    auto* on = MenuItemSprite::create(ColorLayer::create(Color4B(), 50, 50));
    auto* off = MenuItemSprite::create(ColorLayer::create(Color4B(), 50, 50));
    MenuItemToggle* toggle = MenuItemToggle::create(
        {on, off}, [&](MenuItem* s) { seen.push_back(static_cast<MenuItemToggle*>(s)->selectedIndex()); });
    toggle->setPosition(100, 100);
    Menu* m = addMenu();
    m->addChild(toggle);
    EXPECT_EQ(toggle->selectedItem(), on);
    EXPECT_EQ(on->parent(), toggle);
    tap(Vec2(100, 100));
    tap(Vec2(100, 100));
    tap(Vec2(100, 100));
    EXPECT_EQ(seen, (std::vector<size_t>{1, 0, 1}));
    EXPECT_EQ(off->parent(), toggle);
    // Only the selected sub-item is a child of the toggle; the other has no parent until its turn
    // comes.
    EXPECT_EQ(on->parent(), nullptr);
    LogCapture log;
    // There are two sub-items, so 5 is refused with a message and the index stays at 1.
    toggle->setSelectedIndex(5);
    EXPECT_EQ(toggle->selectedIndex(), 1u);
    EXPECT_TRUE(log.containsSubstring("out of range"));
}

TEST_F(MenuTest, LabelItemGrowsWhilePressedAndGreysWhenDisabled) {
    auto* text = ColorLayer::create(Color4B(), 120, 30);   // any node serves as the label
    text->setColor(Color3B(10, 20, 30));
    MenuItemLabel* item = MenuItemLabel::create(text, [&](MenuItem*) { journal.push_back("fired"); });
    item->setPosition(300, 300);
    Menu* m = addMenu();
    m->addChild(item);
    EXPECT_EQ(item->contentSize(), Size(120, 30));
    began(Vec2(300, 300));
    // The growth is animated and needs a few frames to finish. The return to full size is not: it
    // is checked right after the release, with no frame between.
    frames(5);
    EXPECT_FLOAT_EQ(item->scale(), MenuItemLabel::kPressedScale);
    ended(Vec2(300, 300));
    EXPECT_FLOAT_EQ(item->scale(), 1.0f);
    EXPECT_EQ(journal, (Journal{"fired"}));
    item->setEnabled(false);
    EXPECT_EQ(text->color(), Color3B(126, 126, 126));
    // The item remembers the label's own colour while disabled, so enabling it brings back 10, 20,
    // 30 and not plain white.
    item->setEnabled(true);
    EXPECT_EQ(text->color(), Color3B(10, 20, 30));
}

TEST_F(MenuTest, OnlyItemsJoinAMenuAndAlignmentCentresThem) {
    Menu* m = addMenu();
    LogCapture log;
    m->addChild(Node::create());
    EXPECT_EQ(m->childCount(), 0u);
    EXPECT_TRUE(log.containsSubstring("only menu items"));

    MenuItem* a = addItem(m);
    MenuItem* b = addItem(m);
    // Items are centred around the menu's origin. Two heights of 60 and a gap of 10 make 130, so
    // the first centre is at 65 - 30 = 35 and the second at -35. Across, two widths of 100 and a
    // gap of 20 make 220, which gives -60 and 60.
    m->alignItemsVertically(10);
    EXPECT_EQ(a->position(), Vec2(0, 35));
    EXPECT_EQ(b->position(), Vec2(0, -35));
    m->alignItemsHorizontally(20);
    EXPECT_EQ(a->position(), Vec2(-60, 0));
    EXPECT_EQ(b->position(), Vec2(60, 0));
}

} // namespace
