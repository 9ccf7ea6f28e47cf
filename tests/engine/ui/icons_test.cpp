// The icons painted in code: each a picture with a visible middle and clear corners.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/icons.h"

namespace {

class IconTest : public ::testing::TestWithParam<std::string> {};

TEST_P(IconTest, IsPaintedWithSeeThroughCorners) {
  const engine::TextureHandle t = engine::icon_texture(GetParam());
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->channels(), 4);
  // Icons live in a shared atlas: read this one's part of it.
  const engine::Texture& atlas = *t->base();
  const int w = t->width(), h = t->height();
  const int x0 = static_cast<int>(std::lround(t->uv_rect().x * static_cast<float>(atlas.width())));
  const int y0 = static_cast<int>(std::lround(t->uv_rect().y * static_cast<float>(atlas.height())));
  const auto alpha = [&](int x, int y) {
    return atlas.pixels()[static_cast<size_t>(((y0 + y) * atlas.width() + x0 + x) * 4 + 3)];
  };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(w - 1, h - 1), 0);
  int solid = 0;
  for (int y = h / 4; y < 3 * h / 4; ++y) {
    for (int x = w / 4; x < 3 * w / 4; ++x) solid += alpha(x, y) > 200;
  }
  EXPECT_GT(solid, w * h / 16) << "a quarter of the middle is painted";
  EXPECT_EQ(engine::icon_texture(GetParam()), t) << "painted once";
  EXPECT_EQ(t->base(), engine::icon_texture("coin")->base()) << "one atlas for all";
}

INSTANTIATE_TEST_SUITE_P(All, IconTest, ::testing::ValuesIn(engine::icon_names()),
                         [](const auto& info) { return info.param; });

TEST(Icons, EveryPowerUpHasOne) {
  for (const char* n : {"coin", "key", "hoverboard", "jetpack", "long_flight", "sneakers", "magnet", "double_coins",
                        "gun", "mystery_box"}) {
    EXPECT_NE(std::find(engine::icon_names().begin(), engine::icon_names().end(), n), engine::icon_names().end()) << n;
  }
}

TEST(Icons, UnknownNameIsLoggedAndGivesNone) {
  engine::log::clear_recent();
  EXPECT_EQ(engine::icon_texture("umbrella"), nullptr);
  EXPECT_TRUE(engine::log::recent_contains("umbrella"));
}

}  // namespace
