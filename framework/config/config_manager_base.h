#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources.h"
#include "engine/routine.h"
#include "framework/config/config_base.h"
#include "framework/singletons/singleton_mono.h"

namespace hb {

// Pairs a table with its source and its remote locations.
struct ConfigData {
    std::string textAsset;  // resource path of the table's source text
    std::unique_ptr<ConfigAsset> config;
    std::string iOSCloudUrl;
    std::string androidCloudUrl;
    int versionNum = 0;

    // Both platforms read the same remote copy.
    const std::string& cloudUrl() const { return androidCloudUrl; }
};

// Holds the configuration tables and hands them out by type or by position. The manager owns
// every table; a pointer it hands out lives until the table is replaced with SetConfig.
class ConfigManagerBase : public SingletonMono<ConfigManagerBase> {
public:
    bool isUsingCloud = false;
    bool isUsingACM = false;
    std::string playListID;
    std::vector<ConfigData> listCofData;
    std::string destPath = "Scripts";
    std::string destName = "ConfigName.cs";
    bool isInitial = false;

    // A table of type T read from a resource, or null when the resource is missing (logged by
    // the resources) or its path is refused.
    template <class T>
    static std::unique_ptr<T> LoadDataFromAssetPath(std::string_view assetPath) {
        std::optional<std::string> text = Resources::LoadText(assetPath);
        if (!text) return nullptr;
        auto table = std::make_unique<T>();
        table->SetDataFromText(*text);
        return table;
    }

    // Marks the manager initialised once the current frame has ended.
    virtual Routine InitConfig();
    // Remote tables are not fetched by this library; the call is kept for games that add it.
    void DownloadAndCreateConfig() {}

    template <class T>
    T* GetConfig() const {
        for (const ConfigData& d : listCofData) {
            if (auto* t = dynamic_cast<T*>(d.config.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetConfig(int id) const {
        if (id < 0 || id >= static_cast<int>(listCofData.size())) return nullptr;
        return dynamic_cast<T*>(listCofData[static_cast<size_t>(id)].config.get());
    }
    // Replaces the first table of type T; false when there is none.
    template <class T>
    bool SetConfig(std::unique_ptr<T> newConfig) {
        for (ConfigData& d : listCofData) {
            if (dynamic_cast<T*>(d.config.get())) {
                d.config = std::move(newConfig);
                return true;
            }
        }
        return false;
    }
    // Replaces table `id` when it is a T; false otherwise.
    template <class T>
    bool SetConfig(int id, std::unique_ptr<T> newConfig) {
        if (GetConfig<T>(id) == nullptr) return false;
        listCofData[static_cast<size_t>(id)].config = std::move(newConfig);
        return true;
    }
};

class ConfigManager : public ConfigManagerBase {};

}  // namespace hb
