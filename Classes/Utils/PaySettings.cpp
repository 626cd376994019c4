/*
 * Passes both settings through to gCommonSave; savePaymentType() adds a log line when the save
 * reports failure.
 */
#include "Utils/PaySettings.h"

#include "Model/CommonSave.h"
#include "engine/base/Log.h"

int payFirstDeal() { return gCommonSave.getInt("firstDeal"); }

bool savePaymentType(int appId, int phoneType) {
    if (!gCommonSave.setPaymentType(appId, phoneType)) {
        eng::log("Payment type %d/%d could not be saved", appId, phoneType);
        return false;
    }
    return true;
}
