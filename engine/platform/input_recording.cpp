/*
 * Turns a Recording into text and back, hashes bytes for its digests and hands recorded frame
 * lengths to a replay. write_recording emits its lines in one fixed order and parse_recording
 * demands the same order, so a change to one needs its twin in the other. Both go through the same
 * name tables, and Reader::word undoes what quote_text does. While parsing, one Reader carries the
 * position through the helper functions, which throw their faults as std::string for
 * parse_recording to catch and return as the error.
 */
#include "engine/platform/input_recording.h"

#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace engine {

namespace {

// Version 2 names the finger of every pointer event; version 1 files, from before, have no
// finger there and replay as the mouse's (finger 0).
constexpr std::string_view kMagic = "busgame recording 2";
constexpr std::string_view kMagicOne = "busgame recording 1";
using Type = PlatformEvent::Type;

// Searched by type when writing and by word when reading, so a type missing here would be written
// without a name and could not be read back. The words belong to the file format: renaming one
// makes existing recordings unreadable.
constexpr std::array<std::pair<Type, std::string_view>, 15> kTypes = {{
    {Type::quit, "quit"},
    {Type::resized, "resized"},
    {Type::focus_lost, "focus_lost"},
    {Type::minimized, "minimized"},
    {Type::restored, "restored"},
    {Type::key, "key"},
    {Type::text, "text"},
    {Type::backspace, "backspace"},
    {Type::submit, "submit"},
    {Type::pointer_down, "pointer_down"},
    {Type::pointer_move, "pointer_move"},
    {Type::pointer_up, "pointer_up"},
    {Type::gamepad_button, "gamepad_button"},
    {Type::gamepad_axis, "gamepad_axis"},
    {Type::gamepad_connected, "gamepad_connected"},
}};

// In this table and the next two, a name's position is its enumerator's value: event_line indexes
// with the enum and find_name turns the index back into it. Reordering an enum without its table
// would replay existing files with the wrong inputs.
constexpr std::array<std::string_view, std::size_t(Key::count_)> kKeyNames = {
    "w",      "a", "s", "d", "up", "down", "left", "right", "space", "left_shift", "enter",
    "escape", "e", "h", "l", "p",  "f3",   "x",    "z",     "c",     "v"};
constexpr std::array<std::string_view, std::size_t(GamepadButton::count_)> kButtonNames = {
    "south", "east", "west", "north", "left_shoulder", "right_shoulder", "back", "start"};
constexpr std::array<std::string_view, std::size_t(GamepadAxis::count_)> kAxisNames = {
    "left_x", "left_y", "right_x", "right_y", "left_trigger", "right_trigger"};

// The index found becomes the enumerator: "west" is at position 2 of the button names and gives
// GamepadButton(2).
template <class E, std::size_t N>
std::optional<E> find_name(const std::array<std::string_view, N>& names, std::string_view word) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == word) return E(i);
    return std::nullopt;
}

// Nine significant digits bring any finite float back exactly: 0.1f is written as 0.100000001,
// 1280 as plain 1280. With fewer, replayed positions and axis values could differ from the
// recorded ones.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

// The quotes let a text hold blanks, which otherwise end a word. A newline becomes a backslash and
// an n, because a raw one would split the item over two lines of the file.
std::string quote_text(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Gives the line without its newline, which write_recording adds. The fields and their order must
// match parse_event; types that carry no data are just their name. A press of W becomes "key w 1".
std::string event_line(const PlatformEvent& e) {
    std::string name;
    for (auto [type, text] : kTypes)
        if (type == e.type) name = text;
    switch (e.type) {
        case Type::resized:
            return name + " " + number(e.x) + " " + number(e.y);
        case Type::pointer_down:
        case Type::pointer_move:
        case Type::pointer_up:
            return name + " " + number(e.x) + " " + number(e.y) + " " + std::to_string(e.finger);
        case Type::key:
            return name + " " + std::string(kKeyNames[std::size_t(e.key)]) + (e.down ? " 1" : " 0");
        case Type::text:
            return name + " " + quote_text(e.text);
        case Type::gamepad_button:
            return name + " " + std::string(kButtonNames[std::size_t(e.button)]) +
                   (e.down ? " 1" : " 0");
        case Type::gamepad_axis:
            return name + " " + std::string(kAxisNames[std::size_t(e.axis)]) + " " +
                   number(e.value);
        case Type::gamepad_connected:
            return name + (e.down ? " 1" : " 0");
        default:
            return name;
    }
}

// Reads one line at a time, word by word, and says where a fault lies.
class Reader {
public:
    // Keeps only a view, so the text must outlive the reader.
    explicit Reader(std::string_view text) : text_(text) {}

    // False past the last line, which then counts as an empty line after it.
    bool next_line() {
        if (at_ >= text_.size()) {
            if (!past_end_) ++number_;
            past_end_ = true;
            line_ = {};
            column_ = word_column_ = 0;
            return false;
        }
        std::size_t end = text_.find('\n', at_);
        line_ =
            text_.substr(at_, end == std::string_view::npos ? std::string_view::npos : end - at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
        ++number_;
        column_ = 0;
        return true;
    }
    bool at_line_end() {
        skip_blanks();
        return column_ >= line_.size();
    }
    // The next word, or a quoted text with its escapes undone; empty at the line's end.
    std::string word() {
        skip_blanks();
        // Set after the blanks and before the word is consumed, so a fault raised once the word is
        // read still points at its first character.
        word_column_ = column_;
        std::string out;
        if (column_ < line_.size() && line_[column_] == '"') {
            ++column_;
            while (column_ < line_.size() && line_[column_] != '"') {
                char c = line_[column_++];
                // The escaped character is consumed here, so an escaped quote never reaches the
                // loop's test for the closing one. Apart from n, the character after a backslash
                // stands for itself.
                if (c == '\\' && column_ < line_.size()) {
                    c = line_[column_++];
                    if (c == 'n') c = '\n';
                }
                out += c;
            }
            if (column_ >= line_.size()) throw fault("a quoted text is not closed");
            ++column_;
            return out;
        }
        while (column_ < line_.size() && line_[column_] != ' ') out += line_[column_++];
        return out;
    }
    std::string fault(std::string_view what) const {
        return "line " + std::to_string(number_) + ", column " + std::to_string(word_column_ + 1) +
               ": " + std::string(what);
    }
    std::string_view line() const { return line_; }
    std::size_t word_column() const { return word_column_; }
    // Points a fault back at an earlier word of the line.
    void set_word_column(std::size_t column) { word_column_ = column; }

private:
    void skip_blanks() {
        while (column_ < line_.size() && line_[column_] == ' ') ++column_;
    }
    std::string_view text_;
    std::string_view line_;
    std::size_t at_ = 0, column_ = 0, word_column_ = 0;
    int number_ = 0;
    bool past_end_ = false;
};

// The number must fill the whole word, so "12x", an empty word and a value too large for T are
// refused, as is one outside low to high, both ends included. The fault points at the word just
// read.
template <class T>
T whole(Reader& r, T low, T high, std::string_view what) {
    std::string w = r.word();
    T v{};
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (w.empty() || ec != std::errc() || end != w.data() + w.size() || v < low || v > high)
        throw r.fault("expected " + std::string(what) + ", found '" + w + "'");
    return v;
}

// Same whole-word rule as whole(), but without a range check.
float real(Reader& r) {
    std::string w = r.word();
    float v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (w.empty() || ec != std::errc() || end != w.data() + w.size())
        throw r.fault("expected a number, found '" + w + "'");
    return v;
}

// Moves to the next line itself and drops whatever is left of the current one, so end_of_line has
// to come first if leftovers are to be refused.
void expect_word(Reader& r, std::string_view want) {
    if (!r.next_line())
        throw r.fault("the recording ends before its '" + std::string(want) +
                      "' line (a truncated file?)");
    std::string w = r.word();
    if (w != want) throw r.fault("expected '" + std::string(want) + "', found '" + w + "'");
}

void end_of_line(Reader& r) {
    if (!r.at_line_end()) {
        // Read only to move the fault's column onto the surplus text.
        r.word();
        throw r.fault("unexpected text at the end of the line");
    }
}

// The caller has already read the event's name, so the reader stands before its first field.
// Fields the type does not carry keep PlatformEvent's defaults.
PlatformEvent parse_event(Reader& r, std::string_view name, bool fingers) {
    PlatformEvent e;
    bool known = false;
    for (auto [type, text] : kTypes)
        if (text == name) {
            e.type = type;
            known = true;
        }
    if (!known) throw r.fault("'" + std::string(name) + "' is not an event");
    auto flag = [&] { return whole<int>(r, 0, 1, "0 or 1") == 1; };
    switch (e.type) {
        case Type::resized:
            e.x = real(r);
            e.y = real(r);
            break;
        case Type::pointer_down:
        case Type::pointer_move:
        case Type::pointer_up:
            e.x = real(r);
            e.y = real(r);
            // Skipped for version 1, which leaves the finger at 0; a version 1 line that has a
            // fourth field anyway is refused by end_of_line.
            if (fingers) e.finger = whole<int>(r, 0, 1000, "a finger from 0 to 1000");
            break;
        case Type::key: {
            std::string w = r.word();
            auto key = find_name<Key>(kKeyNames, w);
            if (!key) throw r.fault("'" + w + "' is not a key");
            e.key = *key;
            e.down = flag();
            break;
        }
        case Type::text:
            e.text = r.word();
            break;
        case Type::gamepad_button: {
            std::string w = r.word();
            auto button = find_name<GamepadButton>(kButtonNames, w);
            if (!button) throw r.fault("'" + w + "' is not a gamepad button");
            e.button = *button;
            e.down = flag();
            break;
        }
        case Type::gamepad_axis: {
            std::string w = r.word();
            auto axis = find_name<GamepadAxis>(kAxisNames, w);
            if (!axis) throw r.fault("'" + w + "' is not a gamepad axis");
            e.axis = *axis;
            e.value = real(r);
            break;
        }
        case Type::gamepad_connected:
            e.down = flag();
            break;
        default:
            break;
    }
    end_of_line(r);
    return e;
}

}  // namespace

// Xor before multiply is the 1a order of FNV, and the unsigned product wraps modulo 2^64. Changing
// any of this makes new digests disagree with those in existing recordings.
std::string fnv1a_hex(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    // Unsigned, so a byte above 127 is mixed in as 128 to 255; a signed char would be
    // sign-extended into the upper bits and change the digest.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// Copies the digests and the event count as the recording holds them; the caller has to fill them
// in first. Only the frame count is taken from the data here.
std::string write_recording(const Recording& r) {
    std::string out;
    out += std::string(kMagic) + "\n";
    out += "seed " + std::to_string(r.seed) + "\n";
    out += "clock " + r.clock.format() + "\n";
    out += "device " + std::to_string(r.device.ram_mb) + " " +
           std::string(network_name(r.device.network)) + (r.device.mobile ? " yes" : " no") + "\n";
    out += "start " + quote_text(r.scene) + " " + std::to_string(r.level) + " " +
           std::to_string(r.bus) + "\n";
    out +=
        "screen " + std::to_string(r.screen_width) + " " + std::to_string(r.screen_height) + "\n";
    // These have to come before the first frame line, the only place where parse_recording accepts
    // them.
    for (const auto& [key, value] : r.stored) {
        out += "stored " + quote_text(key);
        // The kind is written beside the value so that reading restores the same alternative: an
        // int 1 and a float 1 would otherwise look alike. The last branch takes anything else to
        // be a string, and std::get throws if it is not.
        if (auto* i = std::get_if<std::int32_t>(&value))
            out += " int " + std::to_string(*i);
        else if (auto* f = std::get_if<float>(&value))
            out += " float " + number(*f);
        else
            out += " string " + quote_text(std::get<std::string>(value));
        out += "\n";
    }
    for (const RecordedFrame& f : r.frames) {
        out += "frame " + std::to_string(f.ticks) + "\n";
        for (const PlatformEvent& e : f.events) out += event_line(e) + "\n";
    }
    out += "end " + std::to_string(r.frames.size()) + "\n";
    out += "store " + r.store_digest + "\n";
    out += "events " + std::to_string(r.event_count) + " " + r.events_digest + "\n";
    return out;
}

// Fills a local Recording and moves it out as the last step, so on failure `out` is unchanged.
// `error` is written only on failure.
bool parse_recording(std::string_view text, Recording& out, std::string& error) {
    Reader r(text);
    Recording rec;
    try {
        if (!r.next_line() || (r.line() != kMagic && r.line() != kMagicOne))
            throw r.fault("not a recording of this game (the first line must be '" +
                          std::string(kMagic) + "' or '" + std::string(kMagicOne) + "')");
        const bool fingers = r.line() == kMagic;
        expect_word(r, "seed");
        rec.seed = whole<std::uint32_t>(r, 0, 4294967295u, "a seed");
        end_of_line(r);
        expect_word(r, "clock");
        std::string date = r.word();
        // Saved because reading the time moves the fault's column on. In "clock 2026-01-05
        // 12:00:00" the date starts at offset 6, so a bad date or time is reported at column 7.
        std::size_t date_column = r.word_column();
        std::string time = r.word();
        auto clock = DateTime::parse(date + " " + time);
        if (!clock) {
            r.set_word_column(date_column);
            throw r.fault("expected a date-time YYYY-MM-DD HH:MM:SS");
        }
        rec.clock = *clock;
        end_of_line(r);
        expect_word(r, "device");
        rec.device.ram_mb = whole<int>(r, 1, 1 << 30, "megabytes of memory");
        std::string network = r.word();
        auto parsed = parse_network(network);
        if (!parsed) throw r.fault("'" + network + "' is not none, carrier or lan");
        rec.device.network = *parsed;
        std::string mobile = r.word();
        if (mobile != "yes" && mobile != "no") throw r.fault("expected yes or no");
        rec.device.mobile = mobile == "yes";
        end_of_line(r);
        expect_word(r, "start");
        rec.scene = r.word();
        rec.level = whole<int>(r, 0, 1000, "a level index");
        rec.bus = whole<int>(r, 0, 1000, "a bus index");
        end_of_line(r);
        expect_word(r, "screen");
        rec.screen_width = whole<int>(r, 1, 100000, "a width in pixels");
        rec.screen_height = whole<int>(r, 1, 100000, "a height in pixels");
        end_of_line(r);
        for (;;) {
            if (!r.next_line())
                throw r.fault("the recording ends before its 'end' line (a truncated file?)");
            std::string w = r.word();
            // Once a frame has been read, a "stored" line falls through to parse_event, which
            // refuses it as an unknown event.
            if (w == "stored" && rec.frames.empty()) {
                std::string key = r.word(), kind = r.word();
                if (kind == "int") {
                    rec.stored.push_back(
                        {key, whole<std::int32_t>(r, INT32_MIN, INT32_MAX, "a whole number")});
                } else if (kind == "float") {
                    rec.stored.push_back({key, real(r)});
                } else if (kind == "string") {
                    rec.stored.push_back({key, r.word()});
                } else {
                    throw r.fault("expected int, float or string, found '" + kind + "'");
                }
                end_of_line(r);
            } else if (w == "frame") {
                // Opens a new frame; the event lines after it are appended to frames.back() until
                // the next frame line. One frame may last an hour at most.
                rec.frames.push_back(
                    {whole<std::int64_t>(r, 0, 3600 * kTicksPerSecond, "frame ticks"), {}});
                end_of_line(r);
            } else if (w == "end") {
                std::size_t count = whole<std::size_t>(r, 0, rec.frames.size() + 1, "a count");
                // A file that lost whole frames in the middle can still read well line by line;
                // this count exposes it.
                if (count != rec.frames.size())
                    throw r.fault("'end' counts " + std::to_string(count) +
                                  " frames; the file has " + std::to_string(rec.frames.size()));
                end_of_line(r);
                break;
            } else {
                if (rec.frames.empty()) throw r.fault("an event before the first frame");
                rec.frames.back().events.push_back(parse_event(r, w, fingers));
            }
        }
        expect_word(r, "store");
        rec.store_digest = r.word();
        end_of_line(r);
        expect_word(r, "events");
        rec.event_count = whole<int>(r, 0, 1 << 30, "an event count");
        rec.events_digest = r.word();
        end_of_line(r);
        // Blank lines may follow the last item, but nothing else.
        while (r.next_line())
            if (!r.at_line_end()) {
                r.word();
                throw r.fault("text after the recording's last line");
            }
    } catch (const std::string& fault) {
        error = fault;
        return false;
    }
    out = std::move(rec);
    return true;
}

// Recorded lengths 9000 and 11000 come back in that order; after them next_ stays at 2 and each
// further call gives a sixtieth of a second.
std::int64_t ReplayClock::next_frame_ticks() {
    return next_ < ticks_.size() ? ticks_[next_++] : kTicksPerSecond / 60;
}

}  // namespace engine
