// The animation catalogue: the file's grammar entry by entry, the frame animations it hands
// to the engine's cache, and the shipped file read the way a battle reads it.
#include <string>

#include "Classes/Model/ScrambledPackage.h"
#include "AnimationFixture.h"
#include "engine/base/Log.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/SpriteFrame.h"

namespace {

using eng::BlendFactor;
using eng::BlendFunc;

// Asks the engine's shared cache rather than the catalogue, so a test can tell a frame animation
// that was really handed over from one that is just listed. Null means the cache holds nothing
// under that name.
eng::Animation* cached(const char* name) { return eng::AnimationCache::instance().get(name); }

// Checks the name and code tables against each other in both directions, then just outside their
// ends.
TEST(AnimConfigTest, TypeNamesAndCodesGoBothWays) {
    // The position in this array is the expected code, so "sprite_frames" at index 3 must map to 3
    // and back. Reordering the names here changes what is tested.
    const char* names[] = {"single_sprite", "sprites", "single_sprite_frame", "sprite_frames",
                           "particle",      "streak",  "beam"};
    for (int type = 0; type < 7; ++type) {
        EXPECT_STREQ(names[type], AnimConfig::getAnimationName(type));
        EXPECT_EQ(type, AnimConfig::getAnimationType(names[type]));
    }
    EXPECT_EQ(6, AnimConfig::getAnimationType("beam"));
    // An unknown name and a null one both give -1, a value outside the valid codes 0 to 6.
    EXPECT_EQ(-1, AnimConfig::getAnimationType("img"));
    EXPECT_EQ(-1, AnimConfig::getAnimationType(nullptr));
    // Codes on either side of the range give null, so a caller has to check before using the name
    // as a string.
    EXPECT_EQ(nullptr, AnimConfig::getAnimationName(7));
    EXPECT_EQ(nullptr, AnimConfig::getAnimationName(-1));
}

using AnimManagerTest = AnimationFixture;

TEST_F(AnimManagerTest, ReadsTheShippedFileAsABattleDoes) {
    // The capture has to exist before the load, otherwise reports made while reading would be
    // missed.
    eng::LogCapture log;
    ASSERT_EQ(1, loadShipped());
    EXPECT_FALSE(log.containsSubstring("Assert failed")) << "the shipped file reads without a report";
    EXPECT_EQ(12, catalogue->getTotalAnimations());

    AnimConfig* bullet = catalogue->getAnimation("bullet");
    ASSERT_NE(nullptr, bullet);
    EXPECT_EQ(kAnimSpriteFrames, bullet->type);
    ASSERT_TRUE(bullet->frames);
    EXPECT_FALSE(bullet->frames->forever);
    // "bullet" sets no blend of its own; "thruster" below is the opposite case for both flags.
    EXPECT_FALSE(bullet->frames->hasBlend);
    ASSERT_NE(nullptr, cached("bullet"));
    // Four frames at 0.05 s make one pass of 0.2 s, the length the player's tests rely on when
    // they wait for an explosion to end.
    EXPECT_EQ(4u, cached("bullet")->frameCount());
    EXPECT_FLOAT_EQ(0.05f, cached("bullet")->delayPerFrame());
    EXPECT_EQ(1u, cached("bullet")->loops());

    AnimConfig* thruster = catalogue->getAnimation("thruster");
    ASSERT_NE(nullptr, thruster);
    EXPECT_TRUE(thruster->frames->forever);
    EXPECT_TRUE(thruster->frames->hasBlend);
    EXPECT_EQ(BlendFunc(BlendFactor::SrcAlpha, BlendFactor::One), thruster->frames->blend);
    // Its frames come from the thruster batch's texture.
    eng::SpriteFrame* flame = cached("thruster")->frames()[0];
    // Compares texture pointers: the frame must share the texture already in the cache, not hold a
    // second copy of the same picture.
    EXPECT_EQ(flame->texture(), eng::TextureCache::instance().get("Fighters/plainFire.png"));

    EXPECT_EQ(nullptr, catalogue->getAnimation("explosion"));
}

TEST_F(AnimManagerTest, ReadsTheScrambledPackageFile) {
    ScrambledPackage package("animation-file");
    package.writeScrambled("animations.xml",
                           "<animations><dust type=\"particle\"/>"
                           "<glow type=\"single_sprite\" file=\"img/Bullet/shield01.png\"/></animations>");
    // The result is a success flag and not a count: this file holds two entries and still returns
    // 1.
    EXPECT_EQ(1, catalogue->loadFromRawFileNamed("animations.xml", nullptr));
    EXPECT_EQ(2, catalogue->getTotalAnimations());
    EXPECT_EQ("img/Bullet/shield01.png", catalogue->getAnimation("glow")->file);
    // A file that isn't there and a null name both fail with 0.
    EXPECT_EQ(0, catalogue->loadFromRawFileNamed("missing.xml", nullptr));
    EXPECT_EQ(0, catalogue->loadFromRawFileNamed(nullptr, nullptr));
}

// Loads eight entries in one go, covering six of the seven types; "sprite_frames" has tests of its
// own below. Streak and beam appear twice, once with full values and once with incomplete ones.
TEST_F(AnimManagerTest, EntriesOfEachTypeKeepTheirModel) {
    ASSERT_EQ(1, load("<glow type=\"single_sprite\" file=\"img/Bullet/shield01.png\"/>"
                      "<bar type=\"single_sprite_frame\" file=\"plain_life_pro.png\"/>"
                      "<pics type=\"sprites\" frames=\"img/Bullet/shield01.png,,img/Bullet/shield_light.png\" delay=\"0.1\"/>"
                      "<dust type=\"particle\" file=\"ignored\"/>"
                      "<trail type=\"streak\" fade=\"0.3\" min_seg=\"\" stroke=\"8\" color=\"255,200,0\" texture=\"t.png\"/>"
                      "<grey type=\"streak\" color=\"1,2\" texture=\"t.png\"/>"
                      "<ray type=\"beam\" file=\"img/anim/ring.png\" light=\"ring_01.png\" density=\"6\" "
                      "blend_func=\"770,1\" color=\"0,255,255\" ttl=\"0.4\" time_diff=\"0.02\" extra=\"x\"/>"
                      "<plain type=\"beam\" file=\"beamsheet\" light=\"l.png\" blend_func=\"770\"/>"));
    EXPECT_EQ(8, catalogue->getTotalAnimations());

    EXPECT_EQ("img/Bullet/shield01.png", catalogue->getAnimation("glow")->file);
    EXPECT_EQ(kAnimSingleSpriteFrame, catalogue->getAnimation("bar")->type);
    EXPECT_EQ("plain_life_pro.png", catalogue->getAnimation("bar")->file);

    // Image frames: each whole picture is one frame; empty names are skipped.
    ASSERT_NE(nullptr, cached("pics"));
    EXPECT_EQ(2u, cached("pics")->frameCount());
    // The second frame is the third piece of the list, so the empty name between the two commas
    // leaves no gap in the numbering.
    EXPECT_EQ(cached("pics")->frames()[1]->texture(), eng::TextureCache::instance().get("img/Bullet/shield_light.png"));

    AnimConfig* dust = catalogue->getAnimation("dust");
    EXPECT_EQ(kAnimParticle, dust->type);
    // A particle entry carries none of the three models, so code that reads one must look at the
    // type or test the pointer first.
    EXPECT_FALSE(dust->frames || dust->streak || dust->beam);

    const StreakModel& trail = *catalogue->getAnimation("trail")->streak;
    EXPECT_FLOAT_EQ(0.3f, trail.fade);
    // An attribute that is present but empty reads as 0 and doesn't spoil the rest of the entry.
    EXPECT_FLOAT_EQ(0, trail.minSegment);
    EXPECT_FLOAT_EQ(8, trail.stroke);
    EXPECT_EQ(eng::Color3B(255, 200, 0), trail.color);
    EXPECT_EQ("t.png", trail.texture);
    // "1,2" has two parts where a colour needs three. The whole colour stays black; the parts that
    // were given are not used as (1, 2, 0).
    EXPECT_EQ(eng::Color3B(0, 0, 0), catalogue->getAnimation("grey")->streak->color);

    // A beam's sheet: the image's name with ".plist" is read into the frame cache.
    const BeamModel& ray = *catalogue->getAnimation("ray")->beam;
    EXPECT_EQ("img/anim/ring.png", ray.sheetFile);
    EXPECT_EQ("ring_01.png", ray.light);
    EXPECT_FLOAT_EQ(6, ray.density);
    // The two numbers of "770,1" are the source and destination factors, in that order.
    EXPECT_EQ(BlendFunc(BlendFactor::SrcAlpha, BlendFactor::One), ray.blend);
    EXPECT_EQ(eng::Color3B(0, 255, 255), ray.color);
    EXPECT_FLOAT_EQ(0.4f, ray.lifetime);
    EXPECT_FLOAT_EQ(0.02f, ray.timeStep);
    // The picture "img/anim/ring.png" leads to the sheet "img/anim/ring.plist", and the light's
    // name is then found among that sheet's frames.
    EXPECT_TRUE(eng::SpriteFrameCache::instance().isFileLoaded("img/anim/ring.plist"));
    EXPECT_NE(nullptr, eng::SpriteFrameCache::instance().get("ring_01.png"));
    // No '.' in the name: no sheet; one blend factor: the blend is left as it was.
    const BeamModel& plain = *catalogue->getAnimation("plain")->beam;
    EXPECT_EQ(BlendFunc(), plain.blend);
    EXPECT_FALSE(eng::SpriteFrameCache::instance().isFileLoaded("beamsheet.plist"));
}

// Tells apart an attribute that is missing, empty, a dash, a count or negative. A missing one
// means a single pass, while an empty one gives 0 loops.
TEST_F(AnimManagerTest, RepeatGivesTheLoopCountOrForever) {
    const struct {
        const char* attribute;   // inside the element
        unsigned loops;
        // Endless play is carried by this flag alone: for "-" the loop count stays 1, so code that
        // reads just the count would play it once.
        bool forever;
    } cases[] = {
        {"", 1, false},
        {" repeate=\"-\"", 1, true},
        {" repeate=\"3\"", 3, false},
        {" repeate=\"\"", 0, false},
        {" repeate=\"-2\"", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        // The first entry of a name stays, so without emptying the catalogue the second "boom"
        // would be refused and every later case would see the first one's loops.
        catalogue->removeAllAnimations();
        ASSERT_EQ(1, load(std::string("<boom type=\"sprite_frames\" file=\"img/anim/bullet.plist\" "
                                      "frames=\"bullet_01.png\" delay=\"0.05\"") +
                          c.attribute + "/>"));
        ASSERT_NE(nullptr, cached("boom"));
        // "-2" must come out as 0; stored straight into an unsigned count it would wrap to a huge
        // number of loops.
        EXPECT_EQ(c.loops, cached("boom")->loops());
        EXPECT_EQ(c.forever, catalogue->getAnimation("boom")->frames->forever);
    }
}

// Covers the two ways of naming frames: a comma list, and "*format:first:last" with both ends
// included, so 1:3 gives three frames. The format must take exactly one integer, which rules out
// "%s" and "%02d%d". A reversed range is empty without a report, while a malformed or oversized
// one is empty with a report.
TEST_F(AnimManagerTest, FrameRangesAndLists) {
    const struct {
        const char* frames;
        // Frames that end up in the animation. In the last case "missing.png" isn't in the frame
        // cache and drops out quietly, leaving 1.
        size_t count;
        const char* report;   // part of an assertion line, or empty
    } cases[] = {
        {"*bullet_%02d.png:1:3", 3, ""},
        {"*bullet_%02d.png:3:1", 0, ""},
        {"*bullet_%02d.png:1", 0, "a format, a first and a last"},
        {"*bullet_%s.png:1:3", 0, "one integer conversion"},
        {"*bullet_%02d%d.png:1:3", 0, "one integer conversion"},
        {"*bullet_%02d.png:1:2000000000", 0, "too many frames"},
        {"*bullet_%1884860596d.png:1:3", 0, "one integer conversion"},
        {"bullet_01.png,,bullet_04.png,", 2, ""},
        {"bullet_01.png,missing.png", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        catalogue->removeAllAnimations();
        // A fresh capture for each case keeps one case's report from deciding the next.
        eng::LogCapture log;
        ASSERT_EQ(1, load(std::string("<boom type=\"sprite_frames\" file=\"img/anim/bullet.plist\" frames=\"") +
                          c.frames + "\" delay=\"0.05\"/>"));
        // Even a refused frame list leaves an animation in the cache, with no frames in it, so
        // finding it by name doesn't prove there is something to show.
        ASSERT_NE(nullptr, cached("boom"));
        EXPECT_EQ(c.count, cached("boom")->frameCount());
        // An empty expected text means that no assertion line at all may appear, not that the text
        // is left unchecked.
        if (*c.report) {
            EXPECT_TRUE(log.containsSubstring(c.report));
        } else {
            EXPECT_FALSE(log.containsSubstring("Assert failed"));
        }
    }
    // The range's numbers are the frames' numbers.
    catalogue->removeAllAnimations();
    // Starting at 2 shows that the first number goes into the file name: 2:3 has to give bullet_02
    // and bullet_03, not the first two frames of the sheet.
    load("<boom type=\"sprite_frames\" file=\"img/anim/bullet.plist\" frames=\"*bullet_%02d.png:2:3\" delay=\"0.05\"/>");
    EXPECT_EQ(eng::SpriteFrameCache::instance().get("bullet_02.png"), cached("boom")->frames()[0]);
    EXPECT_EQ(eng::SpriteFrameCache::instance().get("bullet_03.png"), cached("boom")->frames()[1]);
}

TEST_F(AnimManagerTest, BadEntriesAreReportedAndStillListed) {
    eng::LogCapture log;
    // Four different gaps: no type, an unknown type, a picture without a file, and an image list
    // without frames. The load still returns 1, so a caller learns of them from the log alone.
    ASSERT_EQ(1, load("<plain/>"
                      "<odd type=\"img\"/>"
                      "<glow type=\"single_sprite\"/>"
                      "<boom type=\"sprites\" delay=\"0.1\"/>"));
    EXPECT_TRUE(log.contains("Assert failed: invalid anim config"));
    // The text has to match the logged message letter for letter, spelling included.
    EXPECT_TRUE(log.contains("Assert failed: Unkown animation type"));
    EXPECT_TRUE(log.contains("Assert failed: no frames found"));
    EXPECT_TRUE(log.contains("Animation Type: img"));
    EXPECT_EQ(4, catalogue->getTotalAnimations());
    // A missing type and an unknown one end the same way, as listed entries of type kAnimNone.
    EXPECT_EQ(kAnimNone, catalogue->getAnimation("plain")->type);
    EXPECT_EQ(kAnimNone, catalogue->getAnimation("odd")->type);
    EXPECT_EQ("", catalogue->getAnimation("glow")->file);
    // The animation exists in the cache but is empty; code that takes frames()[0] must check the
    // count first.
    EXPECT_EQ(0u, cached("boom")->frameCount());
}

// Checks where reading starts in a nested document, and that a repeated name is reported and
// ignored, within one file as well as across two loads.
TEST_F(AnimManagerTest, TheFirstEntryOfANameStays) {
    eng::LogCapture log;
    const std::string nested = "<package><before type=\"particle\"/><animations><dust type=\"particle\"/></animations></package>";
    ASSERT_EQ(1, catalogue->parseFromXml(nested.data(), nested.size(), nullptr));
    EXPECT_EQ(nullptr, catalogue->getAnimation("before")) << "elements before the root are passed over";
    EXPECT_NE(nullptr, catalogue->getAnimation("dust"));
    // Clears "dust" so that the count after the next load is that of "glow" alone.
    catalogue->removeAllAnimations();
    ASSERT_EQ(1, load("<glow type=\"single_sprite\" file=\"first.png\"/><glow type=\"single_sprite\" file=\"second.png\"/>"));
    EXPECT_TRUE(log.contains("Assert failed: Animation Loaded!"));
    EXPECT_EQ(1, catalogue->getTotalAnimations());
    EXPECT_EQ("first.png", catalogue->getAnimation("glow")->file);

    // A battle read again: every name is reported, the entries in use stay the same.
    AnimConfig* bullet = nullptr;
    ASSERT_EQ(1, loadShipped());
    bullet = catalogue->getAnimation("bullet");
    ASSERT_EQ(1, loadShipped());
    // The same pointer, not just an equal entry: whoever kept the config from the first load can
    // go on using it after the second.
    EXPECT_EQ(bullet, catalogue->getAnimation("bullet"));
    // Twelve shipped entries plus the "glow" loaded above. The second read adds nothing.
    EXPECT_EQ(13, catalogue->getTotalAnimations());
    // Refusing the repeated entry must not take the first one's animation out of the engine's
    // cache.
    ASSERT_NE(nullptr, cached("bullet"));
}

TEST_F(AnimManagerTest, EmptyingDropsTheFrameAnimationsFromTheEngine) {
    ASSERT_EQ(1, loadShipped());
    // Establishes that the animation was there, so that the null after emptying means something.
    ASSERT_NE(nullptr, cached("bullet"));
    eng::LogCapture log;
    catalogue->removeAllAnimations();
    EXPECT_EQ(0, catalogue->getTotalAnimations());
    EXPECT_EQ(nullptr, catalogue->getAnimation("bullet"));
    // The catalogue and the engine's cache are separate stores; emptying the first has to clear
    // its names from the second too.
    EXPECT_EQ(nullptr, cached("bullet"));
    EXPECT_EQ(nullptr, cached("mineral"));
    EXPECT_TRUE(log.contains("AnimManager::removeAllAnimations"));
}

TEST_F(AnimManagerTest, RefusesWhatCannotBeRead) {
    eng::LogCapture log;
    // Null text with a length, and text with a length of zero, are both turned away before any
    // parsing result could count.
    EXPECT_EQ(0, catalogue->parseFromXml(nullptr, 10, nullptr));
    EXPECT_EQ(0, catalogue->parseFromXml("<animations/>", 0, nullptr));
    EXPECT_TRUE(log.containsSubstring("function:parseFromXml"));
    EXPECT_EQ(0, load("<unclosed>"));
    // Neither a null name nor a null config becomes an entry, which the count of 0 below confirms
    // together with the failed loads.
    catalogue->setAnimation(nullptr, new AnimConfig());
    catalogue->setAnimation("none", nullptr);
    EXPECT_EQ(0, catalogue->getTotalAnimations());
    EXPECT_FALSE(catalogue->loadAnimNamed("none"));
    ASSERT_EQ(1, load("<dust type=\"particle\"/>"));
    EXPECT_TRUE(catalogue->loadAnimNamed("dust"));
    // Loading by name leaves its mark on the entry itself; a name that isn't listed just gives
    // false.
    EXPECT_TRUE(catalogue->getAnimation("dust")->loaded);
}

} // namespace
