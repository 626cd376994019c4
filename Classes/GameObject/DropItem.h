#pragma once
// A reward dropped where an enemy died: it scatters, waits, then flies to the captain's
// portrait and is handed to the drop list by the world (Game::update, drops step).

#include "engine/base/Object.h"
#include "engine/sprite/Sprite.h"

class DropItem : public eng::Sprite {
public:
    enum Kind {
        kKindNew = -1,
        kKindArticle = 0,
        kKindFragment = 1,
        kKindGems = 2,
        kKindOre = 3,
        kKindDiamonds = 4,
    };
    enum State : char {
        kScattering = 's',   // scattering and waiting
        kFlying = 'f',
        kArrived = 'o',
    };
    static constexpr int kScatterTag = 1000;

    ~DropItem() override;   // logs "DropTip Released ."
    // Autoreleased; null when init fails (a kind above 4).
    static DropItem* create(int kind, int id, int amount, eng::Node* target, float wait);
    bool init(int kind, int id, int amount, eng::Node* target, float wait);

    void onEnter() override;
    void update(float dt) override;

    int getKind() const { return kind_; }
    int getId() const { return id_; }
    int getAmount() const { return amount_; }
    char getState() const { return state_; }
    void setSpin(float degreesPerSecond) { spin_ = degreesPerSecond; }

    eng::Node* getTarget() const { return target_.get(); }
    float getWait() const { return wait_; }

protected:
    // Where it flies to: above the portrait, in its parent's space.
    eng::Vec2 goal() const;

    int kind_ = kKindNew;
    int id_ = 0;              // the article or fragment id
    int amount_ = 0;
    eng::Vec2 spare_;
    bool scatter_ = true;
    float wait_ = 0;          // seconds
    float spin_ = 0;          // degrees per second
    char state_ = kScattering;
    eng::Retained<eng::Node> target_;   // the captain panel's portrait button
};
