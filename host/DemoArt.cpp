#include "DemoArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"

using eng::Color4B;
using eng::Texture;

namespace host::demoart {

namespace {

// Channels as 0..1 floats while painting; alpha is straight, as textures take it.
struct Paint {
    float r = 0, g = 0, b = 0, a = 0;
};

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float mix(float a, float b, float t) { return a + (b - a) * t; }
uint8_t byte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255)); }

// f gets the pixel centre in -1..1 on both axes, y down. Cached, so each picture is
// painted once per process (and again after the cache is cleared).
Texture* painted(const std::string& name, int w, int h, const std::function<Paint(float, float)>& f) {
    auto& cache = eng::TextureCache::instance();
    if (Texture* t = cache.get(name)) return t;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Paint p = f((x + 0.5f) / w * 2 - 1, (y + 0.5f) / h * 2 - 1);
            uint8_t* o = &px[(static_cast<size_t>(y) * w + x) * 4];
            o[0] = byte(p.r);
            o[1] = byte(p.g);
            o[2] = byte(p.b);
            o[3] = byte(p.a);
        }
    Texture* t = Texture::create(px.data(), w, h, name);
    if (t) cache.add(name, t);
    return t;
}

// A sphere of radius 1 seen from the front: its lighting at (u, v), and an alpha that
// smooths the rim over about one pixel of a `pixels`-wide picture.
struct SpherePoint {
    float light = 0, rim = 0, alpha = 0;
};
SpherePoint sphereAt(float u, float v, float pixels) {
    SpherePoint s;
    float r = std::sqrt(u * u + v * v);
    s.alpha = clamp01((1 - r) * pixels / 2);
    if (s.alpha <= 0) return s;
    float z = std::sqrt(std::max(0.0f, 1 - r * r));
    const float lx = -0.55f, ly = -0.5f, lz = 0.67f;   // from the top left, towards the viewer
    s.light = 0.12f + 0.88f * clamp01(u * lx + v * ly + z * lz);
    s.rim = std::pow(1 - z, 3.0f);
    return s;
}

} // namespace

Texture* star() {
    return painted("demo/star", 16, 16, [](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float a = clamp01(1 - r);
        return Paint{1, 1, 1, a * a};
    });
}

Texture* glow() {
    return painted("demo/glow", 64, 64, [](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float a = clamp01(1 - r);
        return Paint{1, 1, 1, a * a * (3 - 2 * a)};
    });
}

Texture* planet() {
    return painted("demo/planet", 128, 128, [](float u, float v) {
        SpherePoint s = sphereAt(u, v, 128);
        // Bands by latitude, bent a little so they read as weather, not stripes.
        float band = 0.5f + 0.5f * std::sin(v * 11 + 0.8f * std::sin(u * 4 + v * 2));
        float r = mix(0.16f, 0.85f, band * band), g = mix(0.45f, 0.62f, band), b = mix(0.78f, 0.42f, band);
        return Paint{r * s.light + 0.25f * s.rim, g * s.light + 0.45f * s.rim, b * s.light + 0.9f * s.rim, s.alpha};
    });
}

Texture* moon() {
    return painted("demo/moon", 48, 48, [](float u, float v) {
        SpherePoint s = sphereAt(u, v, 48);
        struct Crater {
            float x, y, r;
        };
        static const Crater craters[] = {{-0.3f, -0.2f, 0.28f}, {0.35f, 0.3f, 0.2f}, {0.1f, -0.55f, 0.15f},
                                         {-0.25f, 0.5f, 0.17f}};
        float shade = 0.78f;
        for (const Crater& c : craters) {
            float d = std::sqrt((u - c.x) * (u - c.x) + (v - c.y) * (v - c.y)) / c.r;
            if (d < 1) shade -= 0.22f * (1 - d * d);
        }
        float k = shade * s.light;
        return Paint{k, k * 0.97f, k * 0.92f, s.alpha};
    });
}

Texture* ship() {
    return painted("demo/ship", 40, 48, [](float u, float v) {
        // Coverage of the arrowhead (tip up, notched tail) by 4x4 samples per pixel.
        auto inside = [](float x, float y) {
            // Tip at (0, -0.9), wing tips at (+-0.95, 0.85), tail notched up to (0, 0.4).
            float ax = std::fabs(x);
            if (y < -0.9f || y > 0.85f) return false;
            if (ax > (y + 0.9f) / 1.75f * 0.95f) return false;
            return y <= 0.4f + ax * (0.45f / 0.95f);
        };
        int hits = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (inside(u + (i - 1.5f) / 80, v + (j - 1.5f) / 96)) ++hits;
        float a = hits / 16.0f;
        float hull = 0.6f + 0.35f * (1 - std::fabs(u)) - 0.15f * v;
        Paint p{hull * 0.85f, hull * 0.9f, hull, a};
        float cx = u / 0.16f, cy = (v + 0.15f) / 0.3f;   // the cockpit
        if (cx * cx + cy * cy < 1) p = Paint{0.3f, 0.85f, 1.0f, a};
        return p;
    });
}

Texture* grid() {
    return painted("demo/grid", 128, 128, [](float u, float v) {
        float x = (u + 1) * 64, y = (v + 1) * 64;
        float lx = std::fabs(std::fmod(x + 8, 16.0f) - 8), ly = std::fabs(std::fmod(y + 8, 16.0f) - 8);
        float line = clamp01(1.2f - std::min(lx, ly));
        return Paint{mix(0.0f, 0.2f, line), mix(0.16f, 0.95f, line), mix(0.1f, 0.55f, line), mix(0.75f, 0.9f, line)};
    });
}

} // namespace host::demoart
