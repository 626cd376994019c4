#pragma once
// The settings that purchases read and write, gathered here so that the save layer's
// settings wrapper can take them over in one place. Main thread only.

// "firstDeal": while non-zero the purchase texts name twice the pack's amount.
int payFirstDeal();

// What the host reports about its payment set-up: "appId" and "phoneType", and
// "startGame" and "thirdPayUpgradeApp" set to 1. False when the store could not be written.
bool savePaymentType(int appId, int phoneType);
