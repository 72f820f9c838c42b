/*
 * Sets up the attribution service and logs its answers. The listener is handed over before the
 * start because the service may answer from inside StartSDK, as AttributionLog does. With
 * getConversionData off the service gets a null listener and these callbacks stay silent; without
 * a service nothing happens.
 */
#include "services/attribution/attribution_startup.h"

#include "services/development.h"

namespace hb {

void AttributionStartup::Start() {
    AttributionService* s = service.Get();
    if (!s) return;
    s->SetIsDebug(isDebug);
    s->Init(devKey, getConversionData ? this : nullptr);
    s->StartSDK();
}

void AttributionStartup::OnConversionDataSuccess(std::string_view conversionData) {
    Development::Log("Attribution: conversion data " + std::string(conversionData));
}

void AttributionStartup::OnConversionDataFail(std::string_view error) {
    Development::Log("Attribution: no conversion data: " + std::string(error));
}

void AttributionStartup::OnAppOpenAttribution(std::string_view attributionData) {
    Development::Log("Attribution: app opened from " + std::string(attributionData));
}

void AttributionStartup::OnAppOpenAttributionFailure(std::string_view error) {
    Development::Log("Attribution: app-open attribution failed: " + std::string(error));
}

}  // namespace hb
