// The persistent key-value store on SQLite. The file holds one table, kv(key, kind, value), in
// WAL mode with synchronous=FULL, so each flush() is one durable, atomic transaction: a process
// killed at any moment leaves the state of the last whole flush. Everything is read into memory
// when the store opens; after that reads never touch the file and writes only mark keys pending
// until the next flush. A file that is not a readable store is moved aside (never deleted) and
// replaced by an empty one; a place that cannot be written leaves the store working in memory.
#include "engine/store/store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <bit>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Stamped into the file header so a SQLite file written by something else is recognised as not
// ours. The schema version changes whenever the layout of kv changes.
constexpr std::int64_t kApplicationId = 0x42475356;
constexpr std::int64_t kSchemaVersion = 1;
// How long a flush waits for another process holding the write lock. Flushes run on the main
// thread, so this is kept within a few frames; a flush that gives up keeps its changes pending
// for the next one.
constexpr int kBusyTimeoutMs = 50;

// The kind column holds the index of the value's alternative in Store::Value.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;
static_assert(std::is_same_v<std::variant_alternative_t<kKindInt, Store::Value>, std::int32_t>);
static_assert(std::is_same_v<std::variant_alternative_t<kKindFloat, Store::Value>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<kKindString, Store::Value>, std::string>);

struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// Whether a failure while reading the file means its bytes are not a usable database, as
// opposed to the disk or the folder being unusable (permissions, locks, space, I/O, memory), which
// says nothing about the file. The statements run on it are fixed, so any other error (a schema
// format no SQLite reads, say) comes from the bytes.
bool is_bad_file_code(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_NOMEM:
        case SQLITE_AUTH:
        case SQLITE_PROTOCOL:
        case SQLITE_INTERRUPT:
            return false;
        default:
            return true;
    }
}

// Runs a statement that yields one row and returns its first column as an integer.
int query_int(sqlite3* db, const char* sql, std::int64_t& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    const Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    out = sqlite3_column_int64(raw, 0);
    return SQLITE_OK;
}

// Runs a statement that yields one row and returns its first column as text.
int query_text(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    const Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    out = text ? text : "";
    return SQLITE_OK;
}

// Decodes one row's value; nullopt when the kind is unknown or the value does not fit it.
std::optional<Store::Value> read_value(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
    const std::int64_t kind = sqlite3_column_int64(row, 1);
    const int type = sqlite3_column_type(row, 2);
    if (kind == kKindString && type == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        const int size = sqlite3_column_bytes(row, 2);
        return Store::Value(std::string(text ? text : "", static_cast<std::size_t>(size)));
    }
    if (type != SQLITE_INTEGER) return std::nullopt;
    const std::int64_t number = sqlite3_column_int64(row, 2);
    if (kind == kKindInt && number >= std::numeric_limits<std::int32_t>::min() &&
        number <= std::numeric_limits<std::int32_t>::max())
        return Store::Value(static_cast<std::int32_t>(number));
    if (kind == kKindFloat && number >= 0 && number <= std::numeric_limits<std::uint32_t>::max())
        return Store::Value(std::bit_cast<float>(static_cast<std::uint32_t>(number)));
    return std::nullopt;
}

// Binds key (?1), kind (?2) and value (?3). Floats are stored as their bit pattern, because a
// REAL column would turn NaN into NULL; text is bound with its length, so any byte survives.
// The bound buffers must outlive the step, which the caller guarantees.
void bind_row(sqlite3_stmt* statement, const std::string& key, const Store::Value& value) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int64(statement, 3, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
        sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(*real));
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
}

// Steps a kept statement once and readies it for the next use; returns the step's result.
int run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

// SQLite's integrity report spans several lines; a log entry must stay one line and short.
std::string one_line(std::string text) {
    constexpr std::size_t kMaxLength = 200;
    for (char& c : text)
        if (c == '\n') c = ' ';
    if (text.size() > kMaxLength) text = text.substr(0, kMaxLength) + "...";
    return text;
}

bool taken(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

void assign(std::map<std::string, Store::Value, std::less<>>& values, std::string_view key,
            Store::Value value) {
    const auto it = values.find(key);
    if (it == values.end())
        values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

}  // namespace

Store::Store(std::filesystem::path file) : file_(std::move(file)) {
    open();
}

// The destructor deliberately does not flush: the frame loop flushes on pause and quit, where a
// failure can still be reported, while a destructor may run during unwinding with half-updated
// state and has no way to say that saving failed. Unflushed writes are therefore dropped here.
Store::~Store() {
    close();
}

void Store::open() {
    if (file_.empty()) return;
    std::error_code error;
    const fs::path folder = file_.parent_path();
    if (!folder.empty()) fs::create_directories(folder, error);
    if (error) {
        problem_ = "could not create the folder " + folder.string() + ": " + error.message();
    } else {
        warn_if_emptied();
        if (load()) return;
        if (file_is_bad_) {
            move_aside(problem_);
            return;
        }
    }
    log_error("store: could not open " + file_.string() + " for writing (" + problem_ +
              "); keeping the store in memory, saving is retried at each flush");
}

// A store file of 0 bytes with no write-ahead log beside it holds no saved values: it was cut to
// nothing by something else than the game (the game's writes go through the log first). It is
// used as a new store, and the player is told that nothing could be read from it.
void Store::warn_if_emptied() const {
    std::error_code error;
    const auto kind = fs::status(file_, error).type();
    if (error || kind != fs::file_type::regular || fs::file_size(file_, error) != 0 || error)
        return;
    const fs::path wal = file_.string() + "-wal";
    if (taken(wal) && fs::file_size(wal, error) > 0 && !error) return;
    log_warning("store: " + file_.string() +
                " is empty (0 bytes, no log beside it): no saved values could be read from it; "
                "starting a new store in it");
}

bool Store::reopen() {
    std::error_code error;
    const fs::path folder = file_.parent_path();
    if (!folder.empty()) fs::create_directories(folder, error);
    auto kept = std::move(values_);
    if (!load() && file_is_bad_) move_aside(problem_);
    auto on_file = std::move(values_);
    values_ = std::move(kept);
    if (!db_) return false;
    for (auto& [key, value] : on_file)
        if (!values_.contains(key) && !pending_.contains(key))
            values_.emplace(key, std::move(value));
    for (const auto& [key, value] : values_) pending_.insert_or_assign(key, true);
    return true;
}

bool Store::same_file() const {
    struct stat now {};
    return ::stat(file_.c_str(), &now) == 0 && std::uint64_t(now.st_dev) == device_ &&
           std::uint64_t(now.st_ino) == inode_;
}

// Opens file_ (creating it when absent), checks it is a whole store, reads every row into values_
// and prepares the flush statements. On failure everything is closed, problem_ says why and
// file_is_bad_ tells whether the file itself is unreadable; values_ keeps what was read unless the
// file is bad (a read-only file still shows the player their progress).
bool Store::load() {
    problem_.clear();
    file_is_bad_ = false;
    const auto fail = [this](std::string reason, bool bad_file) {
        problem_ = std::move(reason);
        file_is_bad_ = bad_file;
        close();
        if (bad_file) values_.clear();
        return false;
    };
    // SQLite refuses to write a file whose header says a later SQLite wrote it; when the file
    // system would let us write, that refusal comes from the bytes.
    const auto writable = [this] {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        int result = 0;
        return vfs->xAccess(vfs, file_.c_str(), SQLITE_ACCESS_READWRITE, &result) == SQLITE_OK &&
               result != 0;
    };
    const auto fail_with = [&](int rc) {
        const bool bad = (rc & 0xff) == SQLITE_READONLY ? writable() : is_bad_file_code(rc);
        return fail(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc), bad);
    };

    std::string name = file_.string();
    // This SQLite build reads names starting with "file:" as URIs; a plain path must not be one.
    if (name.starts_with("file:")) name = "./" + name;
    int rc =
        sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail_with(rc);
    // Until the file has passed every check, closing must not fold the write-ahead log into it or
    // delete the log: a file moved aside keeps exactly the bytes it had.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    std::int64_t objects = 0;
    std::int64_t application_id = 0;
    std::int64_t version = 0;
    if ((rc = query_int(db_, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK ||
        (rc = query_int(db_, "PRAGMA application_id", application_id)) != SQLITE_OK ||
        (rc = query_int(db_, "PRAGMA user_version", version)) != SQLITE_OK)
        return fail_with(rc);
    // A database without tables is a new file, or one whose creation was cut short.
    const bool fresh = objects == 0;
    const bool ours = application_id == kApplicationId && (fresh || version == kSchemaVersion);
    if (!ours && !(fresh && application_id == 0))
        return fail("not a store file: application id " + std::to_string(application_id) +
                        ", version " + std::to_string(version),
                    true);

    // Even a file without tables is checked: its pages may be damaged, and a table created among
    // them would make it fail the next time.
    std::string verdict;
    if ((rc = query_text(db_, "PRAGMA integrity_check", verdict)) != SQLITE_OK)
        return fail_with(rc);
    if (verdict != "ok") return fail("integrity check failed: " + one_line(verdict), true);
    if (!fresh) {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM kv", -1, &raw, nullptr);
        const Statement select(raw);
        if (rc != SQLITE_OK) return fail(std::string("wrong layout: ") + sqlite3_errmsg(db_), true);
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            auto value = read_value(raw);
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
            if (!value || sqlite3_column_type(raw, 0) != SQLITE_TEXT || !key)
                return fail("a row in kv has an unknown kind or a malformed value", true);
            values_.emplace(
                std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(raw, 0))),
                std::move(*value));
        }
        if (rc != SQLITE_DONE) return fail_with(rc);
    }

    std::string mode;
    if ((rc = query_text(db_, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return fail_with(rc);
    if (mode != "wal") return fail("could not switch the journal to WAL, it is " + mode, false);
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail_with(rc);
    if (sqlite3_db_readonly(db_, "main") == 1) return fail("the file is read-only", writable());

    if (fresh) {
        // One transaction, so an interrupted creation leaves a file without tables (fresh again).
        const std::string create =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
            " value NOT NULL) WITHOUT ROWID;"
            "PRAGMA application_id=" +
            std::to_string(kApplicationId) +
            ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
        if ((rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail_with(rc);
    }

    const std::pair<sqlite3_stmt**, const char*> kept[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_,
         "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3)"
         " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&erase_, "DELETE FROM kv WHERE key = ?1"},
    };
    for (const auto& [statement, sql] : kept) {
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK) return fail_with(rc);
    }
    // The file is good: from now on a clean close folds the log back into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    struct stat opened {};
    if (::stat(file_.c_str(), &opened) == 0) {
        device_ = std::uint64_t(opened.st_dev);
        inode_ = std::uint64_t(opened.st_ino);
    }
    return true;
}

void Store::move_aside(std::string_view why) {
    // load() below rewrites problem_, which `why` may be viewing.
    const std::string reason(why);
    close();
    values_.clear();
    const std::string source = file_.string();
    std::string target = source + ".corrupt";
    for (int n = 1; taken(target) || taken(target + "-wal"); ++n)
        target = source + ".corrupt." + std::to_string(n);

    std::error_code error;
    fs::rename(file_, target, error);
    if (error) {
        log_error("store: could not read " + source + " (" + reason +
                  ") and could not move it to " + target + " (" + error.message() +
                  "); keeping the store in memory, saving is retried at each flush");
        return;
    }
    const std::string moved =
        "store: could not read " + source + " (" + reason + "); moved it to " + target;
    // The log belongs to the old file; left in place it would be replayed into the new one, so
    // when it cannot be moved along it is removed, and when it cannot be removed either no new
    // file is started. The shared-memory index is only a cache of the log and is rebuilt from it.
    const std::string wal = source + "-wal";
    if (taken(wal)) {
        fs::rename(wal, target + "-wal", error);
        if (error) fs::remove(wal, error);
    }
    if (error) {
        log_error(moved + " but could not move or remove " + wal + " (" + error.message() +
                  "); keeping the store in memory, saving is retried at each flush");
        return;
    }
    fs::remove(source + "-shm", error);
    if (!load()) {
        log_error(moved + " but could not start a new file (" + problem_ +
                  "); keeping the store in memory, saving is retried at each flush");
        return;
    }
    log_error(moved + " and started with an empty store");
}

void Store::close() {
    for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_, &erase_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    // A statement of load()'s may still be open when it gives up; close_v2 frees the connection
    // once that one is finalized, where plain close would refuse and leave it behind.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::int32_t Store::get_int(std::string_view key, std::int32_t fallback) const {
    const Value* value = find(key);
    const auto* number = value ? std::get_if<std::int32_t>(value) : nullptr;
    return number ? *number : fallback;
}

float Store::get_float(std::string_view key, float fallback) const {
    const Value* value = find(key);
    const auto* real = value ? std::get_if<float>(value) : nullptr;
    return real ? *real : fallback;
}

std::string Store::get_string(std::string_view key, std::string_view fallback) const {
    const Value* value = find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(fallback);
}

bool Store::has(std::string_view key) const {
    return find(key) != nullptr;
}

const Store::Value* Store::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void Store::set_int(std::string_view key, std::int32_t value) {
    assign(values_, key, value);
    mark(key);
}

void Store::set_float(std::string_view key, float value) {
    assign(values_, key, value);
    mark(key);
}

void Store::set_string(std::string_view key, std::string_view value) {
    assign(values_, key, std::string(value));
    mark(key);
}

void Store::remove(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    mark(key);
}

void Store::clear() {
    for (const auto& [key, value] : values_) pending_.insert_or_assign(key, false);
    values_.clear();
}

// Records that key must be written (present in values_) or deleted (absent) at the next flush.
void Store::mark(std::string_view key) {
    const bool present = values_.find(key) != values_.end();
    const auto it = pending_.find(key);
    if (it == pending_.end())
        pending_.emplace(std::string(key), present);
    else
        it->second = present;
}

bool Store::flush() {
    if (pending_.empty()) return true;
    if (file_.empty()) {
        pending_.clear();
        return true;
    }
    if (db_ && !same_file()) {
        log_warning(
            "store: " + file_.string() +
            " was removed or replaced while the game ran; saving every value to a new file");
        close();
    }
    if (!db_ && !reopen()) return flush_failed(problem_);
    int rc = write_pending();
    if (rc != SQLITE_DONE && is_bad_file_code(rc)) {
        // Damaged while the game ran: aside with it, and every value into a new file.
        const std::string reason = sqlite3_errmsg(db_);
        move_aside(reason);
        rc = reopen() ? write_pending() : rc;
    }
    if (rc == SQLITE_DONE) {
        if (failing_)
            log_info("store: saved " + std::to_string(saved_) + " changes to " + file_.string() +
                     "; saving works again");
        failing_ = false;
        pending_.clear();
        return true;
    }
    const std::string reason = db_ ? sqlite3_errmsg(db_) : problem_;
    // SQLite rolls back by itself after some errors (out of space, I/O); otherwise undo here so
    // the next flush starts a fresh transaction.
    if (db_ && !sqlite3_get_autocommit(db_)) run(rollback_);
    return flush_failed(reason);
}

bool Store::flush_failed(const std::string& reason) {
    // One line when saving starts failing, not one per retry.
    if (!failing_)
        log_error("store: could not save " + std::to_string(pending_.size()) + " changes to " +
                  file_.string() + " (" + reason +
                  "); they are kept in memory and saving is retried");
    failing_ = true;
    return false;
}

int Store::write_pending() {
    if (!db_) return SQLITE_CANTOPEN;
    saved_ = pending_.size();
    int rc = run(begin_);
    for (auto it = pending_.begin(); rc == SQLITE_DONE && it != pending_.end(); ++it) {
        const auto& [key, present] = *it;
        if (present) {
            bind_row(upsert_, key, values_.find(key)->second);
            rc = run(upsert_);
        } else {
            sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            rc = run(erase_);
        }
    }
    if (rc == SQLITE_DONE) rc = run(commit_);
    return rc;
}

}  // namespace engine
