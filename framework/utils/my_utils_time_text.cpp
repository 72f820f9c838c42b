#include <cmath>
#include <string>

#include "framework/utils/my_utils.h"

namespace hb {
namespace {

struct Clock {
    long long h, m, s;
};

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
    return static_cast<long long>(std::ceil(static_cast<double>(hours) / 24.0));
}

}  // namespace

std::string MyUtils::getTwoDigits(long long value) {
    if (value == 0) return "00";
    if (value > 9) return std::to_string(value);
    // Negative values get the leading zero too; the studio's timers never show them.
    std::string digits = std::to_string(value);
    digits.insert(digits.begin(), '0');  // not "0" + ..., which GCC 12 warns on falsely
    return digits;
}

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
    if (c.s > 0 && parts < 2) text += std::to_string(c.s) + "S";
    return text;
}

std::string MyUtils::ConvertSecondToString(long long seconds, TIME_FORMAT format) {
    const Clock c = Split(seconds);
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
    return std::to_string(seconds / SECONDS_DAY) + " days " +
           HoursMinutesSeconds({c.h % 24, c.m, c.s});
}

}  // namespace hb
