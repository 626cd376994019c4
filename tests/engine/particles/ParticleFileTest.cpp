/*
 * Writes small particle files into a package folder and checks what the loader makes of them. A
 * full file is followed from its text to a ParticleConfig and on to a live ParticleSystem with its
 * texture, and a sparse one shows which values are filled in. Broken and missing files must give
 * null and exactly one log line naming the file. Log lines are counted through a LogCapture, which
 * has to be open before the load it watches.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleFile.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/fixtures/PackageDir.h"

namespace {

using eng::BlendFactor;
using eng::LogCapture;
using eng::ParticleConfig;
using eng::ParticlePositionType;

// Wraps the keys in the smallest complete document, so each case spells out just the keys it is
// about.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + body + "</dict></plist>\n";
}

// Every numeric variance differs from the value it belongs to, so a reader that mixed up a key
// with its Var partner would fail. speedVar is written as an integer among reals to show that a
// number may come in either form.
const std::string kPortal = plist(R"(
  <key>emitter</key><string>gravity</string>
  <key>capacity</key><integer>120</integer>
  <key>duration</key><real>0.9</real>
  <key>rate</key><real>240</real>
  <key>life</key><real>0.8</real>        <key>lifeVar</key><real>0.2</real>
  <key>speed</key><real>60</real>        <key>speedVar</key><integer>10</integer>
  <key>heading</key><real>45</real>      <key>headingVar</key><real>180</real>
  <key>gravity</key><string>{0,-30}</string>
  <key>radialAccel</key><real>-5</real>  <key>radialAccelVar</key><real>1</real>
  <key>tangentialAccel</key><real>7</real> <key>tangentialAccelVar</key><real>2</real>
  <key>startSize</key><real>16</real>    <key>startSizeVar</key><real>4</real>
  <key>endSize</key><real>2</real>       <key>endSizeVar</key><real>1</real>
  <key>startSpin</key><real>10</real>    <key>startSpinVar</key><real>5</real>
  <key>endSpin</key><real>90</real>      <key>endSpinVar</key><real>15</real>
  <key>startColor</key><string>{1,0.8,0.2,1}</string>
  <key>startColorVar</key><string>{0,0.1,0.1,0}</string>
  <key>endColor</key><string>{0.5,0,0,0}</string>
  <key>endColorVar</key><string>{0,0,0,0.25}</string>
  <key>spawnArea</key><string>{8,4}</string>
  <key>texture</key><string>spark.png</string>
  <key>blendSource</key><string>srcAlpha</string>
  <key>blendDestination</key><string>one</string>
  <key>position</key><string>grouped</string>
)");

class ParticleFileTest : public ::testing::Test {
protected:
    // Loading a system puts its texture in the shared cache; emptying it keeps spark.png of one
    // test from being served to another.
    void TearDown() override {
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
    }
    // Holds the files a test writes. The framework builds a new fixture object for each test, so
    // this member is constructed anew each time.
    testfx::PackageDir pkg{"particles"};
};

TEST_F(ParticleFileTest, ReadsEveryKey) {
    pkg.write("effects/portal.plist", kPortal);
    // The image must exist before the load, because the texture path is resolved beside the plist.
    // ASSERT is used since the texture checks below mean nothing without it.
    ASSERT_TRUE(pkg.writePng("effects/spark.png", 8, 8));
    // Stays open to the end of the test, so it covers both the plain load here and the create call
    // further down.
    LogCapture log;
    std::optional<ParticleConfig> c = eng::loadParticleFile("effects/portal.plist");
    ASSERT_TRUE(c.has_value());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(c->capacity, 120u);
    EXPECT_FLOAT_EQ(c->duration, 0.9f);
    EXPECT_FLOAT_EQ(c->rate, 240);
    EXPECT_FLOAT_EQ(c->life, 0.8f);
    EXPECT_FLOAT_EQ(c->lifeVar, 0.2f);
    EXPECT_FLOAT_EQ(c->speed, 60);
    EXPECT_FLOAT_EQ(c->speedVar, 10);
    EXPECT_FLOAT_EQ(c->heading, 45);
    EXPECT_FLOAT_EQ(c->headingVar, 180);
    EXPECT_EQ(c->gravity, eng::Vec2(0, -30));
    EXPECT_FLOAT_EQ(c->radialAccel, -5);
    EXPECT_FLOAT_EQ(c->radialAccelVar, 1);
    EXPECT_FLOAT_EQ(c->tangentialAccel, 7);
    EXPECT_FLOAT_EQ(c->tangentialAccelVar, 2);
    EXPECT_FLOAT_EQ(c->startSize, 16);
    EXPECT_FLOAT_EQ(c->startSizeVar, 4);
    EXPECT_FLOAT_EQ(c->endSize, 2);
    EXPECT_FLOAT_EQ(c->endSizeVar, 1);
    EXPECT_FLOAT_EQ(c->startSpin, 10);
    EXPECT_FLOAT_EQ(c->startSpinVar, 5);
    EXPECT_FLOAT_EQ(c->endSpin, 90);
    EXPECT_FLOAT_EQ(c->endSpinVar, 15);
    EXPECT_FLOAT_EQ(c->startColor.g, 0.8f);
    EXPECT_FLOAT_EQ(c->startColorVar.b, 0.1f);
    EXPECT_FLOAT_EQ(c->endColor.r, 0.5f);
    EXPECT_FLOAT_EQ(c->endColor.a, 0);
    EXPECT_FLOAT_EQ(c->endColorVar.a, 0.25f);
    EXPECT_EQ(c->spawnArea, eng::Vec2(8, 4));
    EXPECT_EQ(c->texture, "effects/spark.png");   // found beside the file
    EXPECT_EQ(c->blend, eng::BlendFunc(BlendFactor::SrcAlpha, BlendFactor::One));
    EXPECT_EQ(c->position, ParticlePositionType::Grouped);

    // The same file through the other entry point: the config must reach the system, and a width
    // of 8 shows that the texture is the image written above.
    eng::ParticleSystem* p = eng::ParticleSystem::create("effects/portal.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->positionType(), ParticlePositionType::Grouped);
    ASSERT_NE(p->texture(), nullptr);
    EXPECT_EQ(p->texture()->pixelWidth(), 8);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ParticleFileTest, DefaultsForWhatIsLeftOut) {
    // Parses text directly, so no file is written. Capacity and life are given because the default
    // rate is worked out from them.
    std::optional<ParticleConfig> c =
        eng::parseParticleFile(plist("<key>capacity</key><integer>50</integer><key>life</key><real>2</real>"), nullptr);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->duration, ParticleConfig::kForever);
    // 50 / 2 = 25 per second: with each particle living 2 s, that rate keeps about 50 alive, which
    // is just the capacity.
    EXPECT_FLOAT_EQ(c->rate, 25);   // capacity / life
    // Any negative size carries this meaning, so the sign is checked and not a particular number.
    EXPECT_LT(c->endSize, 0);       // keeps the start size
    EXPECT_EQ(c->position, ParticlePositionType::Free);
    EXPECT_EQ(c->blend, eng::BlendFunc::normal());
    EXPECT_TRUE(c->texture.empty());
}

TEST_F(ParticleFileTest, BadFilesAreRefusedWithOneLine) {
    // A valid capacity for the cases that test another key; without it they would be refused for
    // the missing capacity and prove nothing about the key they name. The cases on capacity itself
    // leave it out.
    const std::string cap = "<key>capacity</key><integer>10</integer>";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"malformed", "<plist><dict><key>capacity</key>"},
        {"no capacity", plist("<key>life</key><real>1</real>")},
        {"capacity zero", plist("<key>capacity</key><integer>0</integer>")},
        {"capacity real", plist("<key>capacity</key><real>10.5</real>")},
        {"unknown key", plist(cap + "<key>lifeSpan</key><real>1</real>")},
        {"number as string", plist(cap + "<key>speed</key><string>fast</string>")},
        {"negative variance", plist(cap + "<key>lifeVar</key><real>-1</real>")},
        {"duration below -1", plist(cap + "<key>duration</key><real>-2</real>")},
        {"colour with three parts", plist(cap + "<key>startColor</key><string>{1,1,1}</string>")},
        {"colour above one", plist(cap + "<key>endColor</key><string>{1,2,1,1}</string>")},
        {"gravity not a pair", plist(cap + "<key>gravity</key><string>0,-10</string>")},
        {"unknown blend", plist(cap + "<key>blendSource</key><string>additive</string>")},
        {"unknown position", plist(cap + "<key>position</key><string>sticky</string>")},
        {"other emitter", plist(cap + "<key>emitter</key><string>radius</string>")},
        {"bad number", plist(cap + "<key>life</key><real>1.5s</real>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pkg.write("effects/bad.plist", c.text);
        // Opened inside the loop so that the count starts at zero for each case.
        LogCapture log;
        EXPECT_EQ(eng::ParticleSystem::create("effects/bad.plist"), nullptr);
        // One line exactly: silence would hide the cause, and more would report one error twice.
        // ASSERT also protects the index into lines() below.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("effects/bad.plist"), std::string::npos) << log.lines()[0];
    }
}

TEST_F(ParticleFileTest, MissingFileGivesNullAndOneLine) {
    LogCapture log;
    EXPECT_EQ(eng::ParticleSystem::create("effects/none.plist"), nullptr);
    // A file that cannot be read follows the same rule as one that cannot be parsed: null, and a
    // single line with its path.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("effects/none.plist"), std::string::npos);
}

} // namespace
