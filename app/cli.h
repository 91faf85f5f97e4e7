// The command line of busgame. Parsing never exits: a bad argument comes back as an error text,
// which main() prints as one line before exiting with code 2.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/services.h"

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    std::vector<std::filesystem::path> scenarios;  // --scenario FILE...
    std::optional<std::filesystem::path> data_dir;
    std::optional<std::filesystem::path> content_dir;
    std::optional<int> ram_mb;
    std::optional<engine::Network> network;
    std::optional<bool> mobile;
    std::optional<std::uint32_t> seed;
    std::optional<engine::DateTime> clock;
    std::optional<long> frames;  // stop after this many frames
    std::optional<int> max_fps;  // a cap on the frame rate, below the game's own target
    // The window.
    int window_width = 1280, window_height = 720;
    std::optional<float> pixels_per_mm;  // the screen's density, instead of the display's
    bool fullscreen = false;
    // Where to start: a scene by name (else build position 0), with the play selection's level
    // and bus (0-based).
    std::optional<std::string> scene;
    std::optional<int> level;
    std::optional<int> bus;
    std::optional<std::filesystem::path> screenshot;  // PNG of the last frame
    bool stats = false;                               // the one-line frame summary at exit
    std::optional<std::string> autoplay;              // --autoplay career|offroad
    bool chase_keeps_clear = true;                    // off with --chase-clearing off
    std::optional<std::filesystem::path> record, replay;
    std::vector<int> levels;  // --levels, 1-based; empty: every level
    // The advertising service: --ads and --consent settings, each as its words with "ads" or
    // "consent" first; --consent obtained (a choice stored before the run); --set presets of the
    // ad components' fields.
    std::vector<std::vector<std::string>> ad_service;
    bool consent_obtained = false;
    std::vector<std::pair<std::string, std::string>> presets;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult parse_command_line(const std::vector<std::string>& args);
std::string usage();

// The data folder: --data-dir, else $XDG_DATA_HOME/busgame, else ~/.local/share/busgame.
std::filesystem::path default_data_dir();

}  // namespace app
