// Anchors and offsets in reference units become drawable pixels with y = 0 at the bottom.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_test_support.h"

namespace {

using engine::UIRect;
using engine::ui::Place;

// A screen size with the scale the layout should arrive at. The test uses that scale to work out
// the expected corners itself.
struct ScreenCase {
  const char* name;
  int w, h;
  float scale;  // pixels per reference unit
  bool fit = false;
};

class LayoutScreenTest : public ui_support::UiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(LayoutScreenTest, CornerWidgetKeepsItsMarginsScaledFromTheReference) {
  const ScreenCase& c = GetParam();
  fx->engine->set_screen_size(c.w, c.h);
  canvas->get<engine::Canvas>()->fit = c.fit;
  UIRect* r = engine::ui::widget(canvas, "Pause", {{1, 1}, {1, 1}, {-20, -20}, {200, 100}, {1, 1}})->get<UIRect>();
  UIRect* bar = engine::ui::widget(canvas, "Bar", Place::fill(10))->get<UIRect>();
  frame();
  const auto k = r->corners();
  const float w = static_cast<float>(c.w), h = static_cast<float>(c.h), s = c.scale;
  // Corner 2 is the top right and corner 0 the bottom left. At 540 by 960 with scale 0.5, the
  // 20-unit margin puts the top right at (530, 950), and 200 by 100 units of size put the bottom
  // left at (430, 900).
  EXPECT_NEAR(k[2].x, w - 20 * s, 1e-3);
  EXPECT_NEAR(k[2].y, h - 20 * s, 1e-3);
  EXPECT_NEAR(k[0].x, w - 220 * s, 1e-3);
  EXPECT_NEAR(k[0].y, h - 120 * s, 1e-3);
  EXPECT_NEAR(r->pixel_size().x, 200 * s, 1e-3);
  // The bar fills the canvas less 10 units on each side, so it checks stretching where the widget
  // above checks a fixed size.
  const auto f = bar->corners();
  EXPECT_NEAR(f[0].x, 10 * s, 1e-3);
  EXPECT_NEAR(f[0].y, 10 * s, 1e-3);
  EXPECT_NEAR(f[2].x, w - 10 * s, 1e-3);
  EXPECT_NEAR(f[2].y, h - 10 * s, 1e-3);
}

// The expected scales come from width / 1080 and height / 1920. The square screen's 0.75 is their
// geometric mean, the root of 1 * 0.5625. Fitting takes the smaller one: 1280 by 720 gives about
// 1.185 and 0.375, so 0.375.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutScreenTest,
                         ::testing::Values(ScreenCase{"half_reference", 540, 960, 0.5f},
                                           ScreenCase{"reference", 1080, 1920, 1.0f},
                                           // A square screen blends the two ratios (1 and 0.5625).
                                           ScreenCase{"square", 1080, 1080, 0.75f},
                                           // Fitted, the whole reference stays in view.
                                           ScreenCase{"fit_landscape", 1280, 720, 0.375f, true},
                                           ScreenCase{"fit_tall_phone", 1080, 2340, 1.0f, true},
                                           ScreenCase{"fit_reference", 1080, 1920, 1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class LayoutTest : public ui_support::UiTest {};

TEST_F(LayoutTest, SetPositionIsInDrawablePixelsAndSurvivesLayout) {
  engine::GameObject* group = engine::ui::widget(canvas, "Group", Place::at({0.5f, 0.5f}, {100, 50}, {400, 400}));
  // A parent that is both turned and shifted makes the conversion between pixels and local offsets
  // matter; under a plain parent a mistake there could go unseen.
  group->get<UIRect>()->rotation = 30;
  UIRect* r = engine::ui::widget(group, "Coin", Place::at({0, 0}, {0, 0}, {50, 50}))->get<UIRect>();
  r->set_position({100, 200});
  // Read before any frame has run, so the new position must count at once and not wait for a
  // layout.
  EXPECT_NEAR(r->position().x, 100, 1e-3);
  EXPECT_NEAR(r->position().y, 200, 1e-3);
  frame();
  EXPECT_NEAR(r->position().x, 100, 1e-3) << "layout keeps the position as an offset";
  EXPECT_NEAR(r->position().y, 200, 1e-3);

  // A move of the transform itself is kept too.
  r->transform().set_position({150, 250, 0});
  // Layout has to take the moved transform over into the offset, or this frame would put the
  // widget back at (100, 200).
  frame();
  EXPECT_NEAR(r->position().x, 150, 1e-3);
  EXPECT_NEAR(r->position().y, 250, 1e-3);
}

struct TurnCase {
  const char* name;
  float rotation;
  glm::vec2 move, expect;  // own-axis move and where it ends up, pixels
};

class LayoutTurnTest : public ui_support::UiTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(LayoutTurnTest, OwnAxisMovesFollowTheCounterClockwiseRotation) {
  const TurnCase& c = GetParam();
  UIRect* r = engine::ui::widget(canvas, "Arrow", Place::at({0, 0}, {0, 0}, {100, 40}))->get<UIRect>();
  r->rotation = c.rotation;
  r->set_position({200, 300});
  // The move is along the widget's own axes. Turned by 90 degrees, (10, 0) becomes (0, 10) on
  // screen, so (200, 300) ends at (200, 310).
  r->translate(c.move);
  EXPECT_NEAR(r->position().x, c.expect.x, 1e-3);
  EXPECT_NEAR(r->position().y, c.expect.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Turns, LayoutTurnTest,
                         ::testing::Values(TurnCase{"unturned", 0, {10, 0}, {210, 300}},
                                           TurnCase{"quarter_left_turns_right_into_up", 90, {10, 0}, {200, 310}},
                                           TurnCase{"quarter_right_turns_right_into_down", -90, {10, 0}, {200, 290}},
                                           TurnCase{"half_turn_flips_up", 180, {0, 10}, {200, 290}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, RotatedWidgetIsHitWhereItIsDrawn) {
  UIRect* r = engine::ui::widget(canvas, "Bar", Place::at({0.5f, 0.5f}, {0, 0}, {400, 40}))->get<UIRect>();
  r->rotation = 90;
  frame();
  const glm::vec2 c = r->centre();
  EXPECT_TRUE(r->contains(c + glm::vec2(0, 90)));   // 400 units long, now upright: 200 px each way
  EXPECT_FALSE(r->contains(c + glm::vec2(90, 0)));  // 40 units thick: 10 px each way
  const auto k = r->corners();
  // Corners 0 and 1 span the bottom edge, which is 200 pixels long. After the quarter turn it
  // stands upright, so a rise of more than 100 is met with room to spare.
  EXPECT_GT(k[1].y, k[0].y + 100) << "its local right now points up";
}

TEST_F(LayoutTest, ScreenResizeMovesAnchoredWidgets) {
  // The anchor and the widget's own pivot are both the top right with no offset, so its position
  // is exactly the corner of the screen.
  UIRect* r = engine::ui::widget(canvas, "TopRight", {{1, 1}, {1, 1}, {0, 0}, {100, 100}, {1, 1}})->get<UIRect>();
  frame();
  EXPECT_NEAR(r->position().x, 540, 1e-3);
  // Nothing on the widget is touched: the next frame alone must carry it from the old corner to
  // the new one.
  fx->engine->set_screen_size(720, 1280);
  frame();
  EXPECT_NEAR(r->position().x, 720, 1e-3);
  EXPECT_NEAR(r->position().y, 1280, 1e-3);
}

}  // namespace
