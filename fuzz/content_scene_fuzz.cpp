// Any bytes as one content file, read and built into the scene that uses it and run for a few
// frames headless: the reader, the ranges and the scene builder together. Compiled once for each
// content file (CONTENT_FILE, below the content folder, and the scene it builds); the other files
// are the shipped ones. A crash, a sanitizer report, an input slower than libFuzzer's -timeout or
// a build past its -rss_limit_mb is a finding; log lines are not (a faulty file is meant to be
// one line and a sound scene).
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "game/ads/scene/ad_services.h"
#include "game/career/scene/city_scene.h"
#include "game/common/content_dir.h"
#include "game/core/play_selection.h"
#include "game/core/scene_names.h"
#include "game/frontend/scene/frontend_scenes.h"
#include "game/offroad/scene/offroad_scene.h"

namespace {

namespace fs = std::filesystem;

// A content folder of links to the shipped one, but for the fuzzed file's own folder, which
// holds links to its neighbours and the fuzzed file itself.
fs::path fuzz_content() {
    static const fs::path dir = [] {
        const fs::path shipped = BUSGAME_CONTENT;
        const fs::path own = fs::path(CONTENT_FILE).parent_path();
        fs::path d = fs::temp_directory_path() / ("busgame_fuzz_" + std::to_string(getpid()));
        fs::remove_all(d);
        fs::create_directories(d / own);
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != own)
                fs::create_symlink(entry.path(), d / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(shipped / own))
            if (entry.path().filename() != fs::path(CONTENT_FILE).filename())
                fs::create_symlink(entry.path(), d / own / entry.path().filename());
        game::set_content_dir(d);
        return d;
    }();
    return dir;
}

void build(engine::Engine& e) {
    const std::string_view file = CONTENT_FILE;
    if (file == "career/city.json") {
        game::register_city_scene(e.scenes());
        e.load_scene(game::scenes::Gameplay);
    } else if (file == "offroad/offroad.json") {
        game::register_offroad_scene(e.scenes());
        e.load_scene(game::scenes::OffRoad);
    } else if (file == "ads/ads.json") {
        e.scenes().add({"Ads"}, -1, [](engine::Engine& s) {
            game::add_ad_services(s, s.create_object("Services"));
            game::build_plugin_holder(s);
        });
        e.load_scene("Ads");
    } else {
        // The menu reads the front end's prices and the reward panels' content.
        game::register_frontend_scenes(e.scenes());
        e.load_scene(game::scenes::Garage);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = fuzz_content() / CONTENT_FILE;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    engine::reset_statics();
    game::PlaySelection::LevelNO = 0;
    {
        auto e = std::make_unique<engine::Engine>();
        build(*e);
        e->run_frames(3);
    }
    engine::Log::instance().clear();
    return 0;
}
