/*
 * Keeps the game's preferences in the page's localStorage through small JavaScript functions,
 * turning each typed value into a tagged string and back. Read and Write go through Decode and
 * Encode, while key checks, moves and listings handle the raw text and ignore its type. No value
 * is cached here; the store remembers only whether its latest Write was accepted and whether a
 * refusal has been logged.
 */
#include "app/web/browser_preference_store.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/log.h"

namespace hb {
namespace {

// The calls return malloc'd UTF-8 (freed by the caller) or null for a missing key. Every
// access is guarded: a page whose storage is switched off throws on the first touch.
// clang-format off
EM_JS(int, hb_storage_usable, (), {
    try {
        // The probe really writes, so storage that can be read but takes no writes also counts as
        // unusable.
        const probe = "huebrawl:.probe";
        window.localStorage.setItem(probe, "1");
        window.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(char*, hb_storage_get, (const char* key), {
    try {
        const value = window.localStorage.getItem("huebrawl:" + UTF8ToString(key));
        // Tested against null, not for falsiness, so a key holding an empty string still counts as
        // present.
        if (value === null) return 0;
        // Counted in UTF-8 bytes plus the closing zero: "é" is one JavaScript unit but needs 3
        // bytes here.
        const size = lengthBytesUTF8(value) + 1;
        const text = _malloc(size);
        stringToUTF8(value, text, size);
        return text;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, hb_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem("huebrawl:" + UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(void, hb_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem("huebrawl:" + UTF8ToString(key));
    } catch (e) {
    }
});
// Our keys without their "huebrawl:" prefix, one a line, sorted by code unit (byte order
// for the ASCII keys the game uses).
EM_JS(char*, hb_storage_keys, (), {
    const keys = [];
    try {
        for (let i = 0; i < window.localStorage.length; ++i) {
            const key = window.localStorage.key(i);
            // Entries without the prefix are not ours and are passed over. The 9 cut off below is
            // the prefix's length, so "huebrawl:volume" is listed as "volume".
            if (key !== null && key.startsWith("huebrawl:") && key !== "huebrawl:.probe")
                keys.push(key.substring(9));
        }
    } catch (e) {
    }
    keys.sort();
    const joined = keys.join("\n");
    const size = lengthBytesUTF8(joined) + 1;
    const text = _malloc(size);
    stringToUTF8(joined, text, size);
    return text;
});
// clang-format on

std::optional<std::string> Get(std::string_view key) {
    // A string_view need not end in a zero byte, so the key is copied into a string first.
    char* text = hb_storage_get(std::string(key).c_str());
    if (!text) return std::nullopt;
    std::string value(text);
    std::free(text);
    return value;
}

std::string Encode(const PreferenceStore::Value& value) {
    if (const int* i = std::get_if<int>(&value)) return "i" + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char text[32];
        // Nine significant digits bring any finite float back exactly: 0.1f is stored as
        // "f0.100000001".
        std::snprintf(text, sizeof text, "f%.9g", static_cast<double>(*f));
        return text;
    }
    // The tag keeps text that looks like a number apart from numbers: the string "42" becomes
    // "s42", the int "i42".
    return "s" + std::get<std::string>(value);
}

std::optional<PreferenceStore::Value> Decode(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* body = text.c_str() + 1;
    char* end = nullptr;
    switch (text[0]) {
        case 'i': {
            const long v = std::strtol(body, &end, 10);
            // The whole body must be a number: "i" fails because nothing was parsed, "i42x"
            // because parsing stopped at the x.
            if (end == body || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
            return PreferenceStore::Value(static_cast<int>(v));
        }
        case 'f': {
            const float v = std::strtof(body, &end);
            if (end == body || *end != '\0') return std::nullopt;
            return PreferenceStore::Value(v);
        }
        case 's':
            // The limit applies to the text alone, so the tag byte is left out of the count.
            if (text.size() - 1 > PreferenceStore::kMaxStringBytes) return std::nullopt;
            return PreferenceStore::Value(text.substr(1));
        default:
            return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<BrowserPreferenceStore> BrowserPreferenceStore::Open() {
    if (!hb_storage_usable()) return nullptr;
    // The constructor is private, which std::make_unique cannot reach.
    return std::unique_ptr<BrowserPreferenceStore>(new BrowserPreferenceStore());
}

std::optional<PreferenceStore::Value> BrowserPreferenceStore::Read(std::string_view key) const {
    std::optional<std::string> text = Get(key);
    return text ? Decode(*text) : std::nullopt;
}

void BrowserPreferenceStore::Write(std::string_view key, Value value) {
    const std::string name(key);
    if (hb_storage_set(name.c_str(), Encode(value).c_str())) {
        writable_ = true;
        saidUnsaved_ = false;
        return;
    }
    writable_ = false;
    // Logs once per run of refused writes; the next write that succeeds arms the message again.
    if (!saidUnsaved_) {
        saidUnsaved_ = true;
        Log::Error("preferences: the browser refused to store \"" + name +
                   "\" (its storage is full or switched off); changes are not being saved");
    }
}

// Looks only for the entry, so a key whose value Decode rejects exists here yet reads as none.
bool BrowserPreferenceStore::HasKey(std::string_view key) const {
    return Get(key).has_value();
}

void BrowserPreferenceStore::DeleteKey(std::string_view key) {
    hb_storage_remove(std::string(key).c_str());
}

void BrowserPreferenceStore::DeleteAll() {
    // The keys are copied out before the first removal, since removing entries while walking
    // localStorage by index could skip some.
    for (const std::string& key : KeysStartingWith("")) DeleteKey(key);
}

// Never overwrites: an existing target, or the same name twice, gives false. The tagged text moves
// undecoded, so a value this build cannot read survives, and the source goes only once the copy is
// stored.
bool BrowserPreferenceStore::MoveKey(std::string_view from, std::string_view to) {
    std::optional<std::string> text = Get(from);
    if (!text || HasKey(to)) return false;
    if (!hb_storage_set(std::string(to).c_str(), text->c_str())) return false;
    DeleteKey(from);
    return true;
}

std::vector<std::string> BrowserPreferenceStore::KeysStartingWith(std::string_view prefix) const {
    char* joined = hb_storage_keys();
    std::vector<std::string> keys;
    std::string_view all(joined);
    while (!all.empty()) {
        const size_t end = all.find('\n');
        std::string_view key = all.substr(0, end);
        if (key.starts_with(prefix)) keys.emplace_back(key);
        // The last key has no newline after it: "a\nb" yields "a", then "b" and stops here.
        if (end == std::string_view::npos) break;
        all.remove_prefix(end + 1);
    }
    // Freed only now because the views above point into this buffer; the returned keys are copies.
    std::free(joined);
    return keys;
}

// The browser build's store for the game: the page's storage, or memory (with one error in
// the log) when the page has none.
std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::filesystem::path&) {
    if (std::unique_ptr<BrowserPreferenceStore> store = BrowserPreferenceStore::Open())
        return store;
    Log::Error(
        "preferences: this browser keeps no local storage for the page; progress lasts "
        "only until it is closed");
    return std::make_unique<MemoryPreferenceStore>();
}

}  // namespace hb
