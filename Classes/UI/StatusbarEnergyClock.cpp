// The status bar's energy clock: one energy per period up to 10, counted down on the
// server time the configuration server gives, with the time the station was closed
// credited when the next server time arrives.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Language/Language.h"
#include "Model/Data.h"
#include "UI/Statusbar.h"
#include "Utils/HostCalls.h"
#include "Utils/NetConnection.h"
#include "Utils/StringSplit.h"
#include "engine/base/Values.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/sprite/Sprite.h"

namespace {

// Differences this small between the server's time and the clock's are not credited.
constexpr long kCreditSlack = 4;
// Every credit gives the countdown these seconds back.
constexpr int kCreditAllowance = 5;

// Refusing anything below 60 also keeps zero out of period_, which getServerTime divides by.
bool validPeriod(int p) { return p >= Statusbar::kMinPeriod && p <= Statusbar::kMaxPeriod; }

} // namespace

// Loads the saved energy, period and server time, then asks for a fresh time. The countdown starts
// at a full period, or at -1 when no valid one is saved.
void Statusbar::startEnergyClock() {
    energy_ = 0;
    gData.getEnergy(energy_);
    network_ = isNetworkOK();
    setEnergyProgress(energy_);
    countdownSeconds_ = getCurrentCountDownTime();
    getARecetnInterentTime();
    schedule(&Statusbar::updateCountDownTime, 1.0f);
    schedule(&Statusbar::updateNetWorkEnable, 5.0f);
    // Observed by this status bar itself, whoever else listens to the same name.
    eng::NotificationCenter::instance().addObserver(this, &Statusbar::getServerTime, NetConnection::kNotification);
    // While this is set the countdown neither shows nor runs; getServerTime clears it on the first
    // text reply.
    awaiting_ = true;
    setCountdownLabel();
    NetConnection::getInstance()->getData();
}

void Statusbar::showState(const char* key) {
    if (!stateText_) return;
    stateKey_ = key;
    stateText_->setString(gLanguage.getString(key));
    stateText_->setVisible(true);
    if (std::string(key) != "max") {
        if (gLanguage.getLanCode() == kLangZh) stateText_->setScale(1);
        else stateText_->setScale(0.55f, 0.65f);
    }
}

void Statusbar::showCountdown() {
    if (!countdown_) return;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", (countdownSeconds_ / 60) % 60, countdownSeconds_ % 60);
    countdown_->setString(text);
}

void Statusbar::setEnergyProgress(int energy) {
    if (energy >= 0) {
        energy_ = energy;
        gData.updateEnergy(energy);
    }
    if (energy >= kMaxFullEnergy) {
        for (eng::Sprite* cell : energyCells_) cell->setVisible(true);
        if (extraEnergy_) {
            extraEnergy_->setVisible(energy > kMaxFullEnergy);
            if (energy > kMaxFullEnergy) extraEnergy_->setString(std::to_string(energy - kMaxFullEnergy));
        }
        if (countdown_) countdown_->setVisible(false);
        showState("max");
        return;
    }
    // Cell k stands for energy k + 1, so an energy of 4 lights cells 0 to 3.
    for (size_t k = 0; k < energyCells_.size(); ++k) energyCells_[k]->setVisible(static_cast<int>(k) + 1 <= energy);
    if (extraEnergy_) extraEnergy_->setVisible(false);
    if (!network_) {
        if (countdown_) countdown_->setVisible(false);
        showState("not_net_work");
    } else if (!awaiting_) {
        if (stateText_) stateText_->setVisible(false);
        if (countdown_) countdown_->setVisible(true);
    }
}

void Statusbar::setCountdownLabel() {
    int saved = 0;
    gData.getEnergy(saved);
    if (saved > 9) return;
    if (countdown_) countdown_->setVisible(false);
    showState("loading");
}

// Chooses the label in the same order as setEnergyProgress: full, then offline, then countdown.
// Online but still awaiting a reply, it changes nothing on screen.
void Statusbar::setNetWorkEnable(bool ok) {
    network_ = ok;
    if (energy_ >= kMaxFullEnergy) {
        if (countdown_) countdown_->setVisible(false);
        showState("max");
    } else if (!ok) {
        if (countdown_) countdown_->setVisible(false);
        showState("not_net_work");
    } else if (!awaiting_) {
        if (stateText_) stateText_->setVisible(false);
        if (countdown_) countdown_->setVisible(true);
    }
}

void Statusbar::updateNetWorkEnable(float) {
    const bool ok = isNetworkOK();
    setNetWorkEnable(ok);
    // The clock keeps ticking offline, so its running value is saved at each failed check.
    if (!ok) updateARecetnInterentTime();
}

void Statusbar::updateCountDownTime(float) {
    // Zero means no server time is known. This comes before the checks below because the clock
    // must go on while full or offline.
    if (serverTime_ != 0) ++serverTime_;
    if (!countdown_ || !countdown_->isVisible() || !network_ || energy_ > 9 || awaiting_ || countdownSeconds_ < 0)
        return;
    // Tested before the decrement, so 00:00 stays up for one tick and the energy comes with the
    // next. The -1 left by the decrement is replaced by a full period.
    const bool ranOut = countdownSeconds_ == 0;
    --countdownSeconds_;
    if (ranOut) {
        countdownSeconds_ = getCurrentCountDownTime();
        NetConnection::getInstance()->getData();
        ++energy_;
        setEnergyProgress(energy_);
        setARecetnInterentTime(serverTime_);
    }
    showCountdown();
}

// Takes a reply of the form time&&period, such as 1700000000&&600. Text that does not split in two
// still ends the wait but leaves the time at 0, which is neither stored nor credited.
void Statusbar::getServerTime(eng::Object* reply) {
    auto* text = dynamic_cast<eng::StringValue*>(reply);
    if (!text) return;
    awaiting_ = false;
    std::vector<std::string> parts;
    stringSplit(text->value.c_str(), "&&", parts);
    long serverNow = 0;
    if (parts.size() == 2) {
        serverNow = std::strtol(parts[0].c_str(), nullptr, 10);
        setCurrentCountDownTime(std::atoi(parts[1].c_str()));
    }
    // At full energy there is nothing to credit. On a first run the period just received starts
    // the countdown here in full.
    if (energy_ >= kMaxFullEnergy || countdownSeconds_ < 0 || period_ <= 0) {
        countdownSeconds_ = getCurrentCountDownTime();
        setARecetnInterentTime(serverNow);
        return;
    }
    // Must be read first: getARecetnInterentTime overwrites serverTime_ with the saved value. The
    // later of the two is the last moment already counted.
    const long running = serverTime_;
    const long saved = getARecetnInterentTime();
    setARecetnInterentTime(serverNow);
    const long last = running > saved ? running : saved;
    // Only time that went forward is credited: a server clock set back gives nothing.
    const long elapsed = serverNow - last;
    if (serverNow <= 0 || last == 0 || elapsed <= kCreditSlack) return;

    // Read before it is cleared; clearing keeps the same seconds from being taken off again at the
    // next reply.
    const int gone = getGoneTime();
    setGoneTime(true);
    const int p = period_;
    if (elapsed >= p) {
        const long units = elapsed / p;
        // The units are compared with the room left before the cast to int, so a very long absence
        // cannot overflow: energy 7 with 3 or more units becomes 10.
        energy_ = units >= kMaxFullEnergy - energy_ ? kMaxFullEnergy : energy_ + static_cast<int>(units);
        setEnergyProgress(energy_);
        if (energy_ == kMaxFullEnergy) {
            countdownSeconds_ = getCurrentCountDownTime();
        } else {
            const long r = (countdownSeconds_ + p - elapsed - gone + kCreditAllowance) % p;
            countdownSeconds_ = static_cast<int>(r < 0 ? -r : r);
        }
    } else {
        // With a period of 600, 50 left, 100 elapsed and nothing gone, x is -45: one energy is due
        // and the next countdown is 555. With 200 left, x is 105 and just the countdown changes.
        const long x = countdownSeconds_ - elapsed - gone + kCreditAllowance;
        if (x < 0) {
            ++energy_;
            if (energy_ > 9) {
                energy_ = kMaxFullEnergy;
                countdownSeconds_ = getCurrentCountDownTime();
            }
            setEnergyProgress(energy_);
        }
        const long r = (x + p) % p;
        countdownSeconds_ = static_cast<int>(r < 0 ? -r : r);
    }
    showCountdown();
}

// Also reloads period_ as a side effect. The -1 for a missing or refused period keeps
// updateCountDownTime from counting.
int Statusbar::getCurrentCountDownTime() {
    int saved = -1;
    period_ = gData.getCurrentCountDownTime(saved) && validPeriod(saved) ? saved : -1;
    return period_;
}

void Statusbar::setCurrentCountDownTime(int period) {
    if (!validPeriod(period) || period == period_) return;
    period_ = period;
    gData.setCurrentCountDownTime(period);
}

long Statusbar::getARecetnInterentTime() {
    long saved = 0;
    serverTime_ = gData.getARecetnInternetTime(saved) ? saved : 0;
    return serverTime_;
}

void Statusbar::setARecetnInterentTime(long seconds) {
    if (seconds <= 0 || seconds == serverTime_) return;
    serverTime_ = seconds;
    gData.setARecetnInternetTime(seconds);
}

// Writes the running clock itself, which setARecetnInterentTime would skip as unchanged.
void Statusbar::updateARecetnInterentTime() {
    if (serverTime_ > 0) gData.setARecetnInternetTime(serverTime_);
}

void Statusbar::setGoneTime(bool clear) {
    if (clear) {
        gData.setGoneCountDownTime(0);
        return;
    }
    // Seconds of the period already used: 600 with 450 left stores 150. A countdown longer than
    // the period gives a negative number and leaves the stored value.
    const int gone = period_ - countdownSeconds_;
    if (gone >= 0) gData.setGoneCountDownTime(gone);
}

int Statusbar::getGoneTime() {
    int gone = 0;
    gData.getGoneCountDownTime(gone);
    return gone;
}
