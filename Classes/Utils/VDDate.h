#pragma once
// Calendar dates and times of day in local time.

// year counted from 1900, month 0 to 11, day of the month 1 to 31.
struct VDDate_ {
    int year;
    int month;
    int day;
};

// hour 0 to 23, minute, second.
struct VDTime_ {
    int hour;
    int minute;
    int second;
};

// Today, from the engine's time of day.
void getDateToday(VDDate_* date);
// The local date and time of day of a point in time in seconds since 1970.
void getDate(long seconds, VDDate_* date);
void getVDTime(long seconds, VDTime_* time);
bool isTheSameDay(const VDDate_& a, const VDDate_& b);
