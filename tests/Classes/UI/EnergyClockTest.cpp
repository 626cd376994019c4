// The status bar's energy clock against a configuration server on this machine: what a
// reply credits for the time the station was closed, replies that go back in time or
// carry an unusable period, no server at all, and the countdown that refills energy.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../Utils/ConfigServer.h"
#include "StationFixture.h"
#include "engine/base/Values.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/net/HttpClient.h"

namespace {

using configserver::ConfigServer;
using stationtest::StationTest;

constexpr long kT0 = 1700000000;   // server times are ten digits, as saved

class EnergyClockTest : public StationTest {
protected:
    static void SetUpTestSuite() {
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    }

    // What the clock left behind the last time: energy, period, server time, used part.
    static void saved(int energy, int period, long serverTime, int gone) {
        gData.updateEnergy(energy);
        gData.setCurrentCountDownTime(period);
        gData.setARecetnInternetTime(serverTime);
        gData.setGoneCountDownTime(gone);
    }

    // A status bar on its own scene, once the server's reply (or its failure) is in.
    Statusbar* start() {
        eng::Scene* scene = eng::Scene::create();
        Statusbar* bar = Statusbar::initLayer();
        scene->addChild(bar);
        d.runWithScene(scene);
        waitForAnswers();
        return bar;
    }
    static void waitForAnswers() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            eng::MainThreadQueue::instance().runPending();
            if (eng::HttpClient::instance().outstanding() == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < end);
        eng::MainThreadQueue::instance().runPending();
    }
    static std::string reply(long serverTime, int period) {
        return R"({"code":1,"data":")" + std::to_string(serverTime) + "&&" + std::to_string(period) + R"("})";
    }
    static long savedServerTime() {
        long t = -1;
        gData.getARecetnInternetTime(t);
        return t;
    }
    static int savedGone() {
        int g = -1;
        gData.getGoneCountDownTime(g);
        return g;
    }
    static int savedPeriod() {
        int p = -1;
        gData.getCurrentCountDownTime(p);
        return p;
    }
};

TEST_F(EnergyClockTest, ARepliesCreditTheTimeAwayAsStated) {
    ConfigServer server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(NetConnection::setServerBase(server.base()));
    const struct {
        const char* name;
        int energy, gone;
        long serverTime;
        int period;
        int energyAfter, countdownAfter;
        bool credited;
    } cases[] = {
        // 250 s of a 300 s period, 100 s used before: the unit due comes, 255 s to the next.
        {"within a period", 5, 100, kT0 + 250, 300, 6, 255, true},
        // 1000 s: three whole periods, and |(300 + 300 - 1000 - 100 + 5) rem 300| = 195.
        {"several periods", 5, 100, kT0 + 1000, 300, 8, 195, true},
        {"capped at ten", 8, 0, kT0 + 3000, 300, 10, 300, true},
        {"4 s is not credited", 5, 100, kT0 + 4, 300, 5, 300, false},
        {"5 s is", 5, 100, kT0 + 5, 300, 5, 200, true},
        // A server clock set back gives nothing.
        {"behind the clock", 5, 100, kT0 - 1000, 300, 5, 300, false},
        // A new period from the server counts at once: |(300 - 250 + 5) + 600| rem 600.
        {"a new period", 5, 0, kT0 + 250, 600, 5, 55, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saved(c.energy, 300, kT0, c.gone);
        server.answer("200 OK", reply(c.serverTime, c.period));
        Statusbar* bar = start();
        EXPECT_FALSE(bar->awaitingReply());
        EXPECT_EQ(bar->energy(), c.energyAfter);
        EXPECT_EQ(savedEnergy(), c.energyAfter);
        EXPECT_EQ(bar->countdownSeconds(), c.countdownAfter);
        EXPECT_EQ(bar->period(), c.period);
        EXPECT_EQ(savedServerTime(), c.serverTime);
        EXPECT_EQ(savedGone(), c.credited ? 0 : c.gone);
        d.end();
    }
}

TEST_F(EnergyClockTest, PeriodsOutsideAMinuteToADayAreRefused) {
    ConfigServer server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(NetConnection::setServerBase(server.base()));
    for (int period : {1, 59, 86401, 2000000}) {
        SCOPED_TRACE(period);
        saved(5, 300, kT0, 100);
        server.answer("200 OK", reply(kT0 + 250, period));
        Statusbar* bar = start();
        EXPECT_EQ(bar->period(), 300);
        EXPECT_EQ(savedPeriod(), 300);
        EXPECT_EQ(bar->energy(), 6) << "credited on the period it had";
        EXPECT_EQ(bar->countdownSeconds(), 255);
        d.end();
    }
    // A period saved out of range is no period: the clock waits for a good one.
    saved(5, 30, kT0, 0);
    server.answer("200 OK", reply(kT0 + 250, 30));
    Statusbar* bar = start();
    EXPECT_EQ(bar->period(), -1);
    EXPECT_EQ(bar->countdownSeconds(), -1);
    EXPECT_EQ(bar->energy(), 5);
}

TEST_F(EnergyClockTest, AtTenOrMoreAReplyOnlyRefreshesTheCountdownAndTheTime) {
    ConfigServer server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(NetConnection::setServerBase(server.base()));
    saved(13, 300, kT0, 100);
    server.answer("200 OK", reply(kT0 + 5000, 300));
    Statusbar* bar = start();
    EXPECT_EQ(bar->energy(), 13);
    EXPECT_EQ(bar->countdownSeconds(), 300);
    EXPECT_EQ(savedServerTime(), kT0 + 5000);
    EXPECT_EQ(savedGone(), 100);
    EXPECT_EQ(bar->stateLabel()->string(), "MAX");
    seconds(3);
    EXPECT_EQ(bar->countdownSeconds(), 300) << "nothing counts down at ten";
}

TEST_F(EnergyClockTest, WithoutAServerTheBarSaysLoadingAndNothingCounts) {
    saved(5, 300, kT0, 0);
    Statusbar* bar = start();   // no address: the request fails at once
    frames(1);
    EXPECT_TRUE(bar->awaitingReply());
    EXPECT_EQ(bar->stateLabel()->string(), "Loading");
    EXPECT_FALSE(bar->countdownLabel()->isVisible());
    seconds(6);
    EXPECT_EQ(bar->countdownSeconds(), 300);
    EXPECT_EQ(bar->energy(), 5);
    EXPECT_EQ(bar->serverTime(), kT0 + 6) << "the server time keeps running";
}

// A language switch on the station redraws the clock's state text in the new language,
// with that language's scale, and back again.
TEST_F(EnergyClockTest, TheStateTextFollowsALanguageSwitch) {
    saved(5, 300, kT0, 0);
    Statusbar* bar = start();
    frames(1);
    ASSERT_EQ(bar->stateLabel()->string(), "Loading");
    const struct {
        VDLangCode code;
        const char* file;
        const char* text;
        float scaleX;
    } switches[] = {{kLangZh, "Lang/lang.zh", "读取中", 1}, {kLangEn, "Lang/lang.en", "Loading", 0.55f}};
    for (const auto& to : switches) {
        const std::string table = packagefiles::resource(to.file);
        gLanguage.load(table.data(), static_cast<unsigned>(table.size()), to.code);
        bar->changeLanguage();
        EXPECT_EQ(bar->stateLabel()->string(), to.text);
        EXPECT_FLOAT_EQ(bar->stateLabel()->scaleX(), to.scaleX) << to.text;
        EXPECT_TRUE(bar->stateLabel()->isVisible());
    }
}

TEST_F(EnergyClockTest, TheCountdownRefillsOneEnergyAndAsksForTheTimeAgain) {
    ConfigServer server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(NetConnection::setServerBase(server.base()));
    saved(5, 300, kT0, 53);   // x = 300 - 250 - 53 + 5 = 2
    server.answer("200 OK", reply(kT0 + 250, 300));
    Statusbar* bar = start();
    ASSERT_EQ(bar->countdownSeconds(), 2);
    EXPECT_FALSE(bar->countdownLabel()->isVisible()) << "shown again at the next network check";
    seconds(5.1f);
    ASSERT_TRUE(bar->countdownLabel()->isVisible());
    EXPECT_FALSE(bar->stateLabel()->isVisible());
    EXPECT_EQ(bar->countdownSeconds(), 2);
    const size_t asked = server.requests().size();
    seconds(1);
    EXPECT_EQ(bar->countdownLabel()->string(), "00:01");
    seconds(1);
    EXPECT_EQ(bar->countdownLabel()->string(), "00:00");
    EXPECT_EQ(bar->energy(), 5);
    server.answer("200 OK", reply(kT0 + 258, 300));   // what the server will say when asked again
    seconds(1);
    EXPECT_EQ(bar->energy(), 6);
    EXPECT_EQ(savedEnergy(), 6);
    EXPECT_EQ(bar->countdownSeconds(), 300);
    EXPECT_EQ(bar->countdownLabel()->string(), "05:00");
    waitForAnswers();
    EXPECT_EQ(server.requests().size(), asked + 1);
    EXPECT_EQ(savedServerTime(), kT0 + 258);
    EXPECT_EQ(bar->energy(), 6) << "its own clock agreed with the server";
}

TEST_F(EnergyClockTest, WithTheNetworkDownTheClockStandsStillAndKeepsItsTime) {
    ConfigServer server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(NetConnection::setServerBase(server.base()));
    saved(5, 300, kT0, 0);
    server.answer("200 OK", reply(kT0 + 100, 300));
    Statusbar* bar = start();
    host.reachable = false;
    seconds(5.1f);
    EXPECT_EQ(bar->stateLabel()->string(), "No network");
    EXPECT_FALSE(bar->countdownLabel()->isVisible());
    const int left = bar->countdownSeconds();
    seconds(5);
    EXPECT_EQ(bar->countdownSeconds(), left);
    EXPECT_EQ(savedServerTime(), kT0 + 100 + 10);
}

TEST_F(EnergyClockTest, CountdownsOfAnHourOrMoreShowMinutesWithinTheHour) {
    ConfigServer server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(NetConnection::setServerBase(server.base()));
    saved(5, 7200, kT0, 3539);   // x = 7200 - 5 - 3539 + 5 = 3661
    server.answer("200 OK", reply(kT0 + 5, 7200));
    Statusbar* bar = start();
    EXPECT_EQ(bar->countdownSeconds(), 3661);
    EXPECT_EQ(bar->countdownLabel()->string(), "01:01");
}

TEST_F(EnergyClockTest, RepliesWithoutTwoPartsCreditNothing) {
    saved(5, 300, kT0, 100);
    Statusbar* bar = start();
    bar->getServerTime(eng::StringValue::create("1700000500"));
    EXPECT_FALSE(bar->awaitingReply());
    EXPECT_EQ(bar->energy(), 5);
    EXPECT_EQ(bar->countdownSeconds(), 300);
    EXPECT_EQ(savedGone(), 100);
    bar->getServerTime(nullptr);   // a failed request: nothing at all
    EXPECT_EQ(bar->energy(), 5);
}

} // namespace
