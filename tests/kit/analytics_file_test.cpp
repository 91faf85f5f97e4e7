// Tests for kit::Analytics and its file: every event reaches "analytics.jsonl" beside the store,
// in order, one whole JSON line each; the file is written in batches (batch size, every two
// seconds of unscaled time, on pause, quit and the engine's end) and never in between; sessions
// count up across runs; a line torn by a crash is cut off; an unwritable file is one log line and
// the events wait in memory until it can be written; and a process killed at any moment leaves a
// prefix of its events, short of at most the batch it had not yet written, in whole lines once
// the next run has opened the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "kit/analytics/analytics.h"

namespace {

namespace fs = std::filesystem;
using kit::Analytics;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's lines, each parsed; a line that is not a JSON object fails the test.
std::vector<nlohmann::json> read_lines(const fs::path& path) {
    std::vector<nlohmann::json> out;
    std::string text = read_text(path);
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the file ends in a torn line";
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) break;
        auto line = nlohmann::json::parse(text.substr(at, end - at), nullptr, false);
        EXPECT_TRUE(line.is_object()) << text.substr(at, end - at);
        out.push_back(line);
        at = end + 1;
    }
    return out;
}

std::size_t count_lines(const fs::path& path) {
    std::string text = read_text(path);
    return std::size_t(std::count(text.begin(), text.end(), '\n'));
}

class AnalyticsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::instance().clear();
        dir = fs::temp_directory_path() /
              ("analytics-test-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<engine::Engine> make_engine() {
        engine::EngineConfig config;
        config.store_file = dir / "store.db";
        return std::make_unique<engine::Engine>(std::move(config));
    }
    fs::path file() const { return dir / Analytics::kFileName; }

    fs::path dir;
};

TEST_F(AnalyticsFileTest, EveryEventReachesTheFileInOrderWithItsTimeAndSession) {
    std::vector<std::string> names, times;
    {
        auto e = make_engine();
        for (int i = 0; i < 150; ++i) {
            names.push_back("New_Event_No_" + std::to_string(i));
            times.push_back(e->now().format());
            kit::log_event(*e, names.back());
            e->run_frames(i % 7);
        }
        e->application_quit();
        EXPECT_EQ(e->system<Analytics>().recorded().size(), 150u);
    }
    auto lines = read_lines(file());
    ASSERT_EQ(lines.size(), names.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["name"], names[i]);
        EXPECT_EQ(lines[i]["time"], times[i]);
        EXPECT_EQ(lines[i]["session"], 1);
        EXPECT_EQ(lines[i].size(), 3u);
    }
    EXPECT_EQ(times.front(), "2026-01-05 12:00:00");
    EXPECT_NE(times.back(), times.front());
}

TEST_F(AnalyticsFileTest, EventsAreWrittenInBatchesAndOnTheTimer) {
    auto e = make_engine();
    for (std::size_t i = 0; i + 1 < Analytics::kBatchSize; ++i) kit::log_event(*e, "held");
    EXPECT_EQ(count_lines(file()), 0u);
    kit::log_event(*e, "full batch");
    EXPECT_EQ(count_lines(file()), Analytics::kBatchSize);

    kit::log_event(*e, "waits for the timer");
    int frames = int(Analytics::kFlushSeconds * 60);
    e->time().set_time_scale(0);  // the timer runs on unscaled time
    e->run_frames(frames - 1);
    EXPECT_EQ(count_lines(file()), Analytics::kBatchSize);
    e->frame();
    EXPECT_EQ(count_lines(file()), Analytics::kBatchSize + 1);
}

TEST_F(AnalyticsFileTest, PauseQuitAndTheEngineEndWriteTheHeldEvents) {
    auto e = make_engine();
    kit::log_event(*e, "before pause");
    e->application_pause(false);
    EXPECT_EQ(count_lines(file()), 0u);
    e->application_pause(true);
    EXPECT_EQ(count_lines(file()), 1u);
    kit::log_event(*e, "before quit");
    e->application_quit();
    EXPECT_EQ(count_lines(file()), 2u);
    kit::log_event(*e, "before the end");
    e.reset();
    EXPECT_EQ(count_lines(file()), 3u);
}

TEST_F(AnalyticsFileTest, EachRunIsTheNextSessionAndATornLineIsCutOff) {
    for (int run = 0; run < 2; ++run) {
        auto e = make_engine();
        kit::log_event(*e, "run " + std::to_string(run));
    }
    std::ofstream(file(), std::ios::app) << "{\"name\":\"torn";
    {
        auto e = make_engine();
        EXPECT_EQ(e->system<Analytics>().file()->session(), 3u);
        EXPECT_NE(engine::Log::instance().find(engine::LogLevel::warning, "torn line"),
                  engine::Log::npos);
        kit::log_event(*e, "run 2");
    }
    auto lines = read_lines(file());
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i]["name"], "run " + std::to_string(i));
        EXPECT_EQ(lines[i]["session"], i + 1);
    }
}

TEST_F(AnalyticsFileTest, AnyNameIsOneWholeLine) {
    const std::vector<std::string> names = {"quote \" inside", "back\\slash", "line\nbreak",
                                            "tab\there", "caf\xc3\xa9"};
    {
        auto e = make_engine();
        for (const auto& name : names) kit::log_event(*e, name);
        kit::log_event(*e, "bad \xff byte");
    }
    auto lines = read_lines(file());
    ASSERT_EQ(lines.size(), names.size() + 1);
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(lines[i]["name"], names[i]);
    EXPECT_EQ(lines.back()["name"], "bad \xef\xbf\xbd byte");
}

TEST_F(AnalyticsFileTest, AnUnwritableFileIsOneLogLineAndTheEventsWait) {
    fs::create_directories(file());  // a folder where the file should be
    auto e = make_engine();
    for (int i = 0; i < 40; ++i) kit::log_event(*e, "e" + std::to_string(i));
    e->run_frames(10 * 60);  // five timer retries
    e->application_pause(true);
    std::size_t errors = 0;
    for (const auto& line : engine::Log::instance().lines())
        errors += line.level == engine::LogLevel::error;
    EXPECT_EQ(errors, 1u);
    EXPECT_TRUE(e->system<Analytics>().file()->failing());

    fs::remove(file());
    e->application_pause(true);
    auto lines = read_lines(file());
    ASSERT_EQ(lines.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(lines[i]["name"], "e" + std::to_string(i));
    EXPECT_NE(engine::Log::instance().find("is written again"), engine::Log::npos);
}

// A last line without its end that the start could not cut off (here: one longer than the tail
// the start reads) is never glued to the next event: the next batch starts on a fresh line.
TEST_F(AnalyticsFileTest, AppendsStartOnAFreshLine) {
    const std::string endless(70 * 1024, 'x');
    std::ofstream(file(), std::ios::binary) << endless;
    {
        auto e = make_engine();
        kit::log_event(*e, "after");
    }
    const std::string text = read_text(file());
    ASSERT_GT(text.size(), endless.size());
    EXPECT_EQ(text.substr(0, endless.size() + 1), endless + "\n");
    auto last = nlohmann::json::parse(text.substr(endless.size() + 1), nullptr, false);
    ASSERT_TRUE(last.is_object()) << text.substr(endless.size() + 1);
    EXPECT_EQ(last["name"], "after");
}

// A named pipe in the file's place would hold the start until a writer came: it is refused with
// one error line, and the game runs on.
TEST_F(AnalyticsFileTest, ANamedPipeInTheFilesPlaceIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);
    std::atomic<bool> started = false;
    std::thread watchdog([&] {
        for (int i = 0; i < 100 && !started; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Opens the pipe's other end, so a start blocked on it would come free and fail below.
        if (!started) std::ofstream(file()) << "";
    });
    {
        auto e = make_engine();
        started = true;
        kit::log_event(*e, "one");
        e->application_pause(true);
    }
    watchdog.join();
    EXPECT_TRUE(started);
    EXPECT_NE(engine::Log::instance().find(engine::LogLevel::error, "is not a regular file"),
              engine::Log::npos);
    EXPECT_EQ(fs::status(file()).type(), fs::file_type::fifo);
}

TEST_F(AnalyticsFileTest, AStoreInMemoryMeansNoFileAndAnEmptyNameNoEvent) {
    engine::Engine e;
    kit::log_event(e, "kept in memory");
    kit::log_event(e, "");
    e.application_quit();
    const Analytics& analytics = e.system<Analytics>();
    EXPECT_EQ(analytics.file(), nullptr);
    ASSERT_EQ(analytics.recorded().size(), 1u);
    EXPECT_EQ(analytics.recorded()[0].name, "kept in memory");
    EXPECT_EQ(analytics.recorded()[0].time.format(), "2026-01-05 12:00:00");
    EXPECT_NE(engine::Log::instance().find(engine::LogLevel::error, "needs a name"),
              engine::Log::npos);
}

// A child logs one event a frame until it is killed; the shared counter says how many it had
// logged. The kernel may stop a write that spans pages when the process is killed, so the file
// may end in part of a line: before it, the first n events in whole lines, with n no more than
// one batch short; and the next run cuts the part off.
TEST_F(AnalyticsFileTest, AKilledProcessLeavesAPrefixOfItsEvents) {
    for (long kill_after : {45L, 200L, 333L, 1000L}) {
        fs::remove(file());
        void* shared = mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE,
                            MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(shared, MAP_FAILED);
        auto* logged = new (shared) std::atomic<long>(0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto e = make_engine();
            for (long i = 0; i < 10'000'000; ++i) {
                kit::log_event(*e, "e" + std::to_string(i));
                logged->store(i + 1);
                e->frame();
            }
            _exit(0);
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (logged->load() < kill_after && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        long count = logged->load();
        munmap(shared, sizeof(std::atomic<long>));
        ASSERT_GE(count, kill_after);

        std::string text = read_text(file());
        std::size_t whole = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
        std::string torn = text.substr(whole);
        text.resize(whole);
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << text;
        auto lines = read_lines(file());
        long n = long(lines.size());
        EXPECT_LE(n, count + 1);
        EXPECT_GE(n, count - long(Analytics::kBatchSize - 1));
        for (long i = 0; i < n; ++i) ASSERT_EQ(lines[i]["name"], "e" + std::to_string(i));
        std::string next = "{\"name\":\"e" + std::to_string(n) + "\",\"time\":\"";
        EXPECT_EQ(torn.substr(0, next.size()), next.substr(0, torn.size())) << torn;

        std::ofstream(file(), std::ios::binary | std::ios::app) << torn;
        make_engine()->system<Analytics>();
        EXPECT_EQ(read_text(file()), text);
    }
}

}  // namespace
