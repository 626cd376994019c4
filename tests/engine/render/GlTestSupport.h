#pragma once
// Shared set-up of the tests that draw real pixels: one offscreen GL ES 2.0 context and
// renderer per test suite, the director's view, and helpers to read and compare pixels.
// Where no context can be had the tests skip, saying why. ScreenshotTest puts any fixture
// on such a surface and keeps its frames as PNG files for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// The offscreen surface a test suite draws on: opened before its first test, closed after
// its last. The renderer is null where no context could be had (GlContext::lastError()).
class OffscreenSurface {
public:
    static void open(int width, int height) {
        context() = eng::GlContext::createOffscreen(width, height);
        if (context()) renderer() = eng::GlRenderer::create();
    }
    // The cached textures go first: they belong to the context.
    static void close() {
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
        renderer().reset();
        context().reset();
    }
    static std::unique_ptr<eng::GlContext>& context() {
        static std::unique_ptr<eng::GlContext> c;
        return c;
    }
    static std::unique_ptr<eng::GlRenderer>& renderer() {
        static std::unique_ptr<eng::GlRenderer> r;
        return r;
    }
};

// Where screenshots are kept: $VM_SCREENSHOT_DIR, else screenshots/ in the working folder.
inline std::filesystem::path screenshotFolder() {
    const char* dir = std::getenv("VM_SCREENSHOT_DIR");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::current_path() / "screenshots";
}

// Writes the frame as <name>.png in the screenshot folder and says where.
inline void keepScreenshot(const std::string& name, const eng::Image& frame) {
    const std::filesystem::path folder = screenshotFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);   // tests running side by side share it
    const std::filesystem::path file = folder / (name + ".png");
    std::string why;
    EXPECT_TRUE(eng::writePng(file.string(), frame, &why)) << file.string() << ": " << why;
    std::printf("screenshot: %s\n", file.string().c_str());
}

// A colour as a person sees it, without the alpha the read-back carries.
struct Rgb {
    int r = 0, g = 0, b = 0;
    int brightest() const { return std::max(r, std::max(g, b)); }
    int sum() const { return r + g + b; }
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// `Fixture` drawn on an offscreen surface of Width x Height, which is its design size: a
// design point (y up) is a pixel of the frame. The director draws with the surface's
// renderer from the end of the fixture's set-up to the start of its teardown. Without a
// context the tests skip, and neither runs.
template <class Fixture, int Width, int Height>
class ScreenshotTest : public Fixture {
public:
    static constexpr int kWidth = Width, kHeight = Height;

    static void SetUpTestSuite() { OffscreenSurface::open(Width, Height); }
    static void TearDownTestSuite() { OffscreenSurface::close(); }

protected:
    // A subclass that sets up more returns first when this skipped (IsSkipped()).
    void SetUp() override {
        if (!surface())
            GTEST_SKIP() << "no OpenGL ES 2.0 context (" << eng::GlContext::lastError() << "); nothing is drawn";
        Fixture::SetUp();
        eng::Director::instance().setRenderer(surface());
        surface()->setClearColor(eng::Color4F(0, 0, 0, 1));
    }
    void TearDown() override {
        if (!surface()) return;
        eng::Director::instance().setRenderer(nullptr);
        Fixture::TearDown();
    }

    static eng::GlRenderer* surface() { return OffscreenSurface::renderer().get(); }

    // The last frame drawn, read back and kept as <name>.png.
    eng::Image shoot(const std::string& name) {
        eng::Image frame;
        EXPECT_TRUE(surface()->readPixels(frame.rgba, frame.width, frame.height));
        keepScreenshot(name, frame);
        return frame;
    }
    // The colour at a design point (y up).
    static Rgb at(const eng::Image& frame, float x, float y) {
        const Rgba p = pixelAt(frame, static_cast<int>(x), frame.height - 1 - static_cast<int>(y));
        return Rgb{p.r, p.g, p.b};
    }
};

class GlFixture : public ::testing::Test {
public:
    static constexpr int kSurface = 512;   // the offscreen surface; frames use its bottom-left part

    static void SetUpTestSuite() { OffscreenSurface::open(kSurface, kSurface); }
    static void TearDownTestSuite() { OffscreenSurface::close(); }

protected:
    static std::unique_ptr<eng::GlContext>& context() { return OffscreenSurface::context(); }
    static std::unique_ptr<eng::GlRenderer>& renderer() { return OffscreenSurface::renderer(); }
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
