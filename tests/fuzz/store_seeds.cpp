// Writes databases made by the preference store into the folder given, as seeds for the store
// fuzz target: an empty store, one holding a value of every type and a progress record, and
// ones large enough to span several pages and overflow pages.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/preference_store.h"

namespace {

bool Write(const std::filesystem::path& file, int keys, size_t textSize) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(file.string() + suffix, ec);
    }
    hb::SqlitePreferenceStore::OpenResult opened = hb::SqlitePreferenceStore::Open(file);
    if (!opened.store) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), opened.reason.c_str());
        return false;
    }
    hb::PreferenceStore& store = *opened.store;
    if (keys > 0) {
        store.SetInt("level", 3);
        store.SetFloat("volume", 0.5f);
        store.SetString("UserData",
                        R"({"playerName":"Ann","countryCode":"VN","money":250,"level":3,)"
                        R"("stage":2,"itemIndices":[-1,-1,-1,0]})");
    }
    for (int i = 3; i < keys; ++i) {
        store.SetString("key" + std::to_string(i), std::string(textSize, 'a' + i % 26));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const bool ok = Write(dir / "empty.sqlite", 0, 0) && Write(dir / "values.sqlite", 3, 0) &&
                    Write(dir / "pages.sqlite", 40, 200) && Write(dir / "overflow.sqlite", 5, 6000);
    return ok ? 0 : 1;
}
