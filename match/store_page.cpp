/*
 * Builds the store link only from an identifier that passes a strict character check, and
 * otherwise returns an empty string.
 */
#include "match/store_page.h"

namespace hb {

bool StorePage::IsValidPackageIdentifier(std::string_view id) {
    constexpr size_t kLongest = 150;
    if (id.empty() || id.size() > kLongest) return false;
    int parts = 0;
    bool partStart = true;
    for (char c : id) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (partStart) return false;
            partStart = true;
            continue;
        }
        if (partStart && !letter) return false;
        if (!letter && !digit && c != '_') return false;
        if (partStart) ++parts;
        partStart = false;
    }
    // A trailing dot leaves partStart set, so "com.game." fails, and "game" fails for having one
    // part; "com.2d" was already refused at its digit.
    return !partStart && parts >= 2;
}

std::string StorePage::Link() const {
    if (!IsValidPackageIdentifier(packageIdentifier) || storeUrlPrefix.empty()) return {};
    return storeUrlPrefix + packageIdentifier;
}

}  // namespace hb
