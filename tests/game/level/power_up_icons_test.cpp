// Every power-up's icon tells itself apart without colour: in greyscale, and as a bare
// silhouette, each pair differs over a good share of the pixels either draws. With
// QUILLO_ICONS_PICTURES naming a folder the greyscale row is written there as a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/icons.h"
#include "game/level/icons.h"

namespace {

// The pickups of the track, each with its own icon on the timer bars, in the shop and the box.
const char* const kPowerUps[] = {"coin",     "key",    "hoverboard",   "jetpack", "long_flight",
                                 "sneakers", "magnet", "double_coins", "gun",     "mystery_box"};

struct Grey {
  int size = 0;
  std::vector<float> alpha, luma;  // luma over mid grey, as a colour-blind eye or a grey screen sees it
};

Grey grey_of(const char* name) {
  Grey g;
  const engine::TextureHandle t = engine::icon_texture(name);
  if (!t) return g;
  const engine::Texture& atlas = *t->base();
  g.size = t->width();
  const int x0 = static_cast<int>(std::lround(t->uv_rect().x * static_cast<float>(atlas.width())));
  const int y0 = static_cast<int>(std::lround(t->uv_rect().y * static_cast<float>(atlas.height())));
  for (int y = 0; y < t->height(); ++y) {
    for (int x = 0; x < t->width(); ++x) {
      const uint8_t* p = &atlas.pixels()[static_cast<size_t>(((y0 + y) * atlas.width() + x0 + x) * 4)];
      const float a = p[3] / 255.0f;
      const float l = (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.0f;
      g.alpha.push_back(a);
      g.luma.push_back(l * a + 0.5f * (1.0f - a));
    }
  }
  return g;
}

// Each pixel as one of three: nothing drawn, dark, light. The threshold is the icon's own
// middle grey, so a darker or lighter tint of the same picture reads the same.
std::vector<int> classes_of(const Grey& g) {
  double sum = 0;
  int n = 0;
  for (size_t i = 0; i < g.alpha.size(); ++i) {
    if (g.alpha[i] > 0.5f) {
      sum += g.luma[i];
      ++n;
    }
  }
  const float mid = n ? static_cast<float>(sum / n) : 0.5f;
  std::vector<int> c(g.alpha.size());
  for (size_t i = 0; i < c.size(); ++i) c[i] = g.alpha[i] <= 0.5f ? 0 : g.luma[i] < mid ? 1 : 2;
  return c;
}

// The share of the pixels drawn by either icon where the two differ.
float difference(const std::vector<int>& a, const std::vector<int>& b, bool silhouette_only) {
  int either = 0, differ = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == 0 && b[i] == 0) continue;
    ++either;
    const bool d = silhouette_only ? (a[i] == 0) != (b[i] == 0) : a[i] != b[i];
    differ += d;
  }
  return either ? static_cast<float>(differ) / static_cast<float>(either) : 0.0f;
}

struct PowerUpIcons : ::testing::Test {
  void SetUp() override { game::level::register_icons(); }
};

TEST_F(PowerUpIcons, EachPairDiffersInGreyscaleAndInOutline) {
  std::vector<Grey> greys;
  std::vector<std::vector<int>> classes;
  for (const char* name : kPowerUps) {
    greys.push_back(grey_of(name));
    ASSERT_GT(greys.back().size, 0) << name;
    classes.push_back(classes_of(greys.back()));
  }
  constexpr float kGreyMargin = 0.30f, kOutlineMargin = 0.15f;
  float closest = 1.0f;
  std::string closest_pair;
  for (size_t i = 0; i < classes.size(); ++i) {
    for (size_t j = i + 1; j < classes.size(); ++j) {
      const std::string pair = std::string(kPowerUps[i]) + " / " + kPowerUps[j];
      const float grey = difference(classes[i], classes[j], false);
      const float outline = difference(classes[i], classes[j], true);
      EXPECT_GE(grey, kGreyMargin) << pair;
      EXPECT_GE(outline, kOutlineMargin) << pair << ": the silhouettes alone";
      if (grey < closest) {
        closest = grey;
        closest_pair = pair;
      }
    }
  }
  std::cout << "closest in greyscale: " << closest_pair << " (" << closest << ")\n";

  if (const char* dir = std::getenv("QUILLO_ICONS_PICTURES")) {
    const int s = greys[0].size, n = static_cast<int>(greys.size());
    engine::Picture row;
    row.width = s * n;
    row.height = s;
    row.rgba.assign(static_cast<size_t>(row.width * row.height * 4), 255);
    for (int k = 0; k < n; ++k) {
      for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
          // Both count rows from the top.
          const auto v = static_cast<uint8_t>(std::lround(greys[k].luma[y * s + x] * 255.0f));
          uint8_t* p = &row.rgba[static_cast<size_t>((y * row.width + k * s + x) * 4)];
          p[0] = p[1] = p[2] = v;
        }
      }
    }
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(engine::write_png((std::filesystem::path(dir) / "powerup_icons_grey.png").string(), row));
  }
}

// The check sees a copy for what it is: an icon against itself, or against the same picture in
// other colours, differs by nothing.
TEST_F(PowerUpIcons, TheSameShapeInAnotherColourCountsAsTheSame) {
  engine::register_icon("test_magnet_blue", [](engine::icon_paint::Painter& p) {
    using namespace engine::icon_paint;
    p.inked([](glm::vec2 q) { return circle(q, {0.5f, 0.5f}, 0.3f); }, rgb(0x2040FF));
  });
  engine::register_icon("test_magnet_red", [](engine::icon_paint::Painter& p) {
    using namespace engine::icon_paint;
    p.inked([](glm::vec2 q) { return circle(q, {0.5f, 0.5f}, 0.3f); }, rgb(0xFF2020));
  });
  const auto a = classes_of(grey_of("test_magnet_blue")), b = classes_of(grey_of("test_magnet_red"));
  EXPECT_LT(difference(a, b, false), 0.02f);
  EXPECT_LT(difference(a, b, true), 0.02f);
  const auto m = classes_of(grey_of("magnet"));
  EXPECT_EQ(difference(m, m, false), 0.0f);
}

}  // namespace
