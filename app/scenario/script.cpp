/*
 * Turns scenario text into numbered lists of words for the runner. load_script reads the file,
 * parse_script cuts it into lines and split_words cuts each line into words. Problems are returned
 * as text in the Script instead of being thrown, and the first bad line ends the parse.
 */
#include "app/scenario/script.h"

#include <optional>

#include "engine/core/file_io.h"

namespace app {

// Appends to `words`, so the caller passes an empty list. Quotes may hold blanks, and "" gives an
// empty word.
bool split_words(std::string_view line, std::vector<std::string>& words, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#' && !(i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9')) {
            break;  // a comment; "#3" is a build position
        } else if (c == '"') {
            std::string word;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (q == '"') {
                    closed = true;
                    break;
                } else {
                    word += q;
                }
            }
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
            words.push_back(std::move(word));
        } else {
            // Here # and quotes are ordinary characters: a#b is one word.
            std::size_t end = line.find_first_of(" \t\r", i);
            if (end == std::string_view::npos) end = line.size();
            words.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

Script parse_script(std::string_view text) {
    Script script;
    int number = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        ++number;
        ScriptLine parsed{number, {}};
        std::string error;
        if (!split_words(line, parsed.words, error)) {
            script.error = error;
            script.error_line = number;
            return script;
        }
        // Blank and comment lines are dropped but still counted, so numbers match the file and
        // each kept line has a first word.
        if (!parsed.words.empty()) script.lines.push_back(std::move(parsed));
        if (end == text.size()) break;
        pos = end + 1;
    }
    return script;
}

// Failures set here carry no line number, as they concern the whole file.
Script load_script(const std::filesystem::path& file) {
    Script s;
    std::string why;
    std::optional<std::string> text = engine::read_whole_file(file, why);
    if (!text) {
        s.error = "cannot read the file (" + why + ")";
        return s;
    }
    s = parse_script(*text);
    // A file that checks nothing has not passed.
    if (s.error.empty() && s.lines.empty()) s.error = "the file holds no scenario commands";
    return s;
}

}  // namespace app
