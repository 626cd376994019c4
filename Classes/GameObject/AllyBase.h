#pragma once
// The own station at the bottom of the map, with the gem point where collectors deliver.

#include "GameObject/BaseFacility.h"

class AllyBase : public BaseFacility {
public:
    static AllyBase* create(BaseConfig* config);   // autoreleased; null when init fails

    bool init(BaseConfig* config) override;
    void setHpRemain(float ratio) override;
    void update(float dt) override;
    void onExplode() override;
    void explodeFunc(float dt);
};
