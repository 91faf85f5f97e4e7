// Any bytes as the store's database file: the store opens it, or moves it aside untouched and
// starts empty; either way it then takes a write and flushes it, and a second open reads it back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own, on a memory file system when there is one, removed at exit
// (it outlives every static, so the exit handler can still name it).
const fs::path& folder() {
    static const fs::path* dir = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        auto* d = new fs::path(base / ("busgame-store-fuzz-" + std::to_string(::getpid())));
        fs::create_directories(*d);
        std::atexit([] {
            std::error_code error;
            fs::remove_all(folder(), error);
        });
        return d;
    }();
    return *dir;
}

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stops the run with what the store had said.
[[noreturn]] void fault(const char* what) {
    for (const engine::LogLine& line : engine::Log::instance().lines())
        std::fprintf(stderr, "log: %s\n", line.text.c_str());
    std::fprintf(stderr, "fault: %s\n", what);
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = folder();
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    const fs::path file = dir / "store.db";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << bytes;
    {
        engine::Store store(file);
        // A file moved aside keeps every byte it had (its write-ahead log goes along with it).
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename() == "store.db.corrupt" && read_bytes(entry.path()) != bytes)
                fault("the file moved aside lost bytes");
        store.set_int("fuzz", 7);
        if (!store.flush())
            fault("a write to the store opened from these bytes could not be saved");
    }
    engine::Store again(file);
    if (again.get_int("fuzz") != 7) fault("the saved write did not come back");
    engine::Log::instance().clear();
    return 0;
}
