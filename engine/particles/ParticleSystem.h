#pragma once
// A particle emitter node: it emits, moves and fades small textured quads and draws
// them all in one draw call. It runs on its own node's scheduler while on stage, so it
// pauses with the node and follows it to another scheduler. Its randomness comes from
// EngineRandom::shared(), never from the game's generator.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

class ParticleSystem : public Node {
public:
    // From a particle file (ParticleFile.h); null (logged) when it is missing or bad.
    static ParticleSystem* create(const std::string& path);
    // The texture named by the config is taken from the texture cache.
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    ~ParticleSystem() override;

    const ParticleConfig& config() const { return config_; }
    void setPositionType(ParticlePositionType t) { config_.position = t; }
    ParticlePositionType positionType() const { return config_.position; }
    void setDuration(float seconds) { config_.duration = seconds; }
    void setEmissionRate(float perSecond) { config_.rate = perSecond < 0 ? 0 : perSecond; }
    void setBlendFunc(BlendFunc b) { config_.blend = b; }
    BlendFunc blendFunc() const { return config_.blend; }
    void setTexture(Texture* texture);
    Texture* texture() const { return texture_.get(); }

    // Once stopped and empty, the system removes itself from its parent (with cleanup).
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    bool isActive() const { return active_; }       // still emitting
    void stopSystem();                              // stops emitting; live particles play out
    void resetSystem();                             // drops every particle and emits from the start
    size_t particleCount() const { return particles_.size(); }
    unsigned capacity() const { return config_.capacity; }
    double elapsed() const { return elapsed_; }     // seconds of emission so far

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(VisitContext& ctx) override;

protected:
    explicit ParticleSystem(const ParticleConfig& config);

private:
    struct Particle {
        Vec2 pos;            // from the emission point, in the space of `frame`
        Vec2 velocity;
        Color4F color, colorStep;
        float size, sizeStep;
        float spin, spinStep;
        float life;
        float radialAccel, tangentialAccel;
        Affine frame;        // free: world at emission; relative: emitter in its parent at emission
    };

    void emit(const Affine& frame);
    Affine emissionFrame() const;

    ParticleConfig config_;
    Retained<Texture> texture_;
    std::vector<Particle> particles_;
    std::vector<Quad> quads_;    // reused between frames
    bool active_ = true;
    bool autoRemove_ = false;
    double elapsed_ = 0;
    double emitDebt_ = 0;        // seconds of emission not yet turned into particles
};

} // namespace eng
