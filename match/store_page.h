#pragma once

#include <string>
#include <string_view>

namespace hb {

// This app's page in the app store, which the rating request opens: the settings document's
// package identifier appended to its store page prefix.
struct StorePage {
    std::string packageIdentifier;
    std::string storeUrlPrefix;

    // The page's address; empty when the settings name no valid package.
    std::string Link() const;
    // Reverse-domain form, "com.studio.game": letters, digits and underscores in two or more
    // dot-separated parts, each starting with a letter. Anything else could smuggle a
    // query or a path into the link.
    static bool IsValidPackageIdentifier(std::string_view id);
};

}  // namespace hb
