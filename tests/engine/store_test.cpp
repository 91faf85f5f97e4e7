// Tests for engine::Store: values of every type survive a flush and a reopen bit for bit, readers
// fall back on absent keys and on type mismatches, only flushed writes persist, a file that is
// not a readable store is moved aside byte for byte and replaced, an unwritable location keeps
// the store working in memory, and a writer killed at random moments always leaves a file that
// holds exactly one whole flush.
#include "engine/store/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;
using engine::Store;

// The stream-buffer iterators copy the bytes as they are, with no skipping of whitespace. A file
// that cannot be opened gives an empty string, so a caller that needs content has to check for it.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the bytes are flushed before the caller's next line reads the file or opens it as
// a store.
void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Values are equal when they hold the same alternative and, for floats, the same bits (so NaN
// payloads and the sign of zero count).
bool same_value(const Store::Value& a, const Store::Value& b) {
    // Comparing the alternatives first also guards the std::get<float>(b) below, which would throw
    // if b held another type.
    if (a.index() != b.index()) return false;
    if (const auto* x = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*x) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    // Enough for integers and strings. For floats, == would call a NaN different from itself and
    // -0.0f equal to 0.0f, so they have returned by here.
    return a == b;
}

// Picks the typed setter that matches the alternative held, so table-driven tests can write mixed
// values in one loop. The last branch takes whatever is neither an integer nor a float to be a
// string.
void put(Store& store, const std::string& key, const Store::Value& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value))
        store.set_int(key, *number);
    else if (const auto* real = std::get_if<float>(&value))
        store.set_float(key, *real);
    else
        store.set_string(key, std::get<std::string>(value));
}

// Runs one SQL statement on a raw connection and returns its rows' first columns joined by '\n'.
std::string raw_query(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string out;
    // The create flag lets a test build a database from nothing with this function, as the case of
    // another program's database does.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // Prepares the first statement of the text only; anything after its semicolon would be
        // ignored. If preparing fails, statement stays null, which sqlite3_finalize accepts.
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            // Stops at the first result that is not a row, whether that is the normal end or an
            // error.
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                out += (out.empty() ? "" : "\n") + std::string(text ? text : "<null>");
            }
        }
        sqlite3_finalize(statement);
        // A statement without rows also ends up here, even when it succeeded, so callers that run
        // CREATE TABLE or UPDATE ignore the returned text. The message has to be copied before the
        // connection closes.
        if (out.empty()) out = std::string("<error: ") + sqlite3_errmsg(db) + ">";
    }
    // Runs after a failed open too, because SQLite usually hands out a connection even then and it
    // has to be released. Closing a null one does nothing.
    sqlite3_close(db);
    return out;
}

// A fresh, uniquely named folder under the system temp folder, removed afterwards, and the
// position in the process-wide log where the test began.
class StoreFiles : public ::testing::Test {
protected:
    // create_directory returns false when the folder already exists, so the loop draws another
    // number until it has made a folder of its own. The log position comes last; lines of earlier
    // tests in the same process lie before it.
    void SetUp() override {
        std::random_device seed;
        do {
            dir_ = fs::temp_directory_path() /
                   ("busgame-store-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
        } while (!fs::create_directory(dir_));
        log_start_ = engine::Log::instance().lines().size();
    }
    // Runs after the test body has ended, so the stores local to the test are already closed when
    // their files go.
    void TearDown() override { fs::remove_all(dir_); }

    // Only builds the name and creates nothing, so a test decides for itself whether the file
    // exists before a store opens it.
    fs::path path(const std::string& name = "save.db") const { return dir_ / name; }

    // Error lines logged since the test began (or since `from`).
    std::vector<std::string> errors(std::size_t from = 0) const {
        // Copies the texts, so a result stays valid while later calls add to the log.
        std::vector<std::string> out;
        const auto& lines = engine::Log::instance().lines();
        for (std::size_t i = std::max(from, log_start_); i < lines.size(); ++i)
            if (lines[i].level == engine::LogLevel::error) out.push_back(lines[i].text);
        return out;
    }
    // Taken just before a step and passed back as `from`, this limits errors() to the lines that
    // step logged.
    std::size_t log_end() const { return engine::Log::instance().lines().size(); }

    fs::path dir_;
    // Set once in SetUp and used as the lower bound in errors().
    std::size_t log_start_ = 0;
};

using StoreValues = StoreFiles;
using StorePersistence = StoreFiles;
using StoreBadFile = StoreFiles;
using StoreUnwritable = StoreFiles;
using StoreCrash = StoreFiles;

// Writes all cases in one flush, closes the store, and compares what a second store loads from the
// file. The values are picked for where a round trip tends to lose something: range ends, float
// bit patterns, text with NUL bytes, and keys that look like SQL.
TEST_F(StoreValues, EveryTypeRoundTripsThroughFlushAndReopen) {
    struct Case {
        std::string key;
        Store::Value value;
    };
    // SQLite turns a NaN bound as a real number into NULL, so the NaN case fails if floats are
    // saved that way. Strings with a NUL are given their length (6 + 1 + 5 = 12, and 3 + 1 + 3 = 7
    // for the key), since a plain literal would end at the NUL. The 20003-byte string is longer
    // than a 4096-byte page.
    const std::vector<Case> cases = {
        {"int.zero", 0},
        {"int.negative", -42},
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"float.tenth", 0.1f},
        {"float.negative_zero", -0.0f},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"float.nan_with_payload", std::bit_cast<float>(std::uint32_t{0x7fc12345})},
        {"string.empty", std::string()},
        {"string.non_ascii", std::string("Haltestelle Südbahnhof — 終点 🚌")},
        {"string.embedded_nul", std::string("before\0after", 12)},
        {"string.spans_pages", std::string(20000, 'r') + "end"},
        {"a'; DROP TABLE kv; --", 7},
        {"\"quoted\"; key", std::string("'); DELETE FROM kv; --")},
        {"Case", 1},
        {"case", 2},
        {"", 3},
        {"ключ.🚌", 4.5f},
        {std::string("nul\0key", 7), 5},
    };
    {
        // The block closes this store before the next one opens, so the values checked below can
        // only come from the file.
        Store store(path());
        for (const auto& c : cases) put(store, c.key, c.value);
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(store.dirty());
    }
    const Store store(path());
    // Catches keys that were merged or added: if "Case" and "case" were treated as one, the count
    // would be one short.
    EXPECT_EQ(store.values().size(), cases.size());
    for (const auto& c : cases) {
        SCOPED_TRACE("key " + c.key);
        const Store::Value* value = store.find(c.key);
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(same_value(*value, c.value));
    }
    EXPECT_TRUE(errors().empty());
}

// A reader returns the stored value only when both the key and the type match. There is no
// conversion: the integer 7 under "i" read as a float gives the fallback -1.0f and not 7.0f. "I"
// is absent because keys differ by case.
TEST_F(StoreValues, ReadersFallBackOnAbsentKeysAndOtherTypes) {
    Store store;
    store.set_int("i", 7);
    store.set_float("f", 2.5f);
    store.set_string("s", "seven");
    struct Case {
        std::string key;
        // Expected from has() and find(), which look at the key alone; a key stays present even
        // when the reader called for another type falls back.
        bool present;
        // This and the next two fields are what each getter returns when called with -1, -1.0f and
        // "fallback", values that no stored entry uses.
        std::int32_t as_int;
        float as_float;
        std::string as_string;
    };
    const Case cases[] = {
        {"i", true, 7, -1.0f, "fallback"},   {"f", true, -1, 2.5f, "fallback"},
        {"s", true, -1, -1.0f, "seven"},     {"absent", false, -1, -1.0f, "fallback"},
        {"I", false, -1, -1.0f, "fallback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("key " + c.key);
        EXPECT_EQ(store.has(c.key), c.present);
        EXPECT_EQ(store.find(c.key) != nullptr, c.present);
        EXPECT_EQ(store.get_int(c.key, -1), c.as_int);
        EXPECT_EQ(store.get_float(c.key, -1.0f), c.as_float);
        EXPECT_EQ(store.get_string(c.key, "fallback"), c.as_string);
    }
    // Without a given fallback, the getters return 0, 0.0f and an empty string.
    EXPECT_EQ(store.get_int("absent"), 0);
    EXPECT_EQ(store.get_float("absent"), 0.0f);
    EXPECT_EQ(store.get_string("absent"), "");
}

// A default-constructed store has no file, yet follows the same dirty and flush protocol, so
// callers need no special case for it. "fare" is set and removed within the same pending batch and
// must be gone afterwards.
TEST_F(StoreValues, MemoryOnlyStoreFlushesByClearingPending) {
    Store store;
    EXPECT_TRUE(store.file().empty());
    EXPECT_FALSE(store.dirty());
    store.set_int("fare", 3);
    store.remove("fare");
    store.set_string("route", "12");
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
    EXPECT_FALSE(store.has("fare"));
    EXPECT_EQ(store.get_string("route"), "12");
    EXPECT_TRUE(fs::is_empty(dir_));
}

// Goes through the 6 ordered pairs of different types, each with and without a flush in between,
// which makes 12 files from case0.db to case11.db.
TEST_F(StoreValues, OverwritingWithAnotherTypePersistsTheLastValue) {
    const Store::Value samples[] = {12, 1.5f, std::string("twelve")};
    int file_number = 0;
    for (const auto& first : samples) {
        for (const auto& second : samples) {
            if (first.index() == second.index()) continue;
            // Without the flush both writes meet in one pending batch and the later must win. With
            // it, the file already has a row of the first type, which the second flush must
            // replace in both type and value.
            for (const bool flush_between : {false, true}) {
                SCOPED_TRACE("from kind " + std::to_string(first.index()) + " to kind " +
                             std::to_string(second.index()) +
                             (flush_between ? ", flushed between" : ", same flush"));
                // A new file for each combination, so no row left by an earlier one can satisfy
                // the checks.
                const fs::path file = path("case" + std::to_string(file_number++) + ".db");
                {
                    Store store(file);
                    put(store, "k", first);
                    if (flush_between) {
                        ASSERT_TRUE(store.flush());
                    }
                    put(store, "k", second);
                    ASSERT_TRUE(store.flush());
                }
                const Store store(file);
                ASSERT_NE(store.find("k"), nullptr);
                EXPECT_TRUE(same_value(*store.find("k"), second));
                // One entry shows that the new type took the place of the old one and was not
                // saved beside it.
                EXPECT_EQ(store.values().size(), 1u);
            }
        }
    }
}

// Removals have to reach the file and not just the values in memory, and the last operation on a
// key within a flush decides. Of a to d, the first goes and d comes back as 9; e never gets saved,
// which leaves b, c and d.
TEST_F(StorePersistence, RemoveAndClearSurviveReopen) {
    {
        Store store(path());
        for (const char* key : {"a", "b", "c", "d"}) store.set_int(key, 1);
        ASSERT_TRUE(store.flush());
        store.remove("a");
        store.remove("d");
        store.set_int("d", 9);  // removed, then set again in the same flush
        store.set_int("e", 5);  // set, then removed before it was ever flushed
        store.remove("e");
        ASSERT_TRUE(store.flush());
        // Removing a key that is not there changes nothing, so it must not mark the store as
        // needing a flush.
        store.remove("never-set");
        EXPECT_FALSE(store.dirty());
    }
    {
        Store store(path());
        EXPECT_FALSE(store.has("a"));
        EXPECT_FALSE(store.has("e"));
        EXPECT_EQ(store.get_int("b"), 1);
        EXPECT_EQ(store.get_int("d"), 9);
        EXPECT_EQ(store.values().size(), 3u);
        store.clear();
        EXPECT_TRUE(store.values().empty());
        EXPECT_TRUE(store.dirty());
        ASSERT_TRUE(store.flush());
    }
    EXPECT_TRUE(Store(path()).values().empty());
    // Counts the rows in the table itself, which shows that clear() deleted them and that the
    // reopened store was not merely hiding them.
    EXPECT_EQ(raw_query(path(), "SELECT count(*) FROM kv"), "0");
}

// Leaves one pending change of each sort behind, an overwrite, a new key and a removal, and
// expects the reopened store to show none of them. Saving therefore takes an explicit flush().
TEST_F(StorePersistence, DestructionDropsWritesThatWereNotFlushed) {
    {
        Store store(path());
        store.set_int("stop", 1);
        store.set_string("driver", "Ada");
        ASSERT_TRUE(store.flush());
        store.set_int("stop", 2);
        store.set_float("fuel", 0.5f);
        store.remove("driver");
        EXPECT_TRUE(store.dirty());
    }
    const Store store(path());
    EXPECT_EQ(store.get_int("stop"), 1);
    EXPECT_EQ(store.get_string("driver"), "Ada");
    EXPECT_FALSE(store.has("fuel"));
}

TEST_F(StorePersistence, CreatesMissingFoldersAndAWriteAheadLoggedFile) {
    const fs::path file = dir_ / "profiles" / "first" / "save.db";
    {
        Store store(file);
        store.set_int("route", 7);
        ASSERT_TRUE(store.flush());
        // Checked while the store is open, because SQLite normally deletes this file when the last
        // connection closes.
        EXPECT_TRUE(fs::exists(file.string() + "-wal"));
    }
    // Write-ahead logging is recorded in the database file itself, so a fresh connection that sets
    // nothing still reports it.
    EXPECT_EQ(raw_query(file, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Store(file).get_int("route"), 7);
    EXPECT_TRUE(errors().empty());
}

// A flush that cannot get the write lock must report failure, log one error that names the file,
// and keep its changes pending. Once the other connection lets go, the same store saves them
// without being told the values again.
TEST_F(StorePersistence, FlushBlockedByAnotherWriterKeepsChangesForTheNextFlush) {
    Store store(path());
    store.set_int("score", 1);
    ASSERT_TRUE(store.flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
    // Takes the write lock at once, without having to write anything. A plain BEGIN would not take
    // it until its first write, and the store's flush would go through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.set_int("score", 2);
    store.set_string("name", "night line");
    const std::size_t before = log_end();
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.dirty());
    ASSERT_EQ(errors(before).size(), 1u);
    // Searching backwards from position 0 can only match at the start of the line, so this tests
    // for the prefix "store: ".
    EXPECT_EQ(errors(before)[0].rfind("store: ", 0), 0u) << errors(before)[0];
    EXPECT_NE(errors(before)[0].find(path().string()), std::string::npos) << errors(before)[0];
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
    const Store reopened(path());
    EXPECT_EQ(reopened.get_int("score"), 2);
    EXPECT_EQ(reopened.get_string("name"), "night line");
}

// Each case makes a file that is not a readable store and returns its bytes; a stray write-ahead
// log is put next to it, which must move along with it.
TEST_F(StoreBadFile, IsMovedAsideWithItsLogAndReplacedByAnEmptyStore) {
    struct Case {
        const char* name;
        // Builds the file at the given path and returns its exact bytes, which are later compared
        // with the file moved aside. A plain function pointer is enough, as the lambdas below
        // capture nothing.
        std::string (*make)(const fs::path& file);
        // Text that must appear in the logged line, so each case shows that its own kind of damage
        // was recognised and not just that something failed.
        const char* reason;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& file) {
             std::string bytes = "this is not a save file\n";
             // 37 is odd, so the values run through all 256 bytes before repeating: i = 1 gives 37
             // and i = 7 gives 259 % 256 = 3. The file thus holds zero and non-text bytes too.
             for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i * 37 % 256);
             write_bytes(file, bytes);
             return bytes;
         },
         "not a database"},
        {"database of another program",
         [](const fs::path& file) {
             // A sound database that SQLite opens without complaint; only its tables show that it
             // is not a store. The returned text is ignored, as CREATE TABLE yields no rows.
             raw_query(file, "CREATE TABLE scores(name TEXT, points INTEGER)");
             return read_bytes(file);
         },
         "not a store file"},
        {"store with a damaged page",
         [](const fs::path& file) {
             {
                 // 200 values of 100 characters are about 20000 bytes, so the table spreads over
                 // several pages. The block closes the store before the file is read, which brings
                 // the log's content into the main file.
                 Store store(file);
                 for (int i = 0; i < 200; ++i)
                     store.set_string("line." + std::to_string(i), std::string(100, 'x'));
                 store.flush();
             }
             // The replacement below is as long as what it overwrites, 64 bytes for 64, so the
             // file's size and the other pages stay as they were and only this page is damaged.
             std::string bytes = read_bytes(file);
             // Page 2 (the kv table's root) starts at 4096; overwrite its header.
             bytes.replace(4096, 64, std::string(64, '\xa5'));
             write_bytes(file, bytes);
             return bytes;
         },
         "integrity check failed"},
        {"store with a damaged header",
         [](const fs::path& file) {
             {
                 Store store(file);
                 store.set_int("route", 4);
                 store.flush();
             }
             std::string bytes = read_bytes(file);
             // The schema format number (offset 44) says no SQLite can read the file.
             bytes.replace(44, 4, std::string(4, '\xff'));
             write_bytes(file, bytes);
             return bytes;
         },
         "unsupported file format"},
        {"store a later SQLite wrote",
         [](const fs::path& file) {
             {
                 Store store(file);
                 store.set_int("route", 4);
                 store.flush();
             }
             std::string bytes = read_bytes(file);
             // The write version (offset 18): this SQLite may read the file but never write it.
             bytes[18] = 3;
             write_bytes(file, bytes);
             return bytes;
         },
         "read"},
        // Found while reading rows: the connection must close all the same (no leak).
        {"store with a row of an unknown kind",
         [](const fs::path& file) {
             {
                 Store store(file);
                 store.set_int("route", 4);
                 store.flush();
             }
             // The file stays valid for SQLite, so the integrity check has nothing to find; the
             // kind is noticed only when the store turns rows into values.
             raw_query(file, "UPDATE kv SET kind = 7");
             return read_bytes(file);
         },
         "unknown kind"},
        {"file without tables but with a lost page",
         [](const fs::path& file) {
             // Deleting the schema rows leaves a database with no tables, much like a new one,
             // while the page that held t belongs to nothing. Only the integrity check tells this
             // file from an empty one.
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             sqlite3_exec(db,
                          "CREATE TABLE t(x); INSERT INTO t VALUES(1); PRAGMA writable_schema=ON;"
                          " DELETE FROM sqlite_master;",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
             return read_bytes(file);
         },
         "never used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = path(std::string(c.name) + ".db");
        const std::string target = file.string() + ".corrupt";
        const std::string bytes = c.make(file);
        ASSERT_FALSE(bytes.empty());
        const std::string stray_log = "log of the old file";
        // Written after the maker has closed its connections, so nothing overwrites it before the
        // store opens. Left behind, it would lie beside the new store under the name SQLite uses
        // for that store's own log.
        write_bytes(file.string() + "-wal", stray_log);

        const std::size_t before = log_end();
        {
            Store store(file);
            // Read straight after construction: the file is moved and the error logged when the
            // store opens, not at the first flush.
            const auto lines = errors(before);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].rfind("store: ", 0), 0u) << lines[0];
            EXPECT_NE(lines[0].find(file.string() + " ("), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(target + " "), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
            // Messages from SQLite can span several lines; the log entry must stay on one.
            EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
            EXPECT_TRUE(store.values().empty());
            // Equal bytes show that the store wrote nothing into the damaged file before moving
            // it.
            EXPECT_EQ(read_bytes(target), bytes);
            EXPECT_EQ(read_bytes(target + "-wal"), stray_log);

            store.set_int("after", 1);
            EXPECT_TRUE(store.flush());
        }
        const Store reopened(file);
        EXPECT_EQ(reopened.get_int("after"), 1);
        // Still the one error from the first opening: the replacement is a good store, so opening
        // it again neither complains nor moves anything.
        EXPECT_EQ(errors(before).size(), 1u);
        EXPECT_FALSE(fs::exists(target + ".1"));
    }
}

// A store cut to 0 bytes held saved values once; starting empty is said, in one warning. A new
// file is no such news.
TEST_F(StoreBadFile, AFileCutToNothingIsSaid) {
    // Looks for the warning from a given position on, so the checks for the new file and for the
    // emptied one do not see each other's lines.
    const auto warned = [&](std::size_t from) {
        const auto& lines = engine::Log::instance().lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].level == engine::LogLevel::warning &&
                lines[i].text.find("is empty (0 bytes") != std::string::npos)
                return true;
        return false;
    };
    std::size_t before = log_end();
    {
        Store store(path());
        store.set_int("cash", 900);
        ASSERT_TRUE(store.flush());
    }
    EXPECT_FALSE(warned(before)) << "a new file";
    // If the log were still there, it could hold the saved values, and cutting the main file alone
    // would not make the store empty.
    ASSERT_FALSE(fs::exists(path().string() + "-wal")) << "a closed store folds its log in";
    fs::resize_file(path(), 0);
    before = log_end();
    {
        Store store(path());
        // The fallback -1 comes back, not 900, so nothing of the old content is left.
        EXPECT_EQ(store.get_int("cash", -1), -1);
        EXPECT_TRUE(warned(before));
        store.set_int("cash", 5);
        EXPECT_TRUE(store.flush()) << "the emptied file is the new store";
    }
    EXPECT_EQ(Store(path()).get_int("cash"), 5);
}

// Damages the same path three times. Each store has to find a name not yet taken, because reusing
// ".corrupt" would destroy a file that was put aside earlier.
TEST_F(StoreBadFile, EachNewCorruptionTakesTheNextFreeName) {
    const std::string suffixes[] = {".corrupt", ".corrupt.1", ".corrupt.2"};
    std::vector<std::string> contents;
    for (const auto& suffix : suffixes) {
        SCOPED_TRACE(suffix);
        // The running number makes the three files differ ("garbage 0", "garbage 1", "garbage 2"),
        // so the final comparison would notice if two had been swapped or overwritten.
        contents.push_back("garbage " + std::to_string(contents.size()) + std::string(600, '?'));
        write_bytes(path(), contents.back());
        const std::size_t before = log_end();
        const Store store(path());
        const auto lines = errors(before);
        ASSERT_EQ(lines.size(), 1u);
        // The space after the suffix matters: without it, a line about ".corrupt.1" would also
        // match ".corrupt".
        EXPECT_NE(lines[0].find(path().string() + suffix + " "), std::string::npos) << lines[0];
    }
    // Every earlier file is still where it was put, unchanged.
    for (std::size_t i = 0; i < contents.size(); ++i)
        EXPECT_EQ(read_bytes(path().string() + suffixes[i]), contents[i]) << suffixes[i];
}

// Constructing the store does not fail when its file cannot be created: it logs one error and
// serves values from memory. Flushes return false and leave the changes pending, and each later
// flush tries the location again.
TEST_F(StoreUnwritable, KeepsWorkingInMemoryAndKeepsChangesPending) {
    // A regular file where the store's folder should be: no one, not even root, can create the
    // store there.
    write_bytes(dir_ / "blocker", "not a folder");
    const fs::path file = dir_ / "blocker" / "save.db";
    Store store(file);
    auto lines = errors();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("store: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];

    store.set_int("route", 4);
    store.set_string("driver", "Ada");
    EXPECT_EQ(store.get_int("route"), 4);
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(store.dirty());
    }
    lines = errors();
    // The two are the line from opening and the line from the first failed flush; the second and
    // third attempts add none.
    ASSERT_EQ(lines.size(), 2u) << "one line when saving starts failing, not one per retry";
    EXPECT_NE(lines[1].find("could not save 2 changes to " + file.string()), std::string::npos)
        << lines[1];
    EXPECT_EQ(store.get_string("driver"), "Ada");
    // The file in the way belongs to someone else, so the store must not delete or change it to
    // make room.
    EXPECT_EQ(read_bytes(dir_ / "blocker"), "not a folder");

    // The place becomes usable: the next flush saves everything held.
    fs::remove(dir_ / "blocker");
    // The same store object recovers here: the flush has to create the folder and the file that
    // could not be made at construction.
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
    const Store reopened(file);
    EXPECT_EQ(reopened.get_int("route"), 4);
    EXPECT_EQ(reopened.get_string("driver"), "Ada");
}

// The store's file deleted while the game runs: the next flush notices and writes every value
// into a new file, rather than into the deleted one.
TEST_F(StoreUnwritable, AFileDeletedWhilePlayingIsWrittenAnewWithEveryValue) {
    const fs::path file = path();
    Store store(file);
    store.set_int("route", 4);
    store.set_string("driver", "Ada");
    ASSERT_TRUE(store.flush());
    // On POSIX systems, removing a name does not close the file, so the store's open connection
    // could go on writing into a file that no longer has one. Such a flush would seem to succeed
    // and its values would be lost.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    // Only this key is pending, yet all three must be in the new file; writing just the changes
    // would lose "route" and "driver".
    store.set_int("stops", 9);
    ASSERT_TRUE(store.flush());
    const Store reopened(file);
    EXPECT_EQ(reopened.get_int("route"), 4);
    EXPECT_EQ(reopened.get_string("driver"), "Ada");
    EXPECT_EQ(reopened.get_int("stops"), 9);
}

// Faults the disk gives, injected under SQLite by a file system layer of our own that passes
// everything to the real one: a disk that stops taking writes (full), or a store file that can
// only be opened for reading (as root, file modes would not stop the test's own writes).
enum class DiskFault { none, full, read_only };

// SQLite allocates this struct, szOsFile bytes of it, and passes it around as a sqlite3_file
// pointer. That is why base comes first and real() can cast back.
struct FaultyFile {
    sqlite3_file base;  // first: SQLite sees this
    // The underlying file's own object, allocated in open() and freed in close(), or in open()
    // itself when opening fails.
    sqlite3_file* real;
};

// Makes itself SQLite's default file system for as long as it lives, so stores and raw_query go
// through it without knowing. Declare it before any Store in a test: locals are destroyed in
// reverse order, and connections must close before their file system is unregistered. One instance
// at a time, since the callbacks find it through self_.
class FaultyDisk {
public:
    // Tests change this while files are open. `full` is looked at on each write and so takes
    // effect at once; `read_only` matters only when a file is opened or its access is checked.
    static DiskFault fault;

    FaultyDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        // Starts as a copy of the real file system, so whatever is not replaced below, such as
        // deleting files or making paths absolute, goes straight to it.
        vfs_ = *real_;
        vfs_.zName = "busgame-faulty";
        // Room for the wrapper alone; the real file's object has a size of its own and is
        // allocated separately in open().
        vfs_.szOsFile = int(sizeof(FaultyFile));
        vfs_.xOpen = &FaultyDisk::open;
        vfs_.xAccess = &FaultyDisk::access;
        self_ = this;
        // The 1 makes it the default, which is what connections opened without naming a file
        // system use.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs_);
        // Makes the real one the default again, and the fault is then reset because it is static
        // and would carry over into the next test.
        sqlite3_vfs_register(real_, 1);
        fault = DiskFault::none;
    }

private:
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f)->real; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* out_flags) {
        sqlite3_vfs* vfs = self_->real_;
        auto* faulty = reinterpret_cast<FaultyFile*>(file);
        // Zeroed below so that pMethods is null unless the real open sets it, which the check
        // after the call relies on.
        faulty->real = static_cast<sqlite3_file*>(sqlite3_malloc(vfs->szOsFile));
        std::memset(faulty->real, 0, std::size_t(vfs->szOsFile));
        // Only the main database is turned read-only; log files open as asked. The create flag
        // goes too, as SQLite allows it only together with read-write.
        if (fault == DiskFault::read_only && (flags & SQLITE_OPEN_MAIN_DB) &&
            (flags & SQLITE_OPEN_READWRITE))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        // The real file system gets itself as the first argument, not the wrapper. Through
        // out_flags SQLite learns how the file was really opened.
        const int rc = vfs->xOpen(vfs, name, faulty->real, flags, out_flags);
        if (rc != SQLITE_OK || !faulty->real->pMethods) {
            sqlite3_free(faulty->real);
            // A null pMethods tells SQLite there is no open file and that close() must not be
            // called, which is why the memory is released here.
            file->pMethods = nullptr;
            return rc;
        }
        file->pMethods = &kMethods;
        return rc;
    }
    static int access(sqlite3_vfs*, const char* name, int flags, int* result) {
        sqlite3_vfs* vfs = self_->real_;
        const int rc = vfs->xAccess(vfs, name, flags, result);
        // Only the question whether the file can be written is answered with no; a question about
        // existence keeps its true answer.
        if (fault == DiskFault::read_only && flags == SQLITE_ACCESS_READWRITE) *result = 0;
        return rc;
    }
    // The real file is closed before its memory is freed. The wrapper around it was allocated by
    // SQLite and is left to it.
    static int close(sqlite3_file* f) {
        const int rc = real(f)->pMethods->xClose(real(f));
        sqlite3_free(real(f));
        return rc;
    }
    // A full disk refuses writes to every file, the database and its log alike, before any byte
    // goes out. Reading and locking go on working.
    static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        if (fault == DiskFault::full) return SQLITE_FULL;
        return real(f)->pMethods->xWrite(real(f), data, amount, offset);
    }

    // The entries are positional and must keep the order of sqlite3_io_methods. Version 2 adds the
    // shared-memory calls, which write-ahead logging needs; the two null entries at the end belong
    // to version 3 and are not called at this version.
    static constexpr sqlite3_io_methods kMethods = {
        2,  // no memory-mapped reads
        &FaultyDisk::close,
        [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xRead(real(f), d, n, o);
        },
        &FaultyDisk::write,
        [](sqlite3_file* f, sqlite3_int64 size) {
            return real(f)->pMethods->xTruncate(real(f), size);
        },
        [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
        [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        },
        [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        },
        [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        },
        [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
        [](sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); },
        nullptr,
        nullptr,
    };

    // SQLite's callbacks are plain functions, so they reach the object's real_ through this
    // pointer, set in the constructor.
    static inline FaultyDisk* self_ = nullptr;
    sqlite3_vfs* real_;
    // SQLite keeps the address of this member while it is registered, so the object must stay
    // where it is.
    sqlite3_vfs vfs_;
};
DiskFault FaultyDisk::fault = DiskFault::none;

// A full disk: each flush fails (one line for the run of failures), the values stay in memory,
// what an earlier flush saved is untouched, and once there is room the next flush saves them all.
TEST_F(StoreUnwritable, AFullDiskKeepsValuesInMemoryAndDamagesNothingSaved) {
    // Declared before the stores, so that they open through it and are closed before it is
    // unregistered.
    FaultyDisk disk;
    const fs::path file = path();
    Store store(file);
    store.set_int("route", 4);
    ASSERT_TRUE(store.flush());

    // Switched on only after a good flush, so there is a saved value, 4, that the failing flushes
    // could harm.
    FaultyDisk::fault = DiskFault::full;
    store.set_int("route", 5);
    store.set_string("driver", "Ada");
    const std::size_t before = log_end();
    for (int attempt = 0; attempt < 3; ++attempt) EXPECT_FALSE(store.flush());
    ASSERT_EQ(errors(before).size(), 1u);
    EXPECT_NE(errors(before)[0].find("could not save 2 changes to " + file.string()),
              std::string::npos)
        << errors(before)[0];
    EXPECT_NE(errors(before)[0].find("full"), std::string::npos) << errors(before)[0];
    EXPECT_EQ(store.get_int("route"), 5);
    // Lifted before the checks because raw_query and the second Store open the file through the
    // same layer.
    FaultyDisk::fault = DiskFault::none;
    EXPECT_EQ(raw_query(file, "PRAGMA integrity_check"), "ok");
    // Two views at this point: `store` holds 5 in memory and still pending, while a new store
    // reading the file gets 4.
    EXPECT_EQ(Store(file).get_int("route"), 4) << "the saved value is untouched";

    ASSERT_TRUE(store.flush());
    // The recovery is logged as well, so the single error line from the run of failures has a
    // matching end.
    EXPECT_NE(engine::Log::instance().find("saving works again", before), engine::Log::npos);
    const Store reopened(file);
    EXPECT_EQ(reopened.get_int("route"), 5);
    EXPECT_EQ(reopened.get_string("driver"), "Ada");
}

// A store file that can only be read: the player still sees what it holds, and once it can be
// written again the next flush saves the new values beside the old ones.
TEST_F(StoreUnwritable, AReadOnlyFileIsReadAndWrittenOnceItCanBe) {
    FaultyDisk disk;
    const fs::path file = path();
    {
        Store first(file);
        first.set_int("route", 4);
        first.set_string("driver", "Ada");
        ASSERT_TRUE(first.flush());
    }
    // Set after the first store has closed and before the next one opens, since this fault works
    // through open().
    FaultyDisk::fault = DiskFault::read_only;
    const std::size_t before = log_end();
    Store store(file);
    EXPECT_EQ(store.get_int("route"), 4);
    EXPECT_EQ(store.get_string("driver"), "Ada");
    store.set_int("stops", 9);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(errors(before).size(), 2u) << "the open, then the first failed flush";

    FaultyDisk::fault = DiskFault::none;
    // A file opened for reading stays that way after the fault is lifted, so this flush can
    // succeed only by opening the file again.
    ASSERT_TRUE(store.flush());
    const Store reopened(file);
    EXPECT_EQ(reopened.get_int("route"), 4);
    EXPECT_EQ(reopened.get_string("driver"), "Ada");
    EXPECT_EQ(reopened.get_int("stops"), 9);
}

// A child process flushes 50 keys set to an increasing counter as fast as it can, reporting each
// finished flush through shared memory, and is killed at a random moment after its first one.
// After every kill the file must be intact and hold one whole flush: the last one reported, or
// the one after it when that had committed but not yet been reported.
TEST_F(StoreCrash, KilledWriterAlwaysLeavesOneWholeFlush) {
    constexpr int kKeys = 50;
    constexpr int kKills = 100;
    const fs::path file = path();
    // The fixed seed repeats the same sequence of delays, though where each kill lands in the
    // writer's work still depends on scheduling.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delay_us(0, 20000);
    // MAP_SHARED keeps this memory common to both processes after fork(); ordinary memory would be
    // copied, and the parent would not see the child's reports.
    void* shared = ::mmap(nullptr, sizeof(std::atomic<std::int32_t>), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* flushed = new (shared) std::atomic<std::int32_t>(0);
    std::int32_t last = 0;
    for (int kill_number = 0; kill_number < kKills; ++kill_number) {
        SCOPED_TRACE("kill " + std::to_string(kill_number));
        // Reset before the fork, so that a non-zero value below can only mean a flush by this
        // child.
        flushed->store(0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves this loop only through _exit or the kill, so it does not return into
        // the test framework or delete the folder in TearDown.
        if (child == 0) {
            Store store(file);
            // Continues from what the previous writer left, so the counter rises across kills:
            // with k0 at 40 in the file, this child's first flush writes 41. In the first round k0
            // is absent, reads as 0, and the count starts at 1.
            for (std::int32_t i = store.get_int("k0") + 1;; ++i) {
                for (int k = 0; k < kKeys; ++k) store.set_int("k" + std::to_string(k), i);
                // Ends the process without running destructors; the parent then sees a normal exit
                // instead of SIGKILL and fails the test with the status.
                if (!store.flush()) ::_exit(3);
                // Comes after flush() has returned. A kill between the commit and this line leaves
                // a saved flush that was not reported, which is why the file may be one ahead.
                flushed->store(i);
            }
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Waits for the first finished flush, so the kill falls on a writer at work and not on one
        // still starting. The deadline keeps a stuck child from hanging the test.
        while (flushed->load() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        const std::int32_t reported = flushed->load();
        int status = 0;
        // Returns once the child is gone and its file locks with it. It also comes before the
        // checks that can end the test, so those leave no writer running.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, status " << status;
        ASSERT_GT(reported, 0) << "the writer finished no flush within a minute";

        // The first connection after the kill, so SQLite's recovery from the leftover log happens
        // here, before the store reads the file.
        ASSERT_EQ(raw_query(file, "PRAGMA integrity_check"), "ok");
        const std::size_t before = log_end();
        // Closed at the end of each round and thus before the next fork(); an SQLite connection
        // must not be carried into a child process.
        const Store store(file);
        ASSERT_TRUE(errors(before).empty()) << errors(before)[0];
        ASSERT_EQ(store.values().size(), std::size_t{kKeys}) << "flushed keys disappeared";
        const std::int32_t value = store.get_int("k0", -1);
        // One flush sets all keys to the same number, so a flush saved in part would show as a
        // mix, such as some keys at 41 and others at 40.
        for (int k = 1; k < kKeys; ++k)
            ASSERT_EQ(store.get_int("k" + std::to_string(k), -1), value) << "key k" << k;
        ASSERT_GE(value, reported) << "a finished flush was lost";
        // With 57 reported, 57 and 58 pass; 56 would be a lost flush and 59 one that the writer
        // had not reached.
        ASSERT_LE(value, reported + 1);
        // Each round must get beyond the previous one, which shows that saved progress survives
        // from kill to kill.
        ASSERT_GT(value, last);
        last = value;
    }
    ::munmap(shared, sizeof(std::atomic<std::int32_t>));
    // A file moved aside would mean that some opening took the killed writer's file for damaged,
    // whatever the values said afterwards.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
}

}  // namespace
