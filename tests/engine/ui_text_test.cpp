// Text measurement with the real font: wrapping, preferred sizes, font size, truncation, bad
// UTF-8, and the fixed-advance estimate when the font file is missing.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "tests/engine/ui_fixture.h"

namespace ui_test {
namespace {

using engine::Log;

// Long enough to fill more than three lines in a box 300 wide at size 24, which the height
// comparisons below rely on.
constexpr const char* kSentence =
    "The number 42 bus leaves the depot at dawn and crosses the old bridge before the market";

class UiText : public UiTest {
protected:
    // The default box is 300 wide, the same width the tests hand to `lines_for` and
    // `preferred_height_for`, so both ways of measuring can be compared.
    Text& make_text(const std::string& s, int size, Vec2 box = {300, 1000}) {
        Text& t = element("text", canvas, {0, 0}, box).add_component<Text>();
        t.text = s;
        t.font_size = size;
        return t;
    }
};

TEST_F(UiText, TheFontHasRealMetrics) {
    const Font& font = ui.font();
    // Fatal, since without real metrics the fixed-advance estimate gives "iiii" and "WWWW" equal
    // widths and the next checks would fail for the wrong reason.
    ASSERT_TRUE(font.has_metrics());
    EXPECT_LT(font.width("iiii", 20), font.width("WWWW", 20));
    // Kerning draws A and V together, so the pair is narrower than the sum of its two advances.
    EXPECT_LT(font.width("AV", 100), font.advance(0, 'A', 100) + font.advance(0, 'V', 100));
    EXPECT_GT(font.ascent(20), 0);
    EXPECT_LT(font.descent(20), 0);
    EXPECT_NEAR(font.line_height(40), 2 * font.line_height(20), 1e-4f);
}

TEST_F(UiText, ALongerStringInANarrowBoxIsTallerAndEveryLineFits) {
    Text& text = make_text("The bus", 24);
    ui.layout();
    float short_height = text.preferred_height();
    EXPECT_FLOAT_EQ(short_height, text.line_height());
    // No second layout call follows: the preferred height is measured from the current text when
    // it is asked for.
    text.text = kSentence;
    float long_height = text.preferred_height();
    EXPECT_GT(long_height, 3 * short_height);
    EXPECT_LT(text.preferred_height_for(2000), long_height);
    for (const std::string& line : text.lines_for(300))
        EXPECT_LE(ui.font().width(line, 24), 300) << line;
}

// Width 0 means no wrapping, so doubling the font size exactly doubles the height. At 300 the
// larger letters also need more lines, and the height grows by more than that.
TEST_F(UiText, FontSizeScalesTheHeight) {
    Text& text = make_text(kSentence, 20);
    float unwrapped = text.preferred_height_for(0);
    float wrapped = text.preferred_height_for(300);
    text.font_size = 40;
    EXPECT_NEAR(text.preferred_height_for(0), 2 * unwrapped, 1e-3f);
    EXPECT_GT(text.preferred_height_for(300), 2 * wrapped);  // more lines as well
    EXPECT_GT(text.preferred_width(), 0);
}

// The empty line between the two newlines is kept. "Announcement" is too wide for 100 and is split
// inside the word; joining the pieces from index 2 shows that no letter is lost or added.
TEST_F(UiText, NewLinesAndOverlongWordsBreakLines) {
    Text& text = make_text("Stop\n\nAnnouncement", 30);
    EXPECT_EQ(text.lines_for(0), (std::vector<std::string>{"Stop", "", "Announcement"}));
    std::vector<std::string> lines = text.lines_for(100);
    ASSERT_GT(lines.size(), 3u);
    std::string joined;
    for (std::size_t i = 2; i < lines.size(); ++i) joined += lines[i];
    EXPECT_EQ(joined, "Announcement");
}

TEST_F(UiText, TruncationShowsOnlyTheLinesThatFitWhole) {
    // Built with height 0 because the line height is known once the text exists; the box is then
    // set to 2.5 lines, of which 2 fit whole.
    Text& text = make_text(kSentence, 24, {300, 0});
    auto& rt = *text.game_object().get_component<RectTransform>();
    rt.size_delta.y = 2.5f * text.line_height();
    ui.layout();
    EXPECT_EQ(text.lines().size(), 2u);
    text.vertical_overflow = VerticalOverflow::overflow;
    EXPECT_EQ(text.lines().size(), text.lines_for(300).size());
    text.horizontal_overflow = HorizontalOverflow::overflow;
    EXPECT_EQ(text.lines().size(), 1u);
    EXPECT_FLOAT_EQ(text.preferred_height(), text.line_height());
}

// The bytes ff and fe never occur in valid UTF-8, and the string ends after two bytes of a
// three-byte sequence, so decoding must stop at the end of the string.
TEST_F(UiText, BadUtf8IsMeasuredNotTrusted) {
    Text& text = make_text(std::string("Bus \xff\xfe stop \xe2\x82"), 24);
    EXPECT_GT(text.preferred_width(), 0);
    EXPECT_EQ(text.lines_for(0).size(), 1u);
}

TEST_F(UiText, AMissingFontLogsOneLineAndTextsAreStillMeasured) {
    Log::instance().clear();
    ui.set_font_file("/nonexistent/NoSuchFont.ttf");
    Text& text = make_text(kSentence, 20);
    EXPECT_FALSE(ui.font().has_metrics());
    float height = text.preferred_height_for(300);
    EXPECT_GT(height, 3 * text.line_height());
    EXPECT_FLOAT_EQ(ui.font().width("iiii", 20), ui.font().width("WWWW", 20));
    // Several measurements have run by now, so a single line shows that the failure is reported
    // once and not per measurement.
    ASSERT_EQ(Log::instance().lines().size(), 1u);
    EXPECT_EQ(Log::instance().lines()[0].text,
              "ui: cannot read the font /nonexistent/NoSuchFont.ttf; texts are measured with a "
              "fixed-advance estimate");
}

}  // namespace
}  // namespace ui_test
