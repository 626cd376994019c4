/*
 * Feeds small XML scenes to SceneReader::load and checks the node tree that comes back, or the
 * null and single log line that a rejected scene gives. The fixture writes a scene and its images
 * into a package folder, and tests load by package path. The label factory and the two caches are
 * shared by the whole process, so they are put back after each test. Log lines count as part of
 * the result: a LogCapture must exist before load runs to see its messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/fixtures/PackageDir.h"

namespace {

using eng::LogCapture;
using eng::Node;
using eng::SceneReader;
using eng::Size;
using eng::Sprite;
using eng::Vec2;

// Seven nodes: the root, its four children and two grandchildren. The node tagged 444 comes last
// in the text but has z -2, so file order and draw order differ and a reader that skipped sorting
// would be caught.
const char* kCaptain = R"(<?xml version="1.0" encoding="UTF-8"?>
<scene>
  <node tag="5000" x="240" y="0" z="10" name="root" width="320" height="200">
    <node type="sprite" image="img/captains/face.png" tag="111" x="120" y="80" anchorX="0" anchorY="0.25"
          scale="2" rotation="30" opacity="128" r="255" g="100" b="0" flipX="true"/>
    <node type="sprite" frame="badge.png" sheet="img/badges.plist" tag="222" x="-4.5" scaleX="0.5" scaleY="-1"
          visible="false"/>
    <node type="label" text="Ready" font="Arial" size="24" tag="333" x="10" g="7"/>
    <node tag="444" z="-2">
      <node tag="1"/>
      <node tag="2"/>
    </node>
  </node>
</scene>
)";

// The 12 by 10 frame is smaller than the 16 by 16 sheet, so a sprite showing the full texture
// would fail the size check.
const char* kBadges = R"(<plist><dict><key>frames</key><dict>
  <key>badge.png</key><dict><key>frame</key><string>{{0,0},{12,10}}</string></dict>
</dict></dict></plist>)";

class SceneReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pkg.writePng("img/captains/face.png", 40, 60));
        ASSERT_TRUE(pkg.writePng("img/badges.png", 16, 16));
        pkg.write("img/badges.plist", kBadges);
        pkg.write("img/captains/captain_1.ccbi", kCaptain);
    }
    // A factory set by one test would otherwise serve the next, and the first test's lambda refers
    // to a string on that test's stack. The pool is drained last to drop what the test left there.
    void TearDown() override {
        SceneReader::setLabelFactory(nullptr);
        eng::SpriteFrameCache::instance().removeAll();
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
    }
    testfx::PackageDir pkg{"scenes"};
};

TEST_F(SceneReaderTest, BuildsTheTreeWithItsPropertiesAndOrder) {
    std::string labelArgs;
    SceneReader::setLabelFactory([&labelArgs](const std::string& text, const std::string& font, float size) {
        // The cast gives "24"; std::to_string on the float itself would give "24.000000".
        labelArgs = text + "|" + font + "|" + std::to_string(static_cast<int>(size));
        Node* n = Node::create();
        n->setName("label");
        return n;
    });
    LogCapture log;
    Node* root = SceneReader::load("img/captains/captain_1.ccbi");
    ASSERT_NE(root, nullptr);
    // The streamed part is evaluated only on failure, so lines()[0] is not read from an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    // The root comes back autoreleased: a caller that wants it past the next drain must retain it.
    EXPECT_TRUE(eng::AutoreleasePool::instance().contains(root));

    EXPECT_EQ(root->tag(), 5000);
    EXPECT_EQ(root->name(), "root");
    EXPECT_EQ(root->position(), Vec2(240, 0));
    EXPECT_EQ(root->zOrder(), 10);
    EXPECT_EQ(root->contentSize(), Size(320, 200));
    ASSERT_EQ(root->childCount(), 4u);

    // In draw order: z -2 first, then the rest in file order.
    const auto& kids = root->children();
    EXPECT_EQ(kids[0]->tag(), 444);
    EXPECT_EQ(kids[1]->tag(), 111);
    EXPECT_EQ(kids[2]->tag(), 222);
    EXPECT_EQ(kids[3]->tag(), 333);
    EXPECT_EQ(kids[0]->zOrder(), -2);
    ASSERT_EQ(kids[0]->childCount(), 2u);
    EXPECT_EQ(kids[0]->children()[0]->tag(), 1);
    EXPECT_EQ(kids[0]->children()[1]->tag(), 2);

    auto* face = root->getChildByTagAs<Sprite>(111);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->position().x, 120);   // what the captain panel reads
    EXPECT_EQ(face->contentSize(), Size(40, 60));
    EXPECT_EQ(face->anchorPoint(), Vec2(0, 0.25f));
    // A single scale attribute sets both axes; the badge below sets them one by one.
    EXPECT_EQ(face->scaleX(), 2);
    EXPECT_EQ(face->scaleY(), 2);
    EXPECT_EQ(face->rotation(), 30);
    EXPECT_EQ(face->opacity(), 128);
    EXPECT_EQ(face->color(), eng::Color3B(255, 100, 0));
    EXPECT_TRUE(face->isFlipX());
    EXPECT_FALSE(face->isFlipY());
    EXPECT_TRUE(face->isVisible());

    auto* badge = root->getChildByTagAs<Sprite>(222);
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isFrameDisplayed(eng::SpriteFrameCache::instance().get("badge.png")));
    EXPECT_EQ(badge->contentSize(), Size(12, 10));
    EXPECT_EQ(badge->position(), Vec2(-4.5f, 0));
    EXPECT_EQ(badge->scaleX(), 0.5f);
    EXPECT_EQ(badge->scaleY(), -1);
    EXPECT_FALSE(badge->isVisible());

    Node* label = root->getChildByTag(333);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->name(), "label");
    EXPECT_EQ(labelArgs, "Ready|Arial|24");
    // The scene gives g alone, so r and b stay at 255. The reader sets the colour on the node the
    // factory made.
    EXPECT_EQ(label->color(), eng::Color3B(255, 7, 255));

    // The root is the only reference handed out; the tree dies with it.
    eng::Retained<Node> keep(root);
    // Retained and the pool each hold a reference; the drain drops the pool's and leaves one.
    eng::AutoreleasePool::instance().drain();
    EXPECT_EQ(keep->refCount(), 1u);
    long live = eng::Object::liveCount();
    keep.reset();
    EXPECT_LE(eng::Object::liveCount(), live - 7);   // all seven nodes
}

TEST_F(SceneReaderTest, LabelsAreTrueTypeLabelsByDefault) {
    LogCapture log;
    Node* root = SceneReader::load("img/captains/captain_1.ccbi");
    ASSERT_NE(root, nullptr);
    auto* label = root->getChildByTagAs<eng::Label>(333);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "Ready");
    EXPECT_EQ(label->fontName(), "Arial");
    EXPECT_EQ(label->fontSize(), 24);
    EXPECT_EQ(label->position(), Vec2(10, 0));
    EXPECT_GT(label->contentSize().width, 0);
}

// A null from the factory does not fail the load: the reader logs one line naming the scene, puts
// a plain node in the label's place and still applies tag and position to it.
TEST_F(SceneReaderTest, ALabelThatCannotBeMadeLeavesAPlainNode) {
    SceneReader::setLabelFactory([](const std::string&, const std::string&, float) { return nullptr; });
    LogCapture log;
    Node* root = SceneReader::load("img/captains/captain_1.ccbi");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("captain_1.ccbi"), std::string::npos);
    Node* label = root->getChildByTag(333);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->position(), Vec2(10, 0));
    EXPECT_EQ(root->childCount(), 4u);
}

TEST_F(SceneReaderTest, MissingImageOrFrameStillBuildsAndSaysSo) {
    pkg.write("scenes/holes.ccbi", R"(<scene><node>
        <node type="sprite" image="img/none.png" tag="1"/>
        <node type="sprite" frame="none.png" tag="2"/>
      </node></scene>)");
    LogCapture log;
    Node* root = SceneReader::load("scenes/holes.ccbi");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
    ASSERT_NE(root->getChildByTagAs<Sprite>(1), nullptr);
    // A missing image gives a sprite with a placeholder texture, not a null one.
    EXPECT_TRUE(root->getChildByTagAs<Sprite>(1)->texture()->isPlaceholder());
    ASSERT_NE(root->getChildByTagAs<Sprite>(2), nullptr);
}

TEST_F(SceneReaderTest, BrokenFilesGiveNullAndOneLine) {
    // Whatever the defect and however deep it sits, the whole load fails and no partial tree comes
    // back. Names are case-sensitive (scalex is not scaleX), and a number with trailing text such
    // as 12px is refused.
    struct Case {
        const char* what;
        const char* text;
    } cases[] = {
        {"malformed", "<scene><node tag=\"1\"></scene>"},
        {"not a scene", "<nodes><node/></nodes>"},
        {"empty scene", "<scene/>"},
        {"two roots", "<scene><node/><node/></scene>"},
        {"unknown type", "<scene><node type=\"button\"/></scene>"},
        {"unknown element", "<scene><node><sprite/></node></scene>"},
        {"unknown attribute", "<scene><node><node scalex=\"2\"/></node></scene>"},
        {"attribute of another kind", "<scene><node text=\"hi\"/></scene>"},
        {"not a number", "<scene><node><node x=\"12px\"/></node></scene>"},
        {"tag not an integer", "<scene><node tag=\"1.5\"/></scene>"},
        {"opacity out of range", "<scene><node opacity=\"300\"/></scene>"},
        {"bad boolean", "<scene><node visible=\"yes\"/></scene>"},
        {"image and frame", "<scene><node type=\"sprite\" image=\"a.png\" frame=\"b.png\"/></scene>"},
        {"negative size", "<scene><node width=\"-1\"/></scene>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same path is rewritten for each case, so load has to read the file again each time;
        // a result remembered by path would break the test.
        pkg.write("map_image/map-1.ccbi", c.text);
        // Made anew in each round, so the count of one line covers this case alone.
        LogCapture log;
        EXPECT_EQ(SceneReader::load("map_image/map-1.ccbi"), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("map_image/map-1.ccbi"), std::string::npos) << log.lines()[0];
    }
}

TEST_F(SceneReaderTest, MissingFileGivesNullAndOneLine) {
    LogCapture log;
    EXPECT_EQ(SceneReader::load("img/captains/captain_99.ccbi"), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("captain_99.ccbi"), std::string::npos);
}

} // namespace
