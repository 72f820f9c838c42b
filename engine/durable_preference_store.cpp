/*
 * Keeps preferences in a SQLite file and holds changes that could not be written yet in memory,
 * laid over it. A change is first recorded in unsavedClearAll_, unsavedMoves_ or unsavedValues_;
 * Flush then tries to write the whole backlog, reopening or replacing the file where needed.
 * Lookups of a single key go through Resolve, which consults the backlog before the file. The
 * store's overrides take mutex_, which is not recursive, and the private methods count on it being
 * held, so a private method must not call one of those overrides.
 */
#include "engine/durable_preference_store.h"

#include <sqlite3.h>

#include <set>
#include <system_error>

#include "engine/file_stamp.h"
#include "engine/log.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

// Extends the file name itself, giving prefs.sqlite-wal; the path operator / would name a child of
// the file instead.
fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.native() + std::string(suffix));
}

constexpr std::string_view kCompanions[] = {"-wal", "-shm"};

// Looks at the link and not its target, so a dangling symlink counts as present. A status that
// cannot be read counts as absent.
bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

// Renames the file and its companions out of the way, keeping them for inspection. The
// companions follow SQLite's own naming (name + "-wal"), so the moved-aside set still opens as
// it was. They go first: a kill between the renames then leaves the damaged file to be moved
// again next time, never a stale -wal beside a fresh database, which would be replayed into
// it. Returns the new name of the main file, or nothing with error set.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    fs::path aside = WithSuffix(file, ".broken-" + LocalFileStamp());
    // Two breakages within one second must not overwrite the first one's evidence.
    for (int n = 2;
         Exists(aside) || Exists(WithSuffix(aside, "-wal")) || Exists(WithSuffix(aside, "-shm"));
         ++n) {
        // The first clash gives a name ending in "-2", the next "-3", until neither the main name
        // nor a companion's is taken.
        aside = WithSuffix(file, ".broken-" + LocalFileStamp() + "-" + std::to_string(n));
    }
    std::error_code ec;
    for (std::string_view companion : kCompanions) {
        fs::path from = WithSuffix(file, companion);
        if (!Exists(from)) continue;
        fs::rename(from, WithSuffix(aside, companion), ec);
        if (ec) {
            error = "could not move " + from.string() + " aside: " + ec.message();
            return std::nullopt;
        }
    }
    // The main file may be missing, when only companions were left behind. The returned path is
    // then just the base name they were moved under.
    if (Exists(file)) {
        fs::rename(file, aside, ec);
        if (ec) {
            error = "could not move it to " + aside.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

}  // namespace

DurablePreferenceStore::DurablePreferenceStore(fs::path dataDir)
    : dataDir_(std::move(dataDir)), path_(dataDir_ / kPreferenceFileName) {
    // Nobody else can hold the mutex yet; taking it keeps the rule that the private methods run
    // under the lock.
    std::lock_guard lock(mutex_);
    OpenFile();
}

DurablePreferenceStore::~DurablePreferenceStore() = default;

void DurablePreferenceStore::OpenFile() {
    std::error_code ec;
    // A failure here only skips the orphan check: OpenWritable tries the directory again and
    // reports the reason.
    fs::create_directories(dataDir_, ec);
    if (!ec && fs::is_directory(dataDir_) && !Exists(path_)) {
        bool orphans = Exists(WithSuffix(path_, "-wal")) || Exists(WithSuffix(path_, "-shm"));
        std::string error;
        if (orphans) {
            if (std::optional<fs::path> aside = MoveAside(path_, error)) {
                Log::Error("preferences: found the -wal or -shm of " + path_.string() +
                           " without the file itself; moved them aside as " + aside->string() +
                           "-wal and -shm");
            } else {
                Log::Error("preferences: found the -wal or -shm of " + path_.string() +
                           " without the file itself and " + error);
            }
        }
    }

    std::string reason;
    if (OpenWritable(reason, true)) return;
    // Second choice when the file cannot be opened for writing: the saved values can still be
    // read. If this fails too, file_ stays empty and lookups in the file find nothing.
    if (SqlitePreferenceStore::OpenResult readable =
            SqlitePreferenceStore::Open(path_, SqlitePreferenceStore::Access::ReadOnly);
        readable.store) {
        file_ = std::move(readable.store);
    }
    // Comes after file_ is settled, because the wording of the message depends on whether there is
    // a file to read.
    NoteUnsaved(reason);
}

bool DurablePreferenceStore::OpenWritable(std::string& reason, bool mayReplace) {
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (ec || !fs::is_directory(dataDir_)) {
        reason = "cannot create the data directory " + dataDir_.string() + " (" +
                 (ec ? ec.message() : "it is not a directory") + ")";
        return false;
    }
    SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::Open(path_);
    if (opened.store) {
        file_ = std::move(opened.store);
        return true;
    }
    using Failure = SqlitePreferenceStore::OpenFailure;
    // A file that is merely unavailable is not judged broken, so it stays where it is, and a later
    // Flush can try it again.
    if (opened.failure == Failure::Unavailable || !mayReplace) {
        reason = "cannot write " + path_.string() + " (" + opened.reason + ")";
        return false;
    }
    bool foreign = opened.failure == Failure::Foreign;
    std::string problem =
        path_.string() +
        (foreign ? " is not this game's store (" : " was not a usable database (") + opened.reason +
        ")";
    // Values are recovered only from a damaged file of the game's own; a foreign database is moved
    // aside with nothing copied out of it.
    if (ReplaceBrokenFile(problem, !foreign)) return true;
    reason = problem;
    return false;
}

bool DurablePreferenceStore::ReplaceBrokenFile(const std::string& problem, bool recoverValues) {
    // The store has to be closed before its files are renamed. The LeaveFilesAsTheyAre call
    // precedes the close because SQLite normally folds the -wal into the database and deletes it
    // when the last connection goes.
    if (file_) {
        file_->LeaveFilesAsTheyAre();
        file_.reset();
    }
    std::string moveError;
    std::optional<fs::path> aside = MoveAside(path_, moveError);
    if (!aside) {
        Log::Error("preferences: " + problem + " and " + moveError);
        return false;
    }
    // The old name is free now, so this open creates a new database. If it fails, file_ remains
    // empty and the damaged file stays at its new name.
    SqlitePreferenceStore::OpenResult fresh = SqlitePreferenceStore::Open(path_);
    if (!fresh.store) {
        Log::Error("preferences: " + problem + "; moved it to " + aside->string() +
                   ", but a fresh one cannot be created (" + fresh.reason + ")");
        return false;
    }
    // Reads from the moved file, whose companions were renamed to match it, so rows still sitting
    // in its -wal remain within SQLite's reach.
    std::string recovered = recoverValues ? ", " + fresh.store->CopyRowsFrom(*aside) : "";
    file_ = std::move(fresh.store);
    Log::Error("preferences: " + problem + "; moved it to " + aside->string() +
               " and started a fresh store" + recovered);
    return true;
}

bool DurablePreferenceStore::MendAtRunTime(int code, std::string_view doing) {
    if (mendedAtRunTime_ || !file_) return false;
    // Set before the attempt, so a replacement that fails also uses up the one mend of the run.
    mendedAtRunTime_ = true;
    // The text is put together first because Describe needs the open store, which
    // ReplaceBrokenFile closes.
    std::string problem = path_.string() + " is damaged (" + file_->Describe(code) + " while " +
                          std::string(doing) + ")";
    return ReplaceBrokenFile(problem, true);
}

void DurablePreferenceStore::NoteUnsaved(const std::string& reason) {
    // One error covers a whole stretch of failed saves. Flush clears the flag once everything is
    // written, so a later failure is reported afresh.
    if (saidUnsaved_) return;
    saidUnsaved_ = true;
    Log::Error("preferences: " + reason + "; " +
               (file_ ? "playing what it holds, but changes" : "changes") +
               " are kept in memory only, and written as soon as it can be written");
}

bool DurablePreferenceStore::HasUnsaved() const {
    return unsavedClearAll_ || !unsavedMoves_.empty() || !unsavedValues_.empty();
}

bool DurablePreferenceStore::Flush() {
    if (!HasUnsaved()) return true;
    // Without a writable file, every change makes a new attempt to open one, which is how saving
    // resumes after a folder becomes writable. Once the run-time mend is spent, this attempt may
    // no longer replace the file.
    if (!file_ || file_->ReadOnly()) {
        std::string reason;
        if (!OpenWritable(reason, !mendedAtRunTime_)) {
            NoteUnsaved(reason);
            return false;
        }
    }
    int failure = SQLITE_OK;
    bool flushed = FlushOnce(failure);
    // Only codes that mean a broken file lead to a mend; others leave the changes waiting. The
    // second pass carries on from the first change not yet written, since FlushOnce drops each one
    // as it succeeds.
    if (!flushed && SqlitePreferenceStore::IsBrokenFileCode(failure) &&
        MendAtRunTime(failure, "saving")) {
        flushed = FlushOnce(failure);
    }
    if (!flushed) {
        NoteUnsaved("cannot write " + path_.string() + " (" +
                    (file_ ? file_->Describe(failure) : std::string("no file")) + ")");
        return false;
    }
    if (saidUnsaved_) {
        saidUnsaved_ = false;
        Log::Info("preferences: " + path_.string() +
                  " can be written again; every change is saved");
    }
    return true;
}

// Writes the backlog in a fixed order and stops at the first failure, leaving that change and the
// later ones queued. The order matters: after moving a to b and then writing a = 5, the move must
// come first, or b would receive the 5.
bool DurablePreferenceStore::FlushOnce(int& failure) {
    if (!file_) return false;
    if (unsavedClearAll_) {
        if ((failure = file_->TryDeleteAll()) != SQLITE_OK) return false;
        unsavedClearAll_ = false;
    }
    while (!unsavedMoves_.empty()) {
        bool moved = false;
        const auto& [from, to] = unsavedMoves_.front();
        if ((failure = file_->TryMove(from, to, moved)) != SQLITE_OK) return false;
        // from and to refer into this element, so it may be erased only after TryMove is done with
        // them.
        unsavedMoves_.erase(unsavedMoves_.begin());
    }
    for (auto it = unsavedValues_.begin(); it != unsavedValues_.end();) {
        failure =
            it->second ? file_->TryWrite(it->first, *it->second) : file_->TryDelete(it->first);
        if (failure != SQLITE_OK) return false;
        it = unsavedValues_.erase(it);
    }
    return true;
}

SqlitePreferenceStore::Lookup DurablePreferenceStore::FindInFile(std::string_view key) const {
    SqlitePreferenceStore::Lookup found;
    // With no file to ask, the key reads as absent and no error is logged here; NoteUnsaved has
    // the reporting.
    if (!file_) return found;
    int rc = file_->TryFind(key, found);
    // A read is where run-time damage usually shows first; mending it is no change of the
    // values, so a const read may do it.
    if (SqlitePreferenceStore::IsBrokenFileCode(rc) &&
        const_cast<DurablePreferenceStore*>(this)->MendAtRunTime(rc, "reading")) {
        // Asks the fresh file, which holds the key only if its row could be recovered. A failed
        // mend may leave no file at all, hence the check of file_ in the message below.
        rc = file_->TryFind(key, found);
    }
    if (rc != SQLITE_OK) {
        Log::Error("preferences: could not read \"" + std::string(key) +
                   "\": " + (file_ ? file_->Describe(rc) : std::string("no file")));
    }
    return found;
}

SqlitePreferenceStore::Lookup DurablePreferenceStore::Resolve(std::string_view key) const {
    // An unsaved value outranks the file. An entry without a value is a waiting deletion, so it
    // answers "not present" and hides whatever the file still holds.
    if (auto it = unsavedValues_.find(key); it != unsavedValues_.end()) {
        return {it->second.has_value(), it->second};
    }
    // What the file holds no longer counts once a clear is waiting. No moves can be waiting
    // either: DeleteAll drops them, and MoveKey then finds only keys that have an unsaved value.
    if (unsavedClearAll_) return {};
    for (auto it = unsavedMoves_.rbegin(); it != unsavedMoves_.rend(); ++it) {
        if (it->second == key) return FindInFile(it->first);
        if (it->first == key) return {};
    }
    return FindInFile(key);
}

bool DurablePreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return Resolve(key).present;
}

std::optional<PreferenceStore::Value> DurablePreferenceStore::Read(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return Resolve(key).value;
}

void DurablePreferenceStore::Write(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    unsavedValues_.insert_or_assign(std::string(key), std::optional<Value>(std::move(value)));
    // The result is not needed: if the save fails, the change stays in unsavedValues_ and the next
    // change tries it again.
    Flush();
}

void DurablePreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    unsavedValues_.insert_or_assign(std::string(key), std::optional<Value>());
    Flush();
}

void DurablePreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    unsavedClearAll_ = true;
    // Earlier changes are dropped because FlushOnce applies moves and values after the clear, and
    // would bring their keys back.
    unsavedMoves_.clear();
    unsavedValues_.clear();
    Flush();
}

bool DurablePreferenceStore::MoveKey(std::string_view from, std::string_view to) {
    std::lock_guard lock(mutex_);
    // Refuses to move a missing key or to overwrite an existing one, judged by what readers see,
    // unsaved changes included.
    if (!Resolve(from).present || Resolve(to).present) return false;
    auto pending = unsavedValues_.find(from);
    if (pending != unsavedValues_.end()) {
        // Not in the file yet: the move is only a change of the unsaved values.
        std::optional<Value> value = std::move(pending->second);
        // The entry stays as a deletion and is not erased, because the file may still hold an
        // older value under from, which would show through again.
        pending->second.reset();
        unsavedValues_.insert_or_assign(std::string(to), std::move(value));
    } else {
        unsavedMoves_.emplace_back(std::string(from), std::string(to));
        // A deletion of to still waiting would undo the move once both are written.
        if (auto stale = unsavedValues_.find(to); stale != unsavedValues_.end()) {
            unsavedValues_.erase(stale);
        }
    }
    Flush();
    return true;
}

std::vector<std::string> DurablePreferenceStore::KeysStartingWith(std::string_view prefix) const {
    std::lock_guard lock(mutex_);
    // A set, so a key both stored and waiting to be written is listed once, and the result comes
    // out sorted.
    std::set<std::string, std::less<>> keys;
    if (!unsavedClearAll_ && file_) {
        std::vector<std::string> stored;
        int rc = file_->TryKeysStartingWith(prefix, stored);
        if (SqlitePreferenceStore::IsBrokenFileCode(rc) &&
            const_cast<DurablePreferenceStore*>(this)->MendAtRunTime(rc, "listing keys")) {
            rc = file_ ? file_->TryKeysStartingWith(prefix, stored) : rc;
        }
        if (rc == SQLITE_OK) keys.insert(stored.begin(), stored.end());
    }
    for (const auto& [from, to] : unsavedMoves_) {
        if (keys.erase(from) > 0 && to.starts_with(prefix)) keys.insert(to);
    }
    // Unsaved values are applied last, as in FlushOnce: a waiting write adds its key and a waiting
    // deletion takes it out.
    for (const auto& [key, value] : unsavedValues_) {
        if (!key.starts_with(prefix)) continue;
        if (value) {
            keys.insert(key);
        } else {
            keys.erase(key);
        }
    }
    return {keys.begin(), keys.end()};
}

bool DurablePreferenceStore::IsPersistent() const {
    std::lock_guard lock(mutex_);
    // An open, writable file is not enough: on a full disk, for example, it can still refuse
    // changes, which then wait in the backlog.
    return file_ && !file_->ReadOnly() && !HasUnsaved();
}

std::optional<fs::path> DurablePreferenceStore::FilePath() const {
    std::lock_guard lock(mutex_);
    if (!file_) return std::nullopt;
    return path_;
}

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const fs::path& dataDir) {
    return std::make_unique<DurablePreferenceStore>(dataDir);
}

}  // namespace hb
