/*
 * Implements the typed access shared by the preference stores, a store held in a map, and the
 * global access point game code goes through. Typed getters call the virtual Read and fall back to
 * the caller's default; setters end in the virtual Write. The memory store guards its map with one
 * mutex, taken inside each operation, so separate calls do not form one atomic step.
 */
#include "engine/preference_store.h"

#include <atomic>
#include <utility>

#include "engine/log.h"

namespace hb {

// ---------------------------------------------------------------------------------------------
// Typed reads shared by every store

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    std::optional<Value> value = Read(key);
    // get_if gives null on a type mismatch without converting: a stored float 2.0 read through
    // GetInt yields the default.
    const int* held = value ? std::get_if<int>(&*value) : nullptr;
    return held ? *held : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    std::optional<Value> value = Read(key);
    const float* held = value ? std::get_if<float>(&*value) : nullptr;
    return held ? *held : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<Value> value = Read(key);
    const std::string* held = value ? std::get_if<std::string>(&*value) : nullptr;
    return held ? *held : std::string(defaultValue);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    // The limit counts bytes, not characters, and a string of exactly kMaxStringBytes is still
    // written.
    if (value.size() > kMaxStringBytes) {
        Log::Error("preferences: not saving \"" + std::string(key) + "\": its " +
                   std::to_string(value.size()) + " bytes are over the limit of " +
                   std::to_string(kMaxStringBytes));
        return;
    }
    Write(key, Value(std::string(value)));
}

// ---------------------------------------------------------------------------------------------
// Memory store

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto found = values_.find(key); found != values_.end()) values_.erase(found);
}

void MemoryPreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
}

bool MemoryPreferenceStore::MoveKey(std::string_view from, std::string_view to) {
    std::lock_guard lock(mutex_);
    auto found = values_.find(from);
    // Moving a key onto itself also returns false, since the target is then taken. Both checks and
    // the move share one lock, so no other thread can claim the target in between.
    if (found == values_.end() || values_.find(to) != values_.end()) return false;
    // Take the value out before erasing, which invalidates the iterator.
    Value value = std::move(found->second);
    values_.erase(found);
    values_.emplace(std::string(to), std::move(value));
    return true;
}

std::vector<std::string> MemoryPreferenceStore::KeysStartingWith(std::string_view prefix) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    // The map is sorted, so matching keys sit together from lower_bound on and the scan can stop
    // at the first mismatch.
    for (auto it = values_.lower_bound(prefix);
         it != values_.end() && it->first.starts_with(prefix); ++it) {
        keys.push_back(it->first);
    }
    return keys;
}

std::optional<PreferenceStore::Value> MemoryPreferenceStore::Read(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    // Returns a copy made under the lock, so later writes cannot change what the caller holds.
    return found->second;
}

void MemoryPreferenceStore::Write(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::move(value));
}

// ---------------------------------------------------------------------------------------------
// The game's facade

namespace {

// Atomic so that installing and looking up may happen on different threads; it does not keep the
// store alive, so the owner must uninstall it before destroying it.
std::atomic<PreferenceStore*> g_installed{nullptr};

PreferenceStore& FallbackStore() {
    // Built on first use and shared from then on. Values written here are not carried over to a
    // store installed later.
    static MemoryPreferenceStore store;
    return store;
}

}  // namespace

void Prefs::Install(PreferenceStore* store) {
    g_installed.store(store);
}

PreferenceStore& Prefs::Store() {
    PreferenceStore* store = g_installed.load();
    return store ? *store : FallbackStore();
}

}  // namespace hb
