// Tests for engine::read_whole_file: a regular file is read whole; a folder, a named pipe and a
// device are refused at once (never read, never waited on), a file over the cap is refused, and
// each refusal says why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/file_io.h"

namespace {

namespace fs = std::filesystem;

class ReadWholeFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("file-io-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ReadWholeFile, ReadsARegularFileWholeUpToTheCap) {
    const std::string bytes = std::string("line\n\0binary", 12) + std::string(100000, 'z');
    std::ofstream(dir / "a.txt", std::ios::binary) << bytes;
    std::string why;
    EXPECT_EQ(engine::read_whole_file(dir / "a.txt", why, bytes.size()), bytes);
    EXPECT_FALSE(engine::read_whole_file(dir / "a.txt", why, bytes.size() - 1));
    EXPECT_EQ(why, "is larger than " + std::to_string(bytes.size() - 1) + " bytes");
    std::ofstream(dir / "empty.txt");
    EXPECT_EQ(engine::read_whole_file(dir / "empty.txt", why), "");
}

TEST_F(ReadWholeFile, RefusesWhatIsNoFileAndSaysWhy) {
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    fs::create_directories(dir / "folder");
    struct Case {
        fs::path path;
        std::string why;
    };
    const Case cases[] = {
        {dir / "pipe", "is a named pipe"},
        {dir / "folder", "is a folder"},
        {"/dev/zero", "is a device"},
        {dir / "missing", "No such file or directory"},
        {dir / std::string(300, 'n'), "File name too long"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(engine::read_whole_file(c.path, why)) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
    }
}

}  // namespace
