#pragma once

#include <functional>
#include <string>

namespace hb {

// Opening an outside link (an app-store page) is the platform's job: the window installs
// its opener; headless runs and tests install their own or none.
class ExternalLink {
public:
    using Opener = std::function<void(const std::string& url)>;
    static void Install(Opener opener) { opener_ = std::move(opener); }
    // False when no opener is installed: the caller only logs the link then.
    static bool Open(const std::string& url) {
        if (!opener_) return false;
        opener_(url);
        return true;
    }

private:
    static inline Opener opener_;
};

}  // namespace hb
