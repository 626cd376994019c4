#pragma once
// Shared set-up of the tests that draw real pixels: one offscreen GL ES 2.0 context and
// renderer per test suite, the director's view, and helpers to read and compare pixels.
// Where no context can be had the tests skip, saying why.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageIo.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace engtest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

inline Rgba pixelAt(const eng::Image& img, int x, int y) {
    uint8_t p[4];
    img.pixel(x, y, p);
    return Rgba{p[0], p[1], p[2], p[3]};
}

inline bool near(const Rgba& a, const Rgba& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

inline ::testing::AssertionResult rgbaNear(const char* actualExpr, const char*, const char*, const Rgba& actual,
                                          const Rgba& expected, int tolerance) {
    if (near(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualExpr << " is " << actual << ", expected " << expected << " (within "
                                         << tolerance << ")";
}
#define EXPECT_RGBA_NEAR(actual, expected, tol) EXPECT_PRED_FORMAT3(::engtest::rgbaNear, actual, expected, tol)

// Pixels differing by more than `tolerance` in any channel.
inline size_t countDifferent(const eng::Image& a, const eng::Image& b, int tolerance, int* worst = nullptr) {
    if (a.width != b.width || a.height != b.height) return static_cast<size_t>(-1);
    size_t n = 0;
    int maxDiff = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int d = 0;
        for (size_t k = 0; k < 4; ++k) d = std::max(d, std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])));
        maxDiff = std::max(maxDiff, d);
        if (d > tolerance) ++n;
    }
    if (worst) *worst = maxDiff;
    return n;
}

// A texture whose pixels come from f(x, y), y down from the top row.
inline eng::Texture* makeTexture(const std::string& name, int w, int h,
                                 const std::function<eng::Color4B(int, int)>& f) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            eng::Color4B c = f(x, y);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
        }
    return eng::Texture::create(px.data(), w, h, name);
}

inline std::string referencePath(const std::string& file) {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/reference/" + file;
}

// Set ENG_WRITE_REFERENCE=1 to (re)write the stored images from what is drawn now.
inline bool writingReferences() {
    const char* v = std::getenv("ENG_WRITE_REFERENCE");
    return v && *v && std::string(v) != "0";
}

class GlFixture : public ::testing::Test {
public:
    static constexpr int kSurface = 512;   // the offscreen surface; frames use its bottom-left part

    static void SetUpTestSuite() {
        context() = eng::GlContext::createOffscreen(kSurface, kSurface);
        if (context()) renderer() = eng::GlRenderer::create();
    }
    static void TearDownTestSuite() {
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
        renderer().reset();
        context().reset();
    }

protected:
    static std::unique_ptr<eng::GlContext>& context() {
        static std::unique_ptr<eng::GlContext> c;
        return c;
    }
    static std::unique_ptr<eng::GlRenderer>& renderer() {
        static std::unique_ptr<eng::GlRenderer> r;
        return r;
    }
    eng::GlRenderer& gl() { return *renderer(); }

    void SetUp() override {
        if (!renderer())
            GTEST_SKIP() << "no OpenGL ES 2.0 context (" << eng::GlContext::lastError()
                         << "); the tests that draw pixels are skipped";
        setView(eng::Size(200, 200), eng::Size(200, 200));
        eng::Director::instance().setRenderer(renderer().get());
        gl().setClearColor(eng::Color4F(0, 0, 0, 1));
    }
    void TearDown() override {
        eng::Director::instance().end();
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
    }

    void setView(eng::Size frame, eng::Size design) {
        auto& d = eng::Director::instance();
        d.attachView(frame);
        d.setDesignResolution(design, eng::ResolutionPolicy::ShowAll);
    }

    // One director frame showing `scene`, read back.
    eng::Image drawFrame(eng::Scene* scene) {
        auto& d = eng::Director::instance();
        if (d.runningScene()) d.replaceScene(scene);
        else d.runWithScene(scene);
        d.mainLoop(1.0f / 30);
        return readFrame();
    }
    eng::Image readFrame() {
        eng::Image img;
        EXPECT_TRUE(gl().readPixels(img.rgba, img.width, img.height));
        return img;
    }

    // The read-back pixel (top row first) covering the centre of the design point (x, y).
    static Rgba designPixel(const eng::Image& frame, float x, float y) {
        auto& d = eng::Director::instance();
        eng::Rect vp = d.viewportPixels();
        float s = d.viewScale();
        int px = static_cast<int>(vp.origin.x + (x + 0.5f) * s);
        int py = static_cast<int>(vp.origin.y + (y + 0.5f) * s);
        return pixelAt(frame, px, frame.height - 1 - py);
    }
};

} // namespace engtest
