// Reading scenario files: one command per line, '#' comments (but "#3", a build position, is a
// word), blank lines ignored, arguments
// separated by blanks, double quotes around an argument that holds blanks (\" and \\ escape).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;  // words[0] is the command
};

struct Script {
    std::vector<ScriptLine> lines;
    std::string error;  // a line that cannot be read stops the file: "LINE: message"
    int error_line = 0;
};

// Splits one line into words; returns false (with a message) on an unterminated quote.
bool split_words(std::string_view line, std::vector<std::string>& words, std::string& error);
Script parse_script(std::string_view text);
Script load_script(const std::filesystem::path& file);

}  // namespace app
