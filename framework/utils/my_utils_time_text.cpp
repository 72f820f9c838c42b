/*
 * Turns second counts into display text, time points into Unix seconds, and the clock into player
 * names. The duration formatters first break their input into hours, minutes and seconds with
 * Split, then choose which parts to show and how to word or pad them. Split does not wrap hours at
 * 24, so the formats that show days take them out themselves. The functions share no state.
 */
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "framework/utils/my_utils.h"

namespace hb {
namespace {

// For input of zero or more, m and s stay within 0 to 59, while h has no upper limit.
struct Clock {
    long long h, m, s;
};

// 3725 gives 1, 2 and 5. Division truncates toward zero, so a negative input yields parts that are
// negative or zero.
Clock Split(long long seconds) {
    return {seconds / 3600, (seconds % 3600) / 60, seconds % 60};
}

std::string Unit(long long n, const char* one, const char* many) {
    return std::to_string(n) + (n == 1 ? one : many);
}

std::string HoursMinutesSeconds(const Clock& c) {
    return MyUtils::getTwoDigits(c.h) + ":" + MyUtils::getTwoDigits(c.m) + ":" +
           MyUtils::getTwoDigits(c.s);
}

// Whole days counted up: a day and one hour left is "2" days on a countdown badge.
long long DaysRoundedUp(long long hours) {
    // Minutes were dropped before this point, so 24 hours and 30 minutes still count as one day.
    return static_cast<long long>(std::ceil(static_cast<double>(hours) / 24.0));
}

}  // namespace

// Pads but never cuts: 7 gives "07" and 125 stays "125".
std::string MyUtils::getTwoDigits(long long value) {
    if (value == 0) return "00";
    if (value > 9) return std::to_string(value);
    // Negatives are outside its use, and get the leading zero like the rest: -3 gives "0-3".
    std::string digits = std::to_string(value);
    digits.insert(digits.begin(), '0');  // not "0" + ..., which GCC 12 warns on falsely
    return digits;
}

// Parts that are zero are left out, so 3661 gives "1 hour 1 min 1 sec" and 0 gives an empty
// string.
std::string MyUtils::ConvertSecondToStringFull(long long seconds) {
    const Clock c = Split(seconds);
    std::string text;
    if (seconds >= 3600) text += Unit(c.h, " hour ", " hours ");
    if (c.m > 0) text += Unit(c.m, " min ", " mins ");
    if (c.s > 0) text += Unit(c.s, " sec", " secs ");
    return text;
}

std::string MyUtils::ConvertSecondToStringShort(int seconds) {
    const Clock c = Split(seconds);
    std::string text;
    int parts = 0;
    if (seconds >= 3600) {
        text += std::to_string(c.h) + "H ";
        ++parts;
    }
    if (c.m > 0) {
        text += std::to_string(c.m) + "M ";
        ++parts;
    }
    // Seconds appear only while fewer than two units are used: 3605 gives "1H 5S", but 3725 stops
    // after the minutes.
    if (c.s > 0 && parts < 2) text += std::to_string(c.s) + "S";
    return text;
}

std::string MyUtils::ConvertSecondToString(long long seconds, TIME_FORMAT format) {
    const Clock c = Split(seconds);
    // The SHORT formats have no hour field, so hours are folded into the minutes: 3725 reads
    // "62:05".
    const long long totalMinutes = 60 * c.h + c.m;
    switch (format) {
        case TIME_FORMAT::SHORT:
            return getTwoDigits(totalMinutes) + ":" + getTwoDigits(c.s);
        case TIME_FORMAT::SHORT_WITH_STRING:
            return getTwoDigits(totalMinutes) + " min_short " + getTwoDigits(c.s) + " sec_short";
        case TIME_FORMAT::SHORT_WITH_FULL_STRING:
            return getTwoDigits(totalMinutes) + " min " + getTwoDigits(c.s) + " sec";
        case TIME_FORMAT::DAY:
            return std::to_string(DaysRoundedUp(c.h));
        case TIME_FORMAT::IF_SHORT_THEN_MORE_DETAILS:
            if (seconds < SECONDS_DAY) {
                return ConvertSecondToString(seconds, TIME_FORMAT::SHORT_WITH_FULL_STRING);
            }
            return std::to_string(DaysRoundedUp(c.h)) + " day";
        case TIME_FORMAT::DAY_HOUR_THEN_MORE_DETAILS: {
            if (seconds < SECONDS_DAY) return HoursMinutesSeconds(c);
            // Days round down here, unlike DAY, because the remaining hours stand beside them: 49
            // hours gives "2 days 1 hour".
            const long long days = c.h / 24;
            const long long hours = c.h % 24;
            return std::to_string(days) + " " + (days > 1 ? "days" : "day") + " " +
                   std::to_string(hours) + " " + (hours > 1 ? "hours" : "hour");
        }
        default:
            return HoursMinutesSeconds(c);
    }
}

std::string MyUtils::ConvertTimeToStringDay(int seconds) {
    const Clock c = Split(seconds);
    if (seconds < SECONDS_DAY) return HoursMinutesSeconds(c);
    // The day count uses SECONDS_DAY and the leftover hours use 24, so the two must describe the
    // same day length.
    return std::to_string(seconds / SECONDS_DAY) + " days " +
           HoursMinutesSeconds({c.h % 24, c.m, c.s});
}

}  // namespace hb

namespace hb {

long long MyUtils::ConvertToUnixTimestamp(std::chrono::system_clock::time_point date) {
    using namespace std::chrono;
    // floor rounds toward the past, also before 1970: half a second before the epoch gives -1, not
    // 0. It also keeps the time of day below from going negative.
    const sys_seconds whole = floor<seconds>(date);
    const long long diff = whole.time_since_epoch().count();
    debug("origin 1970-01-01 00:00:00");
    const auto day = floor<days>(whole);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> clock{whole - day};
    char line[96];
    std::snprintf(line, sizeof line, "date.ToUniversalTime() %04d-%02u-%02u %02lld:%02lld:%02lld",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<long long>(clock.hours().count()),
                  static_cast<long long>(clock.minutes().count()),
                  static_cast<long long>(clock.seconds().count()));
    debug(line);
    debug("diff " + std::to_string(diff));
    return diff;
}

std::string MyUtils::GenerateRandomPLayerName(const std::tm& localTime, int millisecond) {
    // The numbers are joined without padding, so 9:05:07 and 42 ms gives "Player95742".
    return "Player" + std::to_string(localTime.tm_hour) + std::to_string(localTime.tm_min) +
           std::to_string(localTime.tm_sec) + std::to_string(millisecond);
}

std::string MyUtils::GenerateRandomPLayerName() {
    using namespace std::chrono;
    const system_clock::time_point now = system_clock::now();
    // Seconds and milliseconds come from the same clock reading, so they cannot straddle a second
    // boundary.
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return GenerateRandomPLayerName(local, static_cast<int>(ms));
}

}  // namespace hb
