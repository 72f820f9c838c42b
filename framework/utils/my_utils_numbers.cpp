/*
 * Formats numbers for display, works out gold levels and harvest gains, and gates log messages.
 * The number overloads share one grouping template and differ in type and separator, and both
 * harvest gains scale one base curve before rounding. Results depend on the arguments alone; the
 * log helpers also read isDebugBuild.
 */
#include <cmath>
#include <string>

#include "engine/log.h"
#include "framework/utils/my_utils.h"

namespace hb {
namespace {

// Groups of three digits from the right; every group but the leftmost keeps its zeros.
template <class Int>
std::string Grouped(Int value, char separator) {
    // Negatives leave here too, so the grouping below never meets a minus sign.
    if (value < 1000) return std::to_string(value);
    std::string digits = std::to_string(value);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    // 1234567 has seven digits, so lead is 1 and the groups are 1, 234 and 567; when the digits
    // divide evenly the first group takes three.
    const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) {
        out.push_back(separator);
        out.append(digits, i, 3);
    }
    return out;
}

}  // namespace

std::string MyUtils::convertNumberToStringWithCommas(int value) {
    return Grouped(value, '.');
}

std::string MyUtils::convertNumberToStringWithCommas(long long value) {
    return Grouped(value, ',');
}

std::string MyUtils::convertNumberToStringWithCommas(unsigned int value) {
    return Grouped(value, ',');
}

std::string MyUtils::GetNameStringEng(int month) {
    static constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
    if (month < 1 || month > 12) return {};
    return kMonths[month - 1];
}

float MyUtils::levelGold(int gold) {
    if (gold <= 0) return 1.0f;
    // Each digit after the first adds 0.4, so 2500 gives 2.2.
    const int extraDigits = static_cast<int>(std::to_string(gold).size()) - 1;
    return 1.0f + 0.4f * static_cast<float>(extraDigits);
}

namespace {

// The studio's harvest curve; a crop of under a minute grows in one minute.
double HarvestBase(int userLevel, int secGrowTotal) {
    const int minutes = secGrowTotal / 60 > 0 ? secGrowTotal / 60 : 1;
    const double x = minutes;
    // At level 50, 30 minutes give 15 + 36 = 51, from which the gains are 18 gold (17.85) and 31
    // experience (30.6).
    return (60.0 / x - 1.0) * 15.0 + x * (userLevel / 100 + 1.2);
}

int RoundHalfUp(double v) {
    // Halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2.
    return static_cast<int>(std::floor(v + 0.5));
}

}  // namespace

int MyUtils::GetHarvestGainGold(int userLevel, int secGrowTotal) {
    return RoundHalfUp(HarvestBase(userLevel, secGrowTotal) * 0.35);
}

int MyUtils::GetHarvestGainExp(int userLevel, int secGrowTotal) {
    return RoundHalfUp(HarvestBase(userLevel, secGrowTotal) * 0.6);
}

void MyUtils::debug(std::string_view message, bool force) {
    if (force || isDebugBuild) Log::Info(message);
}

void MyUtils::debugWarning(std::string_view message, bool force) {
    if (force || isDebugBuild) Log::Warning(message);
}

void MyUtils::debugError(std::string_view message, bool force) {
    if (force || isDebugBuild) Log::Error(message);
}

}  // namespace hb
