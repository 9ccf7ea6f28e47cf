// Icons painted in code by registered painters: each a picture with a visible middle and clear
// corners, painted once, all in the one UI atlas. The engine has none of its own: these are the
// test's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/icons.h"

namespace {

using engine::icon_paint::circle;
using engine::icon_paint::Painter;
using engine::icon_paint::rgb;
using engine::icon_paint::rounded_box;
using engine::icon_paint::triangle;

// Runs before every IconTest and again in the order test. Repeating it is harmless because the
// first painter registered under a name is kept.
void register_test_icons() {
  // Shapes are given in a unit square. A radius of 0.4 about the middle stays 0.1 away from each
  // side, which leaves the corners clear.
  engine::register_icon("test_dot", [](Painter& p) {
    p.inked([](glm::vec2 q) { return circle(q, {0.5f, 0.5f}, 0.4f); }, rgb(0x40A0FF));
  });
  engine::register_icon("test_tile", [](Painter& p) {
    p.inked(
        [](glm::vec2 q) {
          return rounded_box(q, {0.5f, 0.5f}, {0.38f, 0.38f}, 0.1f, 20.0f);
        },
        Painter::vertical(rgb(0x208040), rgb(0x80FF90), 0.1f, 0.9f));
  });
  engine::register_icon("test_sign", [](Painter& p) {
    p.inked([](glm::vec2 q) { return triangle(q, {0.1f, 0.12f}, {0.9f, 0.12f}, {0.5f, 0.9f}); }, rgb(0xFFC020));
    p.text("!", {0.5f, 0.4f}, 0.45f, rgb(0x000000), false);
  });
}

const char* const kTestIcons[] = {"test_dot", "test_tile", "test_sign"};

class IconTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { register_test_icons(); }
};

TEST_P(IconTest, IsPaintedWithSeeThroughCorners) {
  const engine::TextureHandle t = engine::icon_texture(GetParam());
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->channels(), 4);
  // Icons live in a shared atlas: read this one's part of it.
  const engine::Texture& atlas = *t->base();
  const int w = t->width(), h = t->height();
  // The rectangle is stored as fractions of the atlas. Rounding matters because a product such as
  // 63.9999 would otherwise be cut to 63 and shift every sample by a pixel.
  const int x0 = static_cast<int>(std::lround(t->uv_rect().x * static_cast<float>(atlas.width())));
  const int y0 = static_cast<int>(std::lround(t->uv_rect().y * static_cast<float>(atlas.height())));
  const auto alpha = [&](int x, int y) {
    // Four bytes per pixel with alpha last. The row length is the atlas's width, not the icon's.
    return atlas.pixels()[static_cast<size_t>(((y0 + y) * atlas.width() + x0 + x) * 4 + 3)];
  };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(w - 1, h - 1), 0);
  int solid = 0;
  // The middle half in each direction holds a quarter of the icon's pixels, and a quarter of those
  // is w * h / 16. For a 64 by 64 icon that is more than 256 of 1024. The threshold of 200 leaves
  // out soft edges.
  for (int y = h / 4; y < 3 * h / 4; ++y) {
    for (int x = w / 4; x < 3 * w / 4; ++x) solid += alpha(x, y) > 200;
  }
  EXPECT_GT(solid, w * h / 16) << "a quarter of the middle is painted";
  EXPECT_EQ(engine::icon_texture(GetParam()), t) << "painted once";
  EXPECT_EQ(t->base(), engine::icon_texture("test_dot")->base()) << "one atlas for all";
}

INSTANTIATE_TEST_SUITE_P(TestIcons, IconTest, ::testing::ValuesIn(kTestIcons),
                         [](const auto& info) { return std::string(info.param); });

TEST(Icons, RegisteredInOrderAndAFirstPainterIsKept) {
  register_test_icons();
  const auto& names = engine::icon_names();
  const auto dot = std::find(names.begin(), names.end(), "test_dot");
  ASSERT_NE(dot, names.end());
  // Makes sure two more names follow before the iterator is moved past the first one.
  ASSERT_LT(std::distance(names.begin(), dot) + 2, static_cast<std::ptrdiff_t>(names.size()));
  EXPECT_EQ(*(dot + 1), "test_tile");
  EXPECT_EQ(*(dot + 2), "test_sign");
  // A second painter for a known name changes nothing, painted or not.
  bool called = false;
  engine::register_icon("test_dot", [&called](Painter&) { called = true; });
  EXPECT_EQ(std::count(names.begin(), names.end(), "test_dot"), 1);
  // Asking for the texture is what makes a painter run, so the check on the flag means something
  // only after this.
  ASSERT_NE(engine::icon_texture("test_dot"), nullptr);
  EXPECT_FALSE(called);
}

TEST(Icons, UnknownNameIsLoggedAndGivesNone) {
  engine::log::clear_recent();
  // An unknown name gives null, and the log names it so the mistake can be found.
  EXPECT_EQ(engine::icon_texture("umbrella"), nullptr);
  EXPECT_TRUE(engine::log::recent_contains("umbrella"));
}

}  // namespace
