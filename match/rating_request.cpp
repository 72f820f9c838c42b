/*
 * Swaps the victory screen for the rating panel and brings it back, with its animation, when the
 * panel closes. Both ways out end in CloseRatingPanelNoAd; the plain close shows an interstitial
 * first.
 */
#include <string>

#include "engine/external_link.h"
#include "engine/log.h"
#include "match/game_manager.h"
#include "progression/ui_manager.h"
#include "record/g_system.h"
#include "services/ads/ad_manager.h"

// The one-time rating request after the first win of level 2, and the store page it opens.

namespace hb {

void GameManager::OpenRatingPanel() {
    Show(refs.ratingPanel, true);
    Show(refs.victoryShadeObj, false);
    // Saved on opening, not on an answer, so quitting with the panel up still counts as shown.
    GSystem::Record().ratingPanelOpened = true;
    GSystem::SaveUserData();
}

void GameManager::Rate5Stars() {
    const std::string link = storePage.Link();
    if (link.empty()) {
        Log::Warning("Rate5Stars: no package identifier in the settings; no store page to open");
    } else if (!ExternalLink::Open(link)) {
        Log::Info("Store page: " + link);
    }
    // Set even when no store page could be opened.
    if (UIManager* ui = UIManager::Instance()) ui->adFree = true;
    CloseRatingPanelNoAd();
}

void GameManager::CloseRatingPanelNoAd() {
    Show(refs.ratingPanel, false);
    Show(refs.victoryPanel, true);
    Show(refs.victoryShadeObj, true);
    if (UIManager* ui = UIManager::Instance()) ui->PlayVictoryAnim(1);
}

void GameManager::CloseRatingPanel() {
    AdManager::Interstitial_Show();
    CloseRatingPanelNoAd();
}

}  // namespace hb
