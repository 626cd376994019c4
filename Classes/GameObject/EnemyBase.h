#pragma once
// The enemy station at the top of a finite map.

#include "GameObject/BaseFacility.h"

class EnemyBase : public BaseFacility {
public:
    static EnemyBase* create(BaseConfig* config);   // autoreleased; null when init fails

    bool init(BaseConfig* config) override;
    void setHpRemain(float ratio) override;
    void update(float dt) override;
    void onExplode() override;
    void explodeFunc(float dt);
};
