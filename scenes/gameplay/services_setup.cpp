#include "scenes/gameplay/services_setup.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "match/g_system.h"
#include "services/ads/ad_setup.h"
#include "services/ads/simulated_ad_service.h"
#include "services/attribution/attribution_log.h"

namespace hb {
namespace {

// Above every panel of the game: an ad covers whatever is on screen.
constexpr int kAdCanvasOrder = 1000;

AttributionLog& BuildAttribution(Scene& scene) {
    SceneObject& object = scene.CreateObject("Attribution");
    AttributionLog& log = object.AddComponent<AttributionLog>();
    if (auto dir = AttributionLog::DataDirectory()) {
        log.file = *dir / AttributionLog::kFileName;
    } else {
        Log::Warning("Attribution: no writable data directory; events are not saved");
    }
    scene.DontDestroyOnLoad(object);
    return log;
}

}  // namespace

void BuildServices(Scene& scene) {
    if (AdManager::Instance() != nullptr) return;
    const AdSettings settings = LoadAdSettings();

    Canvas& canvas = Canvas::Create("AdService", kAdCanvasOrder);
    SimulatedAdService& service = canvas.gameObject().AddComponent<SimulatedAdService>();
    service.settings = settings;
    scene.DontDestroyOnLoad(canvas.gameObject());

    AttributionLog& attribution = BuildAttribution(scene);
    AdManager& ads = BuildAdvertising(scene, service, attribution, settings);
    ads.isPlayAds = [] { return !GSystem::userData || GSystem::userData->isPlayAds; };
    scene.DontDestroyOnLoad(ads.gameObject());
}

}  // namespace hb
