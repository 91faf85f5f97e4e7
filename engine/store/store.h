// The persistent key-value store: a flat map from case-sensitive key to a 32-bit int, a 32-bit
// float or a string. Reads are served from memory; writes go to memory and reach the SQLite file
// in one transaction on flush(). The frame loop flushes on application pause and quit and every
// few seconds. A crash loses at most the writes since the last flush and never corrupts the file;
// a file that cannot be read is moved aside (with a log line naming both paths) and the store
// starts empty. With an empty path the store lives in memory only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Store {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    explicit Store(std::filesystem::path file = {});
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Readers return the default when the key is absent or holds another type.
    std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view fallback = {}) const;
    bool has(std::string_view key) const;
    const Value* find(std::string_view key) const;

    void set_int(std::string_view key, std::int32_t value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    void remove(std::string_view key);
    void clear();

    // Writes every change since the last flush to the file in one transaction. Returns false
    // (after a log line) when the file could not be written; the changes stay pending.
    bool flush();
    bool dirty() const { return !pending_.empty(); }

    const std::filesystem::path& file() const { return file_; }
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

private:
    void open();
    bool load();
    // After the file was lost or could not be opened: opens it again (moving an unreadable one
    // aside), keeping what the game holds in memory. Keys only the file has are kept; every value
    // in memory is written at the next flush.
    bool reopen();
    // Whether file_ is still the file that was opened (not removed or replaced).
    bool same_file() const;
    // One transaction with every pending change; SQLITE_DONE when it committed.
    int write_pending();
    bool flush_failed(const std::string& reason);
    void move_aside(std::string_view reason);
    void warn_if_emptied() const;
    void mark(std::string_view key);
    void close();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, bool, std::less<>> pending_;  // key -> still present (false: deleted)

    // Prepared once when the file is opened and kept until it is closed, so a flush only binds
    // and steps.
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    // Why the last load() failed, and whether the file itself is at fault (to be moved aside)
    // rather than the place it lives in (unwritable folder, locked, out of space).
    std::string problem_;
    bool file_is_bad_ = false;
    bool failing_ = false;      // a failed flush was logged; the next success says so
    std::size_t saved_ = 0;     // changes in the last write attempt
    std::uint64_t device_ = 0;  // identity of the opened file
    std::uint64_t inode_ = 0;
};

}  // namespace engine
