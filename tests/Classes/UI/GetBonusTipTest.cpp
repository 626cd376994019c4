/*
 * Opens the reward window through GetBonusTip::initLayer and reads the result back from the node
 * tree: the pictures and heights of its lines, the digits beside them, and the save event that
 * opening sends. The window has two layouts, one for a station page and one for the whole window,
 * chosen by the inStation flag that the helper passes on. The fixture's event and sound records
 * build up over a test, so they are cleared just before the step whose output is counted.
 */
#include <gtest/gtest.h>

#include "StationPageFixture.h"
#include "UI/GetBounsTip.h"
#include "UI/UtilEx.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

using eng::Vec2;

class GetBonusTipTest : public stationtest::StationPageTest {
protected:
    GetBonusTip* open(bool inStation, int gems, int energy, int diamonds, int fragments = 0, int fragmentId = 0) {
        GetBonusTip* tip = GetBonusTip::initLayer("Reward claimed!", inStation, gems, energy, diamonds, fragments,
                                                  fragmentId);
        EXPECT_NE(tip, nullptr);
        scene->addChild(tip, 9999);
        return tip;
    }
    // The digits beside each icon, top to bottom.
    static std::vector<std::string> numbers(GetBonusTip* tip) {
        std::vector<std::string> out;
        // Only direct children of the box that are DigitLabels count, taken in child order. A
        // fragment's count is a plain Label, so rewards 1, 2, 3 and 4 give back just "1", "2" and
        // "3".
        for (eng::Node* n : tip->box()->children())
            if (auto* d = dynamic_cast<eng::DigitLabel*>(n)) out.push_back(d->string());
        return out;
    }
};

TEST_F(GetBonusTipTest, ListsEachRewardAboveZeroFromTheTopDown) {
    // The first line shown sits at y 290 and each further one 50 lower. A reward of zero takes no
    // slot: with 0 gems, 5 energy and 2 diamonds, the energy moves up to 290 and the diamonds
    // follow at 240.
    const struct {
        int gems, energy, diamonds, fragments;
        std::vector<std::string> icons;
        std::vector<float> ys;
        std::vector<std::string> numbers;
    } cases[] = {
        {100, 0, 0, 0, {"img/icons/icon_gem.png"}, {290}, {"100"}},
        {0, 5, 2, 0, {"img/icons/icon_engrey.png", "img/icons/icon_diamond.png"}, {290, 240}, {"5", "2"}},
        {1, 2, 3, 4,
         {"img/icons/icon_gem.png", "img/icons/icon_engrey.png", "img/icons/icon_diamond.png", ""},
         {290, 240, 190, 140},
         {"1", "2", "3"}},
        {0, 0, 0, 0, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.gems << " " << c.energy << " " << c.diamonds << " " << c.fragments);
        // Without this the save events of earlier cases would add up, and the count of 1 below
        // would fail from the second case on.
        events.entries.clear();
        // The fragment id is 301 in every case, also where the count is 0, so the table shows that
        // an id alone adds no line.
        GetBonusTip* tip = open(true, c.gems, c.energy, c.diamonds, c.fragments, 301);
        std::vector<std::string> icons;
        std::vector<float> ys;
        for (eng::Node* line : tip->lines()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(line);
            // A fragment line is text and not a sprite, so the failed cast leaves an empty name,
            // which is what the third case expects in its last place.
            icons.push_back(sprite ? sprite->texture()->name() : "");
            ys.push_back(line->position().y);
            if (sprite) {
                EXPECT_EQ(line->position().x, 200);
            }
        }
        EXPECT_EQ(icons, c.icons);
        EXPECT_EQ(ys, c.ys);
        EXPECT_EQ(numbers(tip), c.numbers);
        // Opening it always saves the progress, also when it lists nothing.
        EXPECT_EQ(events.count(kEventSaveProgress), 1);
        tip->removeFromParent();
    }
}

TEST_F(GetBonusTipTest, AFragmentLineShowsTheNameInItsColourAndTheCount) {
    GetBonusTip* tip = open(true, 0, 0, 0, 2, 301);
    ASSERT_EQ(tip->lines().size(), 1u);
    auto* name = dynamic_cast<eng::Label*>(tip->lines()[0]);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->string(), "Angel Shard II");
    EXPECT_EQ(name->color(), UtilEx::getFragColor(301));
    EXPECT_EQ(name->position(), Vec2(181, 290));
    EXPECT_EQ(name->fontSize(), 22);
    bool count = false;
    // The count is looked for among the box's children because lines() holds only the name here.
    // Text and place must match on the same label: "x2" at x 181 + 165 = 346, level with the name.
    for (eng::Node* n : tip->box()->children())
        if (auto* l = dynamic_cast<eng::Label*>(n))
            count |= l->string() == "x2" && l->position() == Vec2(181 + 165, 290);
    EXPECT_TRUE(count);
}

TEST_F(GetBonusTipTest, SitsOnThePageOrTheWindowAndEitherButtonClosesIt) {
    GetBonusTip* inPage = open(true, 1, 0, 0);
    EXPECT_EQ(inPage->box()->position(), Vec2(314, -317));
    EXPECT_EQ(inPage->box()->contentSize(), eng::Size(544, 430));
    EXPECT_EQ(inPage->closeButton()->position(), Vec2(544 + 15, 430 + 9));
    EXPECT_EQ(inPage->okButton()->position(), Vec2(272, 60));
    inPage->removeFromParent();

    for (bool viaClose : {true, false}) {
        GetBonusTip* tip = open(false, 1, 0, 0);
        EXPECT_EQ(tip->box()->position(), Vec2(320, 480 + 25));
        // Closing takes the window off its parent, which may drop the last reference. This one
        // keeps it alive so that its parent can still be read after the tap.
        eng::Retained<GetBonusTip> watch(tip);
        frames(6);
        // From here on the record must end up with exactly one tap sound, so the touch beside the
        // box has to stay silent as well.
        audio.clearRecord();
        // Taps beside the box reach nothing beneath it.
        addProbe("below", 0);
        tap(Vec2(20, 20));
        EXPECT_TRUE(journal.empty());
        tap(centreOf(viaClose ? tip->closeButton() : tip->okButton()));
        EXPECT_EQ(tip->parent(), nullptr);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{kButtonTapSound});
    }
}

} // namespace
