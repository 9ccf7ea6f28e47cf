// The UI as drawn over the frame: colours, corners, order, clipping, and few draw calls.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/icons.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "tests/engine/render/gl_support.h"

namespace {

using engine::ui::Place;
using gl_support::Rgb;

class UiDrawTest : public gl_support::GlTest {
 protected:
  // The base SetUp has to come first, as the canvas is made in the engine it prepares.
  void SetUp() override {
    GlTest::SetUp();
    canvas = engine::ui::canvas("Canvas");
  }
  // Dropping the fraction picks the pixel that contains the point.
  static glm::ivec2 px(glm::vec2 p) { return {static_cast<int>(p.x), static_cast<int>(p.y)}; }
  Rgb at_point(const engine::Picture& p, glm::vec2 q) { return at(p, px(q).x, px(q).y); }
  engine::GameObject* canvas = nullptr;
};

TEST_F(UiDrawTest, PanelShowsItsColourAndItsRoundedCornersLetTheBackgroundThrough) {
  // Taken before the panel exists, so later pixels can be compared with the true background.
  const engine::Picture bare = draw();
  engine::GameObject* p =
      engine::ui::panel(canvas, "Panel", Place::at({0.5f, 0.5f}, {0, 0}, {400, 400}), {1, 0, 0, 1}, 80);
  const engine::Picture drawn = draw();
  const auto k = p->get<engine::UIRect>()->corners();
  const glm::vec2 centre = (k[0] + k[2]) * 0.5f;
  EXPECT_TRUE(reddish(at_point(drawn, centre)));
  // 1.5 pixels in from the corner is inside the rectangle but outside the arc of the rounded
  // corner.
  const Rgb corner = at_point(drawn, k[0] + glm::vec2(1.5f, 1.5f));
  const Rgb background = at_point(bare, k[0] + glm::vec2(1.5f, 1.5f));
  EXPECT_EQ(corner.r, background.r);
  EXPECT_EQ(corner.b, background.b);
  EXPECT_TRUE(reddish(at_point(drawn, glm::vec2(centre.x, k[0].y + 2)))) << "the straight edge is filled";

  p->get<engine::Image>()->color.w = 0.5f;
  const Rgb half = at_point(draw(), centre);
  // Half-transparent red averages with what is behind it: over a background red of 101 it gives
  // 178, while blue drops to half. The tolerance of 3 covers rounding.
  EXPECT_NEAR(half.r, (255 + background.r) / 2, 3);
  EXPECT_NEAR(half.b, background.b / 2, 3);
}

TEST_F(UiDrawTest, LaterSiblingsDrawOnTopAndHiddenOnesNotAtAll) {
  engine::ui::panel(canvas, "Under", Place::at({0.5f, 0.5f}, {0, 0}, {400, 400}), {1, 0, 0, 1});
  engine::GameObject* over =
      engine::ui::panel(canvas, "Over", Place::at({0.5f, 0.5f}, {0, 0}, {200, 200}), {0, 0, 1, 1});
  const glm::vec2 c(kWidth / 2.0f, kHeight / 2.0f);
  Rgb mid = at_point(draw(), c);
  EXPECT_GT(mid.b, 200);
  EXPECT_LT(mid.r, 50);
  // With the blue panel hidden, the same pixel must show the red one beneath it.
  over->set_active(false);
  mid = at_point(draw(), c);
  EXPECT_TRUE(reddish(mid));
}

TEST_F(UiDrawTest, TextDrawsItsLettersInsideItsBoxOnly) {
  engine::ui::panel(canvas, "Back", Place::fill(), {0, 0, 0, 1});
  engine::Text* t = engine::ui::label(canvas, "Score", Place::at({0.5f, 0.5f}, {0, 0}, {800, 200}), "88888", 150);
  const engine::Picture p = draw();
  const auto k = t->game_object()->get<engine::UIRect>()->corners();
  int inside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The full black panel hides the background, so a bright green channel can only come from
      // the letters.
      if (at(p, x, y).g < 128) continue;
      const bool in = x >= k[0].x && x <= k[2].x && y >= k[0].y && y <= k[2].y;
      (in ? inside : outside)++;
    }
  }
  // Without this lower bound, a label that drew nothing would pass the check for pixels outside.
  EXPECT_GT(inside, 500);
  EXPECT_EQ(outside, 0);
}

TEST_F(UiDrawTest, PressedButtonLooksDarker) {
  engine::Button* b =
      engine::ui::button(canvas, "Go", Place::at({0.5f, 0.5f}, {0, 0}, {400, 160}), "", {0.2f, 0.8f, 0.2f, 1});
  const glm::vec2 c = b->game_object()->get<engine::UIRect>()->centre();
  const Rgb idle = at_point(draw(), c);
  // The press is queued first and takes effect in the frame that the next draw() runs.
  fx->engine->input().push_pointer_down(c);
  const Rgb held = at_point(draw(), c);
  EXPECT_LT(held.g + 20, idle.g);
  // Disabled before the release, so the last picture shows the disabled look with no press held.
  // It too must be at least 20 levels darker than idle.
  b->interactable = false;
  fx->engine->input().push_pointer_up(c);
  const Rgb disabled = at_point(draw(), c);
  EXPECT_LT(disabled.g + 20, idle.g);
}

TEST_F(UiDrawTest, ScrollViewCutsAwayCardsOutsideIt) {
  // On a canvas 1080 units wide the view covers 270 to each side of the centre. The card spans 250
  // to 550, so only a strip of 20 shows.
  engine::ScrollView* sv =
      engine::ui::scroll_view(canvas, "Carousel", {{0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0}, {0, 400}, {0.5f, 0.5f}});
  engine::GameObject* card = engine::ui::panel(sv->content->game_object(), "Card",
                                               Place::at({0.5f, 0.5f}, {400, 0}, {300, 300}), {1, 0, 0, 1});
  const auto k = card->get<engine::UIRect>()->corners();
  const glm::vec2 inside_view((k[0].x + 2.0f), (k[0].y + k[2].y) * 0.5f);
  const glm::vec2 outside_view((k[2].x - 4.0f), (k[0].y + k[2].y) * 0.5f);
  const engine::Picture p = draw();
  EXPECT_TRUE(reddish(at_point(p, inside_view)));
  EXPECT_FALSE(reddish(at_point(p, outside_view)));
  sv->clip = false;
  // The same point turns red once clipping is off, which proves that the card lies there and was
  // being cut.
  EXPECT_TRUE(reddish(at_point(draw(), outside_view)));
}

TEST_F(UiDrawTest, PanelsTextsAndIconsShareOneDraw) {
  for (int i = 0; i < 20; ++i) {
    engine::GameObject* row =
        engine::ui::panel(canvas, "Row", Place::at({0.5f, 0.05f * static_cast<float>(i)}, {0, 0}, {900, 80}),
                          {0.1f, 0.1f, 0.3f, 0.8f}, 20);
    engine::ui::label(row, "Name", Place::fill(), "Row " + std::to_string(i), 40);
  }
  // Icons and texts taking turns, as on a HUD: they read from the same atlas.
  using engine::icon_paint::Painter;
  engine::register_icon("draw_test_ring", [](Painter& p) {
    p.inked(
        [](glm::vec2 q) {
          // Taking abs() of the distance to the circle and subtracting 0.08 leaves a ring from
          // radius 0.22 to 0.38.
          return std::abs(engine::icon_paint::circle(q, {0.5f, 0.5f}, 0.3f)) - 0.08f;
        },
        engine::icon_paint::rgb(0xFFD020));
  });
  engine::register_icon("draw_test_box", [](Painter& p) {
    p.inked(
        [](glm::vec2 q) {
          // The distance is used as it is here, so the box is filled.
          return engine::icon_paint::rounded_box(q, {0.5f, 0.5f}, {0.3f, 0.3f}, 0.05f);
        },
        engine::icon_paint::rgb(0x3050E0));
  });
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* badge =
        engine::ui::icon(canvas, "Badge", Place::at({0.2f * static_cast<float>(i), 0.9f}, {0, 0}, {100, 100}),
                         i % 2 ? "draw_test_ring" : "draw_test_box");
    // An icon without a texture would leave the shared atlas untested, so the test stops here.
    ASSERT_NE(badge->get<engine::Image>()->texture, nullptr);
    engine::ui::label(canvas, "Count", Place::at({0.2f * static_cast<float>(i) + 0.1f, 0.9f}, {0, 0}, {100, 100}), "12",
                      40);
  }
  draw();
  EXPECT_EQ(engine::renderer().stats().draw_calls, 1);
  // Each row has its panel and at least four drawn characters, "Row" and a digit, so 20 rows give
  // 100 quads. Two-digit rows, icons and counts take the total above that.
  EXPECT_GT(engine::renderer().stats().ui_quads, 20 * 5);

  // A clipping view needs its own draw, and what follows it another.
  engine::ScrollView* sv = engine::ui::scroll_view(canvas, "Strip", Place::at({0.5f, 0.3f}, {0, 0}, {800, 200}));
  // The view gets a card so that there is something to draw under its clip.
  engine::ui::panel(sv->content->game_object(), "Card", Place::at({0.5f, 0.5f}, {0, 0}, {100, 100}), {1, 1, 1, 1});
  engine::ui::panel(canvas, "After", Place::at({0.5f, 0.1f}, {0, 0}, {100, 100}), {1, 1, 1, 1});
  draw();
  // One draw for all that comes before the view, one for the clipped card and one for the panel
  // after it. The count is for the latest frame alone, not added to the earlier one.
  EXPECT_EQ(engine::renderer().stats().draw_calls, 3);
}

}  // namespace
