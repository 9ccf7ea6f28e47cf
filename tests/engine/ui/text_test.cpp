// Text layout with the game's font: lines, alignment, shrinking, and the bytes it reads.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using engine::Text;
using engine::ui::Place;

class TextTest : public ui_support::UiTest {
 protected:
  // Size and font are in the canvas's reference units, the same units the layout is measured in
  // below.
  Text* text(const std::string& s, glm::vec2 size, float font = 48) {
    return engine::ui::label(canvas, "T", Place::at({0.5f, 0.5f}, {0, 0}, size), s, font);
  }
};

TEST_F(TextTest, TheGamesFontLoads) { ASSERT_NE(engine::Font::regular(), nullptr); }

TEST_F(TextTest, WrapsAtSpacesInsideItsWidth) {
  Text* t = text("run jump roll slide", {300, 400});
  frame();
  const engine::TextLayout& l = t->layout();
  EXPECT_GT(l.lines, 1);
  EXPECT_LE(l.size.x, 300.0f);
  // 3 + 4 + 4 + 5 letters make 16 quads; the three spaces add none.
  EXPECT_EQ(l.quads.size(), 16u) << "every letter drawn, no space";
  t->wrap = false;
  // No frame runs after the field changes, so layout() itself has to notice them.
  EXPECT_EQ(t->layout().lines, 1);
  EXPECT_GT(t->layout().size.x, 300.0f);
  t->text = "one\ntwo";
  // Wrapping is still off here: a newline breaks the line regardless.
  EXPECT_EQ(t->layout().lines, 2);
}

TEST_F(TextTest, AWordWiderThanTheBoxIsCutRatherThanLost) {
  Text* t = text("Supercalifragilistic", {200, 400});
  frame();
  EXPECT_GT(t->layout().lines, 1);
  // All 20 letters survive the cuts, though the word has no space to break at.
  EXPECT_EQ(t->layout().quads.size(), 20u);
  EXPECT_LE(t->layout().size.x, 200.0f);
}

TEST_F(TextTest, AlignmentMovesTheLineAcrossTheFreeRoom) {
  Text* t = text("Hi", {600, 100});
  // Gives the left edge of the first letter and the width the line leaves free. Layout x runs from
  // the box's centre, so a 600 wide box starts at -300.
  const auto start = [&](Text::Align a) {
    t->align = a;
    const engine::TextLayout& l = t->layout();
    EXPECT_EQ(l.quads.size(), 2u);
    return std::pair{l.quads[0].min.x, 600.0f - l.size.x};
  };
  const auto [left, room] = start(Text::Align::left);
  EXPECT_GT(room, 400.0f);
  EXPECT_NEAR(left, -300.0f, 8.0f) << "against the box's left edge";
  EXPECT_NEAR(start(Text::Align::center).first - left, room * 0.5f, 1e-3f);
  EXPECT_NEAR(start(Text::Align::right).first - left, room, 1e-3f);
}

TEST_F(TextTest, ShrinkToFitMakesALongTextFitItsBox) {
  Text* t = text("A rather long message that wraps over several lines", {400, 120}, 60);
  t->shrink_to_fit = true;
  frame();
  const engine::TextLayout& l = t->layout();
  EXPECT_LT(l.font_size, 60.0f);
  EXPECT_GE(l.font_size, t->min_size);
  EXPECT_LE(l.size.y, 120.0f + 0.01f);
  // The same text at its full 60 overflows the 120 high box, which shows that the shrinking above
  // was needed.
  t->shrink_to_fit = false;
  EXPECT_FLOAT_EQ(t->layout().font_size, 60.0f);
  EXPECT_GT(t->layout().size.y, 120.0f);
}

// The log is cleared before each load, so each check sees that load's messages only. The first
// failure must be reported and the second stay silent, so no earlier test in the same process may
// try this path.
TEST_F(TextTest, MissingFontIsReportedOnceAndLeavesTheTextEmpty) {
  engine::log::clear_recent();
  EXPECT_EQ(engine::Font::load("/nonexistent/font.ttf"), nullptr);
  EXPECT_TRUE(engine::log::recent_contains("/nonexistent/font.ttf"));
  engine::log::clear_recent();
  EXPECT_EQ(engine::Font::load("/nonexistent/font.ttf"), nullptr);
  EXPECT_FALSE(engine::log::recent_contains("/nonexistent/font.ttf"));
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::vector<uint32_t> codes;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, DecodesOrMarksTheBadBytes) {
  std::vector<uint32_t> out;
  engine::decode_utf8(GetParam().bytes, out);
  EXPECT_EQ(out, GetParam().codes);
}

// In two_bytes, 0xC3 gives the high bits 0xC0 and 0xA9 the low bits 0x29, together 0xE9. Each byte
// of a cut sequence gets its own 0xFFFD, and a byte that merely fails to continue one, such as
// '(', is still read as itself. In new cases, a letter from a to f straight after a \x escape
// would be taken into the escape.
INSTANTIATE_TEST_SUITE_P(Bytes, Utf8Test,
                         ::testing::Values(Utf8Case{"ascii", "ab", {'a', 'b'}},
                                           Utf8Case{"two_bytes", "\xC3\xA9", {0xE9}},
                                           Utf8Case{"three_bytes", "\xE2\x82\xAC", {0x20AC}},
                                           Utf8Case{"four_bytes", "\xF0\x9F\x98\x80", {0x1F600}},
                                           Utf8Case{"cut_short", "a\xE2\x82", {'a', 0xFFFD, 0xFFFD}},
                                           Utf8Case{"bad_continuation", "\xC3(", {0xFFFD, '('}},
                                           Utf8Case{"stray_continuation", "\x80z", {0xFFFD, 'z'}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
