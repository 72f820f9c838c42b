#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/preference_store.h"

namespace hb {

// The preference store of the browser build: every key in the page's localStorage under
// "huebrawl:KEY", its value tagged with its type ("i42", "f0.5", "sTEXT"). A write goes
// straight into the browser's storage before the call returns, so the game never reports a
// save that a reload could miss (IndexedDB through IDBFS would only sync later, after the
// game had moved on). A value with a tag this build does not know reads as none, as the
// desktop store treats a type it cannot read.
class BrowserPreferenceStore final : public PreferenceStore {
public:
    // Null when the page has no usable localStorage (some private modes refuse it).
    static std::unique_ptr<BrowserPreferenceStore> Open();

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool MoveKey(std::string_view from, std::string_view to) override;
    std::vector<std::string> KeysStartingWith(std::string_view prefix) const override;
    // False after the browser refused a write (its quota is full) until one succeeds again.
    bool IsPersistent() const override { return writable_; }

protected:
    std::optional<Value> Read(std::string_view key) const override;
    void Write(std::string_view key, Value value) override;

private:
    BrowserPreferenceStore() = default;
    bool writable_ = true;
    bool saidUnsaved_ = false;
};

}  // namespace hb
