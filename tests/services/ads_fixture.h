#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/ui/canvas.h"
#include "services/ads/ad_setup.h"
#include "services/ads/scripted_ad_service.h"
#include "services/ads/simulated_ad_service.h"
#include "services/attribution/attribution_service.h"

namespace hb::test {

// Keeps the attribution events it is sent, in order.
class RecordedAttribution final : public AttributionService {
public:
    struct Sent {
        std::string name;
        Params params;
    };
    std::vector<Sent> sent;

    void SetIsDebug(bool) override {}
    void Init(std::string_view, AttributionListener*) override {}
    void StartSDK() override {}
    void SendEvent(std::string_view name, const Params& params) override {
        sent.push_back({std::string(name), params});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Sent& s : sent) names.push_back(s.name);
        return names;
    }
};

// Counts the runs of a pair of reward callbacks.
struct Pair {
    int success = 0;
    int fail = 0;
    std::function<void()> Success() {
        return [this] { ++success; };
    }
    std::function<void()> Fail() {
        return [this] { ++fail; };
    }
};

// A scene with the ad facade wired to a service of type S, started (one frame run).
template <class S>
class AdsTest : public EngineTest {
protected:
    AdsTest() {
        AdManager::time_show_int = AdManager::time_show_rv = -99;
        AdManager::delay_show_int_after_int = AdManager::delay_show_int_after_rv = 0;
    }
    void Build(const AdSettings& settings = {}) {
        SceneObject& holder = Canvas::Create("AdService").gameObject();
        service = &holder.AddComponent<S>();
        if constexpr (std::is_same_v<S, SimulatedAdService>) service->settings = settings;
        attribution = &Make("Attribution").template AddComponent<RecordedAttribution>();
        ads = &BuildAdvertising(*scene, *service, *attribution, settings);
        Frames(1);
    }
    // Runs frames for that many seconds at the fixed step.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    S* service = nullptr;
    RecordedAttribution* attribution = nullptr;
    AdManager* ads = nullptr;
};

}  // namespace hb::test
