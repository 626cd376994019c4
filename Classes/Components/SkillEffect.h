#pragma once
// The node of a point-targeted captain skill that flies to its point (the beam emitter,
// the meteor) and tells its skill when it arrives. It runs on the battle scheduler.

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class CaptainSkill;
class SkillType;
struct SkillLevel;

class SkillEffect : public eng::Node {
public:
    static constexpr int kBeamEmitterTag = 100;
    static constexpr int kRingTag = 101;
    static constexpr int kMeteorTag = 102;
    static constexpr int kTurnActionTag = 2014;
    static constexpr float kBeamSpeed = 400;   // map units per second

    static SkillEffect* create();   // autoreleased

    virtual bool init(SkillType* type, SkillLevel* level);
    virtual void start(CaptainSkill* owner, eng::Vec2 from, eng::Vec2 to);
    virtual void stop() {}
    virtual void onArrival();
    void set255Opacity(eng::Node* node);

    CaptainSkill* getOwner() const { return owner_; }
    // The skill goes first: from then on an arrival tells no one.
    void detachOwner() { owner_ = nullptr; }

protected:
    int skillId() const;
    eng::Node* onBattleScheduler(eng::Node* node) const;

    SkillType* type_ = nullptr;
    SkillLevel* level_ = nullptr;
    CaptainSkill* owner_ = nullptr;   // owns this node's place on the map
    eng::Vec2 from_;
    eng::Vec2 to_;
};
