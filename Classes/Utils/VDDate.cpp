/*
 * Breaks a count of seconds into local calendar fields for the date and time records. getDateToday
 * feeds the engine clock into getDate, and both getters go through localTime, leaving the caller's
 * record unchanged when the conversion fails.
 */
#include "Utils/VDDate.h"

#include <ctime>

#include "engine/app/Clock.h"
#include "engine/base/Log.h"

namespace {

bool localTime(long seconds, std::tm* out) {
    std::time_t t = static_cast<std::time_t>(seconds);
    if (!localtime_r(&t, out)) {
        eng::log("No local time for %ld seconds", seconds);
        return false;
    }
    return true;
}

} // namespace

// The clock counts milliseconds, so it is divided down to whole seconds first.
void getDateToday(VDDate_* date) { getDate(static_cast<long>(eng::Clock::nowMs() / 1000), date); }

void getDate(long seconds, VDDate_* date) {
    if (!date) {
        ENG_ASSERT(false, "getDate without a date record");
        return;
    }
    std::tm tm{};
    if (!localTime(seconds, &tm)) return;
    // The tm fields are copied without shifting: 5 March 2024 is stored as 124, 2, 5.
    date->year = tm.tm_year;
    date->month = tm.tm_mon;
    date->day = tm.tm_mday;
}

void getVDTime(long seconds, VDTime_* time) {
    if (!time) {
        ENG_ASSERT(false, "getVDTime without a time record");
        return;
    }
    std::tm tm{};
    if (!localTime(seconds, &tm)) return;
    time->hour = tm.tm_hour;
    time->minute = tm.tm_min;
    time->second = tm.tm_sec;
}

bool isTheSameDay(const VDDate_& a, const VDDate_& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}
