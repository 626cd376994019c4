// The game's own scene files under Resources/: every one loads with real images, the map
// backgrounds carry the four parallax layers tall enough for their maps, and the captain
// portraits put their bust on the side the text box expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/FileSystem.h"

namespace {

namespace fs = std::filesystem;

// tests/engine/scenefile/ -> the repository root.
fs::path repositoryRoot() { return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path(); }
fs::path resources() { return repositoryRoot() / "Resources"; }

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PackageScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = eng::FileSystem::instance().searchPaths();
        eng::FileSystem::instance().setSearchPaths({resources().string()});
    }
    void TearDown() override {
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
        eng::FileSystem::instance().setSearchPaths(saved_);
    }
    std::vector<std::string> saved_;
};

// Every sprite in the tree shows a real image; the first bad one's name, or "".
std::string placeholderIn(const eng::Node* node) {
    if (auto* sprite = dynamic_cast<const eng::Sprite*>(node)) {
        if (!sprite->texture()) return "a sprite without a texture";
        if (sprite->texture()->isPlaceholder()) return sprite->texture()->name();
    }
    for (size_t i = 0; i < node->childCount(); ++i) {
        std::string bad = placeholderIn(node->children()[i]);
        if (!bad.empty()) return bad;
    }
    return "";
}

// Top edge of a layer: itself and its children, in the layer's parent's space (anchors
// and scales of the layers are 1 and bottom-left, which the map view relies on).
float topOf(const eng::Node* node) {
    float top = node->contentSize().height;
    for (size_t i = 0; i < node->childCount(); ++i) {
        const eng::Node* kid = node->children()[i];
        top = std::max(top, topOf(kid));
    }
    return node->position().y + top;
}

// The vertical spans of a layer and its tiles, in the layer's space, leave no gap.
bool tilesWithoutGaps(const eng::Node* layer) {
    std::vector<std::pair<float, float>> spans{{0.0f, layer->contentSize().height}};
    for (size_t i = 0; i < layer->childCount(); ++i) {
        const eng::Node* kid = layer->children()[i];
        spans.emplace_back(kid->position().y, kid->position().y + kid->contentSize().height);
    }
    std::sort(spans.begin(), spans.end());
    float reached = 0;
    for (const auto& [from, to] : spans) {
        if (from > reached) return false;
        reached = std::max(reached, to);
    }
    return true;
}

TEST_F(PackageScenesTest, EverySceneFileLoadsWithRealImages) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(resources()))
        if (e.is_regular_file() && e.path().extension() == ".ccbi")
            files.push_back(fs::relative(e.path(), resources()).generic_string());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        eng::LogCapture log;
        eng::Node* root = eng::SceneReader::load(path);
        ASSERT_NE(root, nullptr) << (log.lines().empty() ? "" : log.lines()[0]);
        EXPECT_EQ(placeholderIn(root), "");
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
        eng::AutoreleasePool::instance().drain();
    }
}

TEST_F(PackageScenesTest, MapBackgroundsCoverTheirMapsAtEveryParallaxRatio) {
    // The tallest map naming each background.
    std::map<std::string, float> heights;
    const std::regex mapTag("<map\\s[^>]*>");
    const std::regex size("size=\"[0-9.]+;([0-9.]+)\"");
    const std::regex file("file=\"([^\"]+)\"");
    for (const auto& e : fs::directory_iterator(resources() / "Maps")) {
        if (!e.is_regular_file()) continue;
        std::string text = readFile(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), mapTag), end; it != end; ++it) {
            std::string tag = it->str();
            std::smatch s, f;
            if (!std::regex_search(tag, s, size) || !std::regex_search(tag, f, file)) continue;
            float& h = heights[f[1].str()];
            h = std::max(h, std::stof(s[1].str()));
        }
    }
    for (int n = 1; n <= 15; ++n) {
        std::string name = "map_image/map-" + std::to_string(n) + ".ccbi";
        if (!heights.count(name)) heights[name] = 0;   // the support button names them all
    }
    const float kScreenHeight = 960;
    const std::pair<int, float> layers[] = {{111, 1.0f}, {222, 1.1f}, {333, 1.2f}, {444, 1.3f}};
    for (const auto& [name, height] : heights) {
        SCOPED_TRACE(name);
        eng::Node* root = eng::SceneReader::load(name);
        ASSERT_NE(root, nullptr);
        for (const auto& [tag, ratio] : layers) {
            eng::Node* layer = root->getChildByTag(tag);
            ASSERT_NE(layer, nullptr) << "no layer " << tag;
            EXPECT_EQ(layer->position().y, 0) << tag;
            EXPECT_GE(topOf(layer), height * ratio + kScreenHeight) << tag;
            EXPECT_TRUE(tilesWithoutGaps(layer)) << tag;
        }
        eng::AutoreleasePool::instance().drain();
    }
}

TEST_F(PackageScenesTest, CaptainBustsSitOnTheirTextBoxSide) {
    // x < 160: the text box goes to the right of the bust. Captain 4 guides the first
    // battle; the window after it places its text only on that side within the screen.
    const std::pair<int, bool> cases[] = {{1, true}, {2, false}, {3, true}, {4, true}, {5, false}};
    for (const auto& [captain, left] : cases) {
        std::string name = "img/captains/captain_" + std::to_string(captain) + ".ccbi";
        SCOPED_TRACE(name);
        eng::Node* root = eng::SceneReader::load(name);
        ASSERT_NE(root, nullptr);
        ASSERT_GE(root->childCount(), 1u);
        auto* bust = dynamic_cast<eng::Sprite*>(root->children()[0]);
        ASSERT_NE(bust, nullptr);
        EXPECT_EQ(bust->position().x < 160, left) << bust->position().x;
        eng::AutoreleasePool::instance().drain();
    }
}

} // namespace
