#pragma once
// Weapons in a headless battle: the battle fixture with the shipped animation file in the
// catalogue, the animation player on the battle's scheduler (as the battle's start sets
// it), silent audio that records what was asked for, and weapon types made in the test.

#include <memory>
#include <string>
#include <vector>

#include "Animation/AnimConfig.h"
#include "Animation/AnimManager.h"
#include "Animation/AnimPlayer.h"
#include "Animation/VDAnimation.h"
#include "Classes/Game/BattleFixture.h"
#include "GameObject/Mineral.h"
#include "GameObject/ShieldAttack.h"
#include "Utils/AudioManager.h"
#include "Weapon/Weapon.h"
#include "Weapon/WeaponFactory.h"
#include "Weapon/WeaponType.h"
#include "engine/audio/AudioEngine.h"
#include "engine/sprite/AnimationCache.h"

namespace weapontest {

using namespace battletest;

// A deposit with ore, as set-up leaves one.
class ProbeMineral : public Mineral {
public:
    static ProbeMineral* make(int amount, eng::Vec2 at) {
        auto* m = new ProbeMineral();
        m->autorelease();
        m->amount_ = amount;
        m->setAlive(true);
        m->setPosition(at);
        return m;
    }
};

// A fighter that stands still and fires nothing of its own: only the test's weapons fly.
class QuietFighter : public ProbeFighter {
public:
    using ProbeFighter::ProbeFighter;
    static QuietFighter* make(FighterType* type, int side, eng::Vec2 at) {
        auto* f = new QuietFighter(type, type ? type->getLevel(1) : nullptr, side);
        f->autorelease();
        f->setPosition(at);
        return f;
    }
    void update(float) override {}
};

struct TypeSpec {
    std::string name = "bullet01";
    int code = kWeaponTypeAttack;
    int orbit = kWeaponOrbitP2P;
    int speedMode = kWeaponSpeedConstant;
    int mode = kWeaponModeDiscrete;
    float initSpeed = 500;
    float maxSpeed = 500;
    unsigned char flags = 0;
    const char* body = nullptr;
    const char* tail = nullptr;
    const char* explode = nullptr;
    const char* chain = nullptr;
};

class WeaponTest : public BattleTest {
protected:
    void SetUp() override {
        savedCatalogue = gAnimManager;
        gAnimManager = new AnimManager();   // the world's player reads the global catalogue
        BattleTest::SetUp();
        std::string text = packagefiles::resource("animations.xml");
        ASSERT_EQ(1, gAnimManager->parseFromXml(text.data(), text.size(), nullptr));
        world->getAnimPlayer()->setScheduler(scheduler);
        eng::AudioEngine::instance().useSilentBackend();
        savedVolume = gAudioManager.getEffectsVolume();
        gAudioManager.setEffectsVolume(1);
        eng::AudioEngine::instance().clearRecord();
    }

    void TearDown() override {
        delete world;
        world = nullptr;
        gGame = nullptr;
        delete gAnimManager;
        gAnimManager = savedCatalogue;
        eng::AnimationCache::instance().removeAll();
        gAudioManager.setEffectsVolume(savedVolume);
        eng::AudioEngine::instance().clearRecord();
        BattleTest::TearDown();
    }

    WeaponType* weaponType(const TypeSpec& spec) {
        std::unique_ptr<WeaponType> type = WeaponType::makeType(spec.code);
        type->name = spec.name;
        type->id = 3;
        type->orbit = spec.orbit;
        type->speedMode = spec.speedMode;
        type->mode = spec.mode;
        type->initSpeed = spec.initSpeed;
        type->maxSpeed = spec.maxSpeed;
        type->flags = spec.flags;
        if (spec.body) type->bodyAnimation = spec.body;
        if (spec.tail) type->tailAnimation = spec.tail;
        if (spec.explode) type->explodeAnimation = spec.explode;
        if (spec.chain) type->chain = spec.chain;
        weaponTypes.push_back(std::move(type));
        return weaponTypes.back().get();
    }

    WeaponFactory& factory() { return *world->getWeaponFactory(); }
    eng::Node* elements() { return world->getElementLayer(); }
    size_t flying() { return factory().getWeapons().size(); }

    // Steps the world until the weapon is gone from the factory (or the time is up);
    // the seconds it took.
    float runUntilGone(Weapon* weapon, float limit = 10) {
        eng::Retained<Weapon> keep(weapon);
        float t = 0;
        while (factory().getWeapons().contains(weapon) && t < limit) {
            world->update(kFrame);
            t += kFrame;
        }
        return t;
    }
    void run(float seconds) {
        for (float t = 0; t + 1e-4f < seconds; t += kFrame) world->update(kFrame);
    }

    // The playing animations of a name, from the pool or on nodes.
    std::vector<VDAnimation*> playing(const char* name) {
        std::vector<VDAnimation*> out;
        AnimPlayer* player = world->getAnimPlayer();
        AnimConfig* config = gAnimManager->getAnimation(name);
        for (int id = 0; id < 100000 && out.size() < player->playingCount(); ++id)
            if (VDAnimation* a = player->findAnimation(id))
                if (a->config == config) out.push_back(a);
        return out;
    }

    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const eng::AudioRecordEntry& e : eng::AudioEngine::instance().record())
            if (e.kind == eng::AudioKind::Effect && e.action == eng::AudioAction::Play) out.push_back(e.path);
        return out;
    }

    ShieldAttack* shieldOn(GameObj* owner, int armor, int radius) {
        auto* shield = new ShieldAttack();
        shield->init(owner, armor, radius);
        world->registerShield(shield);
        return shield;
    }

    ProbeFighter* fighter(FighterType* t, int side, eng::Vec2 at) {
        ProbeFighter* f = QuietFighter::make(t, side, at);
        register_(f);
        return f;
    }

    std::vector<std::unique_ptr<WeaponType>> weaponTypes;
    AnimManager* savedCatalogue = nullptr;
    float savedVolume = 1;
};

} // namespace weapontest
