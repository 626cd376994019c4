#pragma once
// The purchase mask: darkens the whole window, shows a jumping "Waiting..." and takes
// every touch and the back key while a purchase waits for the host. It goes when the
// purchase ends, whichever screen started it and whether or not that screen is still
// open; nothing else removes it but destroyInstance.

#include "Model/PendingPurchase.h"
#include "engine/scene/ColorLayer.h"

class IAPMaskLayer : public eng::ColorLayer, public PendingPurchase::Observer {
public:
    static constexpr int kTouchPriority = -1127;
    static constexpr int kWaitingTag = 9011;
    static constexpr int kWaitingZ = 99;

    // An autoreleased mask, remembered as the one on show; the caller adds it.
    static IAPMaskLayer* initLayer();
    static IAPMaskLayer* getInstance();
    // Removes the mask from its parent when there is one.
    static void destroyInstance();

    virtual bool init();
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onBackKey() override;
    void purchaseEnded(int productId, bool credited) override;
};
