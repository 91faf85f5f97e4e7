/*
 * Turns the command line into options or the first error found, and supplies the help text and the
 * default save folder. parse_command_line walks the arguments once from left to right; a branch
 * that needs a value pulls it from the list, checks it and stores it, and a bad one ends the parse
 * with a message. Scene names and ad settings are tried out on throwaway objects built for the
 * check alone. Rules that join two options wait until the loop is over, when the order they were
 * given in no longer matters.
 */
#include "app/cli.h"

#include <charconv>

#include <cstdlib>
#include "app/autoplay/autoplay.h"
#include "app/scenes.h"
#include "game/ads/ad_presets.h"
#include "game/career/scene/city_build.h"
#include "kit/adservice/ad_settings.h"

namespace app {

namespace {

// The whole text must be the number: from_chars stops at the first character it can't use, so
// "12x" leaves end short of the text's end and is refused. Empty text, a leading space or plus
// sign, and a value too large for T are refused as well.
template <class T>
std::optional<T> parse_number(const std::string& text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

constexpr int kMinWindow = 64;
constexpr int kMaxWindow = 16384;

}  // namespace

std::string usage() {
    // A raw string, printed just as it is laid out here. The defaults and ranges it quotes are
    // plain text, so a change to a default or a limit has to be made here by hand too. A closing
    // parenthesis directly followed by a double quote would end the literal early.
    return R"(usage: busgame [options]
  --help                     show this help and exit
  --headless                 run without a window or sound
  --scenario FILE...         run scenario files headless and report; exit 1 when any failed
  --data-dir DIR             keep saves here (default: $XDG_DATA_HOME/busgame)
  --content-dir DIR          read the game's content from DIR (default: share/busgame/content
                             beside the folder of the executable)
  --ram MB                   system memory the device reports (default: the machine's)
  --network none|carrier|lan network reachability the device reports (default: lan)
  --mobile yes|no            whether the device counts as a mobile device (default: no)
  --seed N                   seed of the game's random generator (default: from the clock;
                             1 for --screenshot and --autoplay)
  --clock "YYYY-MM-DD HH:MM:SS"  local date and time at start-up (default: the system's)
  --frames N                 quit after N frames
  --max-fps N                hold the frame rate at or below N frames a second, as a slow phone
                             runs the game (also with --stats)
  --window WxH               window size in pixels (default: 1280x720)
  --pixels-per-mm N          the screen's density (default: the display's, as SDL reads it): 16
                             is a phone's at pixel ratio 3, where the driving screens keep what a
                             thumb taps 9 mm across
  --fullscreen               fill the screen
  --scene NAME               start in that scene (default: build position 0)
  --level N                  the level to play, from 0 (as the level selection picks it)
  --bus N                    the bus to drive, from 0 (as the garage picks it)
  --screenshot FILE          render --frames frames (default 60) and write the last as PNG
  --stats                    print frame figures at exit (frame pacing and vsync off)
  --autoplay career|offroad  the autopilot plays the career's or the off-road mode's levels and
                             prints a table; exit 1 when any level did not reach its completion
                             panel
  --levels LIST              the levels to autoplay: 1-10, 4, 2,5-7 (default: all ten)
  --chase-clearing on|off    off: the autoplayed chase camera does not move in front of scenery
                             (its hidden frames show what keeping clear saves; default on)
  --record FILE              keep every input and device answer of this run in FILE
  --replay FILE              play a recording back headless and say whether it ends the same
  --ads "SETTING"            how the local ad service answers, as the scenario command "ads"
                             says (fill no rewarded, latency 2, error "Timeout.", neither,
                             unshowable yes, openfail "Busy.", paid novalue, init fail, reward 5);
                             may be given more than once
  --consent SETTING          the consent module: notrequired, required (the form waits for the
                             player), refused, obtained (a stored choice), answer yes|no|wait,
                             error update|form|privacy "MESSAGE"|none
  --set CLASS.FIELD=VALUE    a field of the ad facade or unit manager (AdsController,
                             AdmobManager) or the ad test panel (Testingads), set as they wake:
                             --set AdsController.DebugMode=true
)";
}

namespace {

// Checks one --ads or --consent setting against a scratch copy of the service's settings.
std::string ad_setting_error(const std::vector<std::string>& words) {
    kit::ads::AdServiceSettings scratch;
    // The caller puts "ads" or "consent" in front, so words is never empty here and begin() + 1 is
    // valid. An empty string as the answer means the setting was accepted.
    std::vector<std::string> rest(words.begin() + 1, words.end());
    return words[0] == "ads" ? kit::ads::apply_ads_setting(scratch, rest)
                             : kit::ads::apply_consent_setting(scratch.consent, rest);
}

// Says which scenes there are when `name` is none of them.
std::string scene_error(const std::string& name) {
    engine::SceneCatalog catalog;
    register_scenes(catalog);
    if (catalog.by_name(name)) return {};
    // Builds a comma-separated list from the first name of each entry, which relies on every entry
    // having at least one.
    std::string names;
    for (const engine::SceneEntry& entry : catalog.entries())
        names += (names.empty() ? "" : ", ") + entry.names.front();
    return "--scene: there is no scene '" + name + "' (scenes: " + names + ")";
}

}  // namespace

// args must not contain the program's name, since args[0] is already read as an option. An option
// given twice keeps its later value, except for the ones that collect into a list: --scenario,
// --ads, --consent and --set.
ParseResult parse_command_line(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    // Returns a copy of result, so the caller also gets the options stored before the bad one;
    // they are incomplete whenever error is set.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Refers to the element itself, so it still names the option after value() has moved i on
        // to the option's value.
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, which lets "--level -1" reach the range
        // check and its clearer message. With no argument left it returns false and leaves i
        // alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scenario") {
            // Takes files up to the next argument that starts with "--": "--scenario a b --stats"
            // gives a and b, and the outer loop goes on with --stats. rfind with position 0 can
            // match only at the start of the text.
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                o.scenarios.emplace_back(args[++i]);
            if (o.scenarios.empty()) return fail("--scenario needs at least one file");
        } else if (a == "--content-dir") {
            if (!value(v) || v.empty()) return fail("--content-dir needs a folder");
            o.content_dir = v;
        } else if (a == "--ads" || a == "--consent") {
            if (!value(v) || v.empty()) return fail(a + " needs a setting");
            std::vector<std::string> words = kit::ads::split_setting_words(v);
            // This one word sets a flag of its own instead of joining the service's settings, so
            // it must be caught before the check and the list below.
            if (a == "--consent" && words.size() == 1 && words[0] == "obtained") {
                o.consent_obtained = true;
                continue;
            }
            // Puts the option's name without its dashes in front, "--ads" becoming "ads", so that
            // ad_setting_error and later readers of the list can tell the two kinds apart.
            words.insert(words.begin(), a.substr(2));
            if (std::string error = ad_setting_error(words); !error.empty())
                return fail(a + ": " + error);
            o.ad_service.push_back(std::move(words));
        } else if (a == "--set") {
            if (!value(v)) return fail("--set needs CLASS.FIELD=VALUE");
            auto eq = v.find('=');
            auto dot = v.find('.');
            // The dot must come before the equals sign, or a dot inside the value would pass for
            // the one after the class: in "A=1.5" the dot is at 3 and the sign at 1, so it is
            // refused. Only the first equals sign splits, so the value may contain more.
            if (eq == std::string::npos || dot == std::string::npos || dot > eq)
                return fail("--set: '" + v + "' is not CLASS.FIELD=VALUE");
            // Only the class is checked at this point; the field's name and its value are kept as
            // text, unchecked.
            if (!game::takes_field_presets(v.substr(0, dot)))
                return fail(
                    "--set: only fields of AdsController, AdmobManager and Testingads, "
                    "not '" +
                    v.substr(0, dot) + "'");
            o.presets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.data_dir = v;
        } else if (a == "--ram") {
            if (!value(v)) return fail("--ram needs a number of megabytes");
            auto mb = parse_number<int>(v);
            if (!mb || *mb <= 0) return fail("--ram: '" + v + "' is not a positive number");
            o.ram_mb = *mb;
        } else if (a == "--network") {
            if (!value(v)) return fail("--network needs none, carrier or lan");
            o.network = engine::parse_network(v);
            if (!o.network) return fail("--network: '" + v + "' is not none, carrier or lan");
        } else if (a == "--mobile") {
            if (!value(v) || (v != "yes" && v != "no")) return fail("--mobile needs yes or no");
            o.mobile = v == "yes";
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            // Reading into an unsigned 32-bit type sets the range by itself: from_chars takes no
            // minus sign for it, and 4294967296 is out of range.
            auto seed = parse_number<std::uint32_t>(v);
            if (!seed) return fail("--seed: '" + v + "' is not a number from 0 to 4294967295");
            o.seed = *seed;
        } else if (a == "--clock") {
            if (!value(v)) return fail("--clock needs a date-time \"YYYY-MM-DD HH:MM:SS\"");
            o.clock = engine::DateTime::parse(v);
            if (!o.clock)
                return fail("--clock: '" + v + "' is not a date-time YYYY-MM-DD HH:MM:SS");
        } else if (a == "--frames") {
            if (!value(v)) return fail("--frames needs a number");
            auto frames = parse_number<long>(v);
            if (!frames || *frames < 1)
                return fail("--frames: '" + v + "' is not a count of frames (1 or more)");
            o.frames = *frames;
        } else if (a == "--max-fps") {
            if (!value(v)) return fail("--max-fps needs a number");
            auto fps = parse_number<int>(v);
            if (!fps || *fps < 1 || *fps > 1000)
                return fail("--max-fps: '" + v + "' is not a frame rate from 1 to 1000");
            o.max_fps = *fps;
        } else if (a == "--window") {
            if (!value(v)) return fail("--window needs a size WxH");
            auto x = v.find('x');
            // Splits at the first small x: "1280x720" gives 1280 and 720, while "1280x720x2"
            // leaves "720x2" as the height, which isn't a number. Without an x both stay empty,
            // and the test below checks that before it reads either.
            auto w = x == std::string::npos ? std::nullopt : parse_number<int>(v.substr(0, x));
            auto h = x == std::string::npos ? std::nullopt : parse_number<int>(v.substr(x + 1));
            if (!w || !h || *w < kMinWindow || *h < kMinWindow || *w > kMaxWindow ||
                *h > kMaxWindow)
                return fail("--window: '" + v + "' is not a size WxH from " +
                            std::to_string(kMinWindow) + " to " + std::to_string(kMaxWindow));
            o.window_width = *w;
            o.window_height = *h;
        } else if (a == "--pixels-per-mm") {
            if (!value(v)) return fail("--pixels-per-mm needs a number");
            auto density = parse_number<float>(v);
            // Written as "not inside the range" because from_chars also reads "nan" as a float.
            // Each comparison with it is false, so this form refuses it where "below 1 or above
            // 100" would let it through.
            if (!density || !(*density >= 1 && *density <= 100))
                return fail("--pixels-per-mm: '" + v + "' is not a density from 1 to 100");
            o.pixels_per_mm = *density;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            // Checked while parsing, so a mistyped name is answered with the list of scenes before
            // anything starts.
            if (std::string error = scene_error(v); !error.empty()) return fail(error);
            o.scene = v;
        } else if (a == "--level" || a == "--bus") {
            if (!value(v)) return fail(a + " needs a number from 0");
            auto n = parse_number<int>(v);
            // Counted from 0, unlike --levels, whose numbers start at 1 as the player sees them.
            // The highest number accepted is count - 1.
            const int count = a == "--level" ? game::city::kLevels : game::city::kBuses;
            if (!n || *n < 0 || *n >= count)
                return fail(a + ": '" + v + "' is not a number from 0 to " +
                            std::to_string(count - 1));
            (a == "--level" ? o.level : o.bus) = *n;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file");
            o.screenshot = v;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--record" || a == "--replay") {
            if (!value(v) || v.empty()) return fail(a + " needs a file");
            (a == "--record" ? o.record : o.replay) = v;
        } else if (a == "--autoplay") {
            if (!value(v)) return fail("--autoplay needs career or offroad");
            if (v != "career" && v != "offroad")
                return fail("--autoplay: '" + v +
                            "' is not a mode the autopilot plays (career, offroad)");
            o.autoplay = v;
        } else if (a == "--chase-clearing") {
            if (!value(v) || (v != "on" && v != "off"))
                return fail("--chase-clearing needs on or off");
            o.chase_keeps_clear = v == "on";
        } else if (a == "--levels") {
            if (!value(v)) return fail("--levels needs a list such as 1-10");
            std::string error;
            // A bad list comes back empty with the error text filled, so the text is what tells
            // failure. It already names --levels and is passed on as it is. Order and repeats are
            // kept: "2,5-7" gives 2, 5, 6, 7, and "3,3" gives level 3 twice.
            o.levels = parse_level_list(v, error);
            if (!error.empty()) return fail(error);
        } else {
            return fail("unknown argument '" + a + "' (see --help)");
        }
    }
    // Stands after the loop because --levels may follow either of the other two. It counts the
    // expanded list, so "4" passes and "2-3" is refused.
    if (o.record && o.autoplay && o.levels.size() != 1)
        return fail("--record with --autoplay records one level: give --levels N");
    if (o.record && o.replay) return fail("--record and --replay cannot be used together");
    return result;
}

// Tries XDG_DATA_HOME, then HOME, then the current folder. A variable that is set but empty counts
// as unset; otherwise the saves would land in a path relative to the current folder. It only
// builds the path and creates nothing.
std::filesystem::path default_data_dir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "busgame";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "busgame";
    return std::filesystem::current_path() / "busgame-data";
}

}  // namespace app
