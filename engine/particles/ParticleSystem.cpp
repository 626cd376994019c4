/*
 * Simulates a particle effect on the CPU and draws it as one batch of quads. update() first emits
 * from an accumulated time debt, then ages and moves the particles, and finally may take the node
 * out of its parent. Each particle moves in local coordinates around its emission point, and the
 * position type decides which transform draw() uses to carry them to the world.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/base/EngineRandom.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

float spread(float value, float variance) { return value + variance * EngineRandom::shared().symmetric(); }

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

Color4F spreadColor(const Color4F& c, const Color4F& var) {
    // Drawn in a fixed order so a seed gives the same colours everywhere.
    float r = spread(c.r, var.r);
    float g = spread(c.g, var.g);
    float b = spread(c.b, var.b);
    float a = spread(c.a, var.a);
    return Color4F(clamp01(r), clamp01(g), clamp01(b), clamp01(a));
}

// The clamp matters because stepping may carry a channel past 0 or 1, which would not fit the
// byte. A unit of 0.5 with scale 200 gives 100.
uint8_t toByte(float unit, uint8_t scale) {
    return static_cast<uint8_t>(std::lround(clamp01(unit) * static_cast<float>(scale)));
}

} // namespace

ParticleSystem::ParticleSystem(const ParticleConfig& config) : config_(config) {
    particles_.reserve(config_.capacity);
    if (!config_.texture.empty()) texture_ = TextureCache::instance().addImage(config_.texture);
}

ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& path) {
    std::optional<ParticleConfig> c = loadParticleFile(path);
    return c ? createWithConfig(*c) : nullptr;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    ParticleSystem* p = new ParticleSystem(config);
    p->autorelease();
    return p;
}

void ParticleSystem::setTexture(Texture* texture) { texture_ = texture; }

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitDebt_ = 0;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    active_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
}

// The result is copied into each particle at birth. Free fixes the emitter's world transform of
// that moment, Relative its transform within the parent; Grouped needs none, as draw() uses the
// emitter's current one.
Affine ParticleSystem::emissionFrame() const {
    switch (config_.position) {
    case ParticlePositionType::Free: return nodeToWorldTransform();
    case ParticlePositionType::Relative: return nodeToParentTransform();
    case ParticlePositionType::Grouped: break;
    }
    return Affine::identity();
}

void ParticleSystem::emit(const Affine& frame) {
    const ParticleConfig& c = config_;
    Particle p;
    p.life = std::max(0.0f, spread(c.life, c.lifeVar));
    // Such a particle is never added, which also keeps life clear of zero for the divisions below.
    // update() still charges the interval for it, so its loop ends.
    if (p.life <= kTimeEpsilon) return;
    p.frame = frame;
    // Each draw in a fixed order, so one seed replays the same effect.
    float px = spread(0, c.spawnArea.x);
    float py = spread(0, c.spawnArea.y);
    p.pos = Vec2(px, py);
    float heading = degToRad(spread(c.heading, c.headingVar));
    float speed = spread(c.speed, c.speedVar);
    // Sine goes to x and cosine to y because heading 0 points up: 0 degrees gives (0, speed) and
    // 90 gives (speed, 0).
    p.velocity = Vec2(std::sin(heading) * speed, std::cos(heading) * speed);
    p.radialAccel = spread(c.radialAccel, c.radialAccelVar);
    p.tangentialAccel = spread(c.tangentialAccel, c.tangentialAccelVar);

    p.size = std::max(0.0f, spread(c.startSize, c.startSizeVar));
    float endSize = c.endSize < 0 ? p.size : std::max(0.0f, spread(c.endSize, c.endSizeVar));
    // Change per second that reaches the end value as life runs out: from 20 to 4 over 0.8 s is
    // -20.
    p.sizeStep = (endSize - p.size) / p.life;

    p.spin = spread(c.startSpin, c.startSpinVar);
    float endSpin = spread(c.endSpin, c.endSpinVar);
    p.spinStep = (endSpin - p.spin) / p.life;

    p.color = spreadColor(c.startColor, c.startColorVar);
    Color4F end = spreadColor(c.endColor, c.endColorVar);
    p.colorStep = Color4F((end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life,
                          (end.b - p.color.b) / p.life, (end.a - p.color.a) / p.life);
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_) {
        if (config_.rate > 0) {
            const double interval = 1.0 / config_.rate;
            emitDebt_ += dt;
            if (particles_.size() < config_.capacity) {
                Affine frame = emissionFrame();
                // With rate 240 and dt 1/60 the debt covers four intervals, so four particles
                // start, all from the same frame. The epsilon keeps rounding from delaying one to
                // the next update.
                while (particles_.size() < config_.capacity && emitDebt_ + kTimeEpsilon >= interval) {
                    emit(frame);
                    emitDebt_ -= interval;
                }
            }
            // A full system does not save up particles for a burst once there is room.
            emitDebt_ = std::min(emitDebt_, interval);
        }
        elapsed_ += dt;
        // Tested after emission, so the update that reaches the duration still emits its share.
        if (config_.duration >= 0 && elapsed_ + kTimeEpsilon >= config_.duration) stopSystem();
    }

    // i advances only when a particle survives, because a removal fills slot i with the last
    // particle, which has not been updated yet.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= kTimeEpsilon) {
            // Order does not matter for additive-looking effects; swap-remove keeps it O(1).
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // pos is measured from the origin of the emission frame, so its direction is outward. For
        // a particle straight above, (0, 1), the tangential is (1, 0), to the right.
        Vec2 radial = p.pos.normalized();
        Vec2 tangential(radial.y, -radial.x);   // clockwise
        Vec2 accel = config_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        p.velocity += accel * dt;
        p.pos += p.velocity * dt;
        p.color.r += p.colorStep.r * dt;
        p.color.g += p.colorStep.g * dt;
        p.color.b += p.colorStep.b * dt;
        p.color.a += p.colorStep.a * dt;
        p.size = std::max(0.0f, p.size + p.sizeStep * dt);
        p.spin += p.spinStep * dt;
        ++i;
    }

    // Kept last because leaving the parent may release the final reference to this node, after
    // which no member may be touched.
    if (!active_ && particles_.empty() && autoRemove_ && parent()) removeFromParent(true);
}

void ParticleSystem::draw(VisitContext& ctx) {
    if (particles_.empty() || !ctx.renderer) return;
    quads_.clear();
    Affine parentWorld;
    if (config_.position == ParticlePositionType::Relative) parentWorld = ctx.world * parentToNodeTransform();
    const Color3B tint = displayedColor();
    const uint8_t opacity = displayedOpacity();
    for (const Particle& p : particles_) {
        Affine m = p.frame;
        if (config_.position == ParticlePositionType::Grouped) m = ctx.world;
        else if (config_.position == ParticlePositionType::Relative) m = parentWorld * p.frame;
        float h = p.size * 0.5f;
        float rad = degToRad(p.spin);
        float cs = std::cos(rad), sn = std::sin(rad);
        // A corner (x, y) around the centre, turned clockwise by the spin.
        auto corner = [&](float x, float y) {
            // At spin 90 cs is 0 and sn is 1, so the offset (0, 4) lands at (4, 0), a quarter turn
            // clockwise.
            return m.apply(Vec2(p.pos.x + x * cs + y * sn, p.pos.y - x * sn + y * cs));
        };
        Color4B col(toByte(p.color.r, tint.r), toByte(p.color.g, tint.g), toByte(p.color.b, tint.b),
                    toByte(p.color.a, opacity));
        Quad q;
        q.bl = Vertex{corner(-h, -h), col, 0, 1};
        q.br = Vertex{corner(h, -h), col, 1, 1};
        q.tl = Vertex{corner(-h, h), col, 0, 0};
        q.tr = Vertex{corner(h, h), col, 1, 0};
        quads_.push_back(q);
    }
    ctx.renderer->drawQuads(quads_.data(), quads_.size(), texture_.get(), config_.blend, program());
}

} // namespace eng
