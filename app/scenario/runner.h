// Runs scenario files: each on a fresh engine with its own data folder, stopping at its first
// failed command or expectation. Prints "FILE:LINE: message" for each failing file, then
// "N passed, M failed"; returns the process exit code (0, or 1 when any file failed).
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "app/scenario/session.h"

namespace app {

struct RunnerOptions {
    SessionSettings settings;                       // the start of every file
    std::optional<std::filesystem::path> data_dir;  // files get new folders inside it
};

int run_scenarios(const std::vector<std::filesystem::path>& files, const RunnerOptions& options,
                  std::ostream& out);

}  // namespace app
