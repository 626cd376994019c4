/*
 * Checks the conversion of seconds since 1970 into date and time fields, the date of today, and
 * the comparison of two dates. The conversions use local time, so the fixture pins the zone to
 * UTC. Today is read from the engine's clock, which a test may set by hand and TearDown returns to
 * real time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "Utils/VDDate.h"
#include "engine/app/Clock.h"

namespace {

// Local time is UTC for the duration of a test, whatever the machine's zone.
class VDDateTest : public ::testing::Test {
protected:
    std::string savedTz;
    // Tells an unset TZ from an empty one, so TearDown can restore either.
    bool hadTz = false;
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            hadTz = true;
            // Copied, because setenv may invalidate the pointer getenv returned.
            savedTz = tz;
        }
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz) setenv("TZ", savedTz.c_str(), 1);
        else unsetenv("TZ");
        tzset();
        eng::Clock::setReal();
    }
};

TEST_F(VDDateTest, DatesCountYearsFrom1900AndMonthsFromZero) {
    VDDate_ date{-1, -1, -1};
    getDate(0, &date);
    EXPECT_EQ(70, date.year);
    EXPECT_EQ(0, date.month);
    EXPECT_EQ(1, date.day);

    getDate(951782400L, &date);   // 2000-02-29 00:00:00
    EXPECT_EQ(100, date.year);
    EXPECT_EQ(1, date.month);
    EXPECT_EQ(29, date.day);
}

TEST_F(VDDateTest, TimeOfDayOfAPointInTime) {
    VDTime_ time{-1, -1, -1};
    // The whole day drops out; 46800 + 300 + 9 seconds remain, which is 13:05:09.
    getVDTime(86400L + 3600 * 13 + 60 * 5 + 9, &time);
    EXPECT_EQ(13, time.hour);
    EXPECT_EQ(5, time.minute);
    EXPECT_EQ(9, time.second);
}

TEST_F(VDDateTest, TodayComesFromTheEnginesClock) {
    eng::Clock::setManual(951782400000LL + 23 * 3600 * 1000LL);   // 2000-02-29 23:00
    VDDate_ today{};
    getDateToday(&today);
    EXPECT_TRUE(isTheSameDay(VDDate_{100, 1, 29}, today));
    // One hour past 23:00 reaches midnight, so the leap day gives way to 1 March, month 2.
    eng::Clock::advanceMs(3600 * 1000.0);
    getDateToday(&today);
    EXPECT_TRUE(isTheSameDay(VDDate_{100, 2, 1}, today));
}

TEST_F(VDDateTest, SameDayNeedsAllThreeFieldsEqual) {
    const VDDate_ day{114, 5, 10};
    EXPECT_TRUE(isTheSameDay(day, VDDate_{114, 5, 10}));
    EXPECT_FALSE(isTheSameDay(day, VDDate_{114, 6, 10}));
    EXPECT_FALSE(isTheSameDay(day, VDDate_{115, 5, 10}));
    EXPECT_FALSE(isTheSameDay(day, VDDate_{114, 5, 11}));
}

} // namespace
