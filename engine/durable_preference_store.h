#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/preference_store.h"

namespace hb {

// The game's store: the SQLite file in the data directory, kept usable whatever happens to it.
// Faults never stop the game and never hide what can still be read:
//  - a file that is damaged (at the start or in the middle of a run) is moved aside, with its
//    -wal and -shm companions, as "prefs.sqlite.broken-YYYYMMDD-HHMMSS"; a fresh store takes
//    its place with every value that could still be read from it, and one error names both
//    paths. A run moves a file aside this way at most once after it opened the store;
//  - a database that is not the game's (other tables) is moved aside the same way, and its
//    contents are left alone;
//  - -wal or -shm files left without their database (by a kill in the middle of such a move)
//    are moved aside too, before they could be replayed into a fresh store;
//  - a file that cannot be written (a read-only folder or file, a full disk) is read as it is:
//    the saved values are played, changes are kept in memory, one error says they are not
//    saved, and every later change tries to write them all again.
class DurablePreferenceStore final : public PreferenceStore {
public:
    explicit DurablePreferenceStore(std::filesystem::path dataDir);
    ~DurablePreferenceStore() override;
    DurablePreferenceStore(const DurablePreferenceStore&) = delete;
    DurablePreferenceStore& operator=(const DurablePreferenceStore&) = delete;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool MoveKey(std::string_view from, std::string_view to) override;
    std::vector<std::string> KeysStartingWith(std::string_view prefix) const override;
    // Whether changes reach the file right now.
    bool IsPersistent() const override;
    // None while there is no file even to read.
    std::optional<std::filesystem::path> FilePath() const override;

protected:
    std::optional<Value> Read(std::string_view key) const override;
    void Write(std::string_view key, Value value) override;

private:
    // What a key holds once the unsaved changes are laid over the file.
    SqlitePreferenceStore::Lookup Resolve(std::string_view key) const;
    SqlitePreferenceStore::Lookup FindInFile(std::string_view key) const;

    void OpenFile();
    // Opens the file read-write; a damaged or foreign one is replaced when mayReplace.
    bool OpenWritable(std::string& reason, bool mayReplace);
    // Moves the damaged file aside and starts a fresh one with what it still held.
    bool ReplaceBrokenFile(const std::string& problem, bool recoverValues);
    // Replaces the file after damage found while reading or writing, once a run.
    bool MendAtRunTime(int code, std::string_view doing);
    bool HasUnsaved() const;
    // Tries to write every unsaved change; true when none is left.
    bool Flush();
    bool FlushOnce(int& failure);
    void NoteUnsaved(const std::string& reason);

    std::filesystem::path dataDir_;
    std::filesystem::path path_;
    mutable std::mutex mutex_;
    std::unique_ptr<SqlitePreferenceStore> file_;
    // Run-time damage is mended once; damage again in the fresh file leaves changes unsaved.
    bool mendedAtRunTime_ = false;
    bool saidUnsaved_ = false;

    // Changes not yet in the file, applied in this order when it can be written: clearing
    // everything, the moves, then each key's latest value (none: deleted).
    bool unsavedClearAll_ = false;
    std::vector<std::pair<std::string, std::string>> unsavedMoves_;
    std::map<std::string, std::optional<Value>, std::less<>> unsavedValues_;
};

}  // namespace hb
