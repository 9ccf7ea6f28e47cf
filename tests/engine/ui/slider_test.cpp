// The slider keeps its value in range whichever way it is set.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using engine::ui::Place;

// The name becomes the suffix of the generated test's name, so it must be unique and hold only
// letters, digits and underscores.
struct ClampCase {
  const char* name;
  float min, max;
  bool whole;
  float set, expect;
};

class SliderClampTest : public ui_support::UiTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SliderClampTest, ValueStaysInItsRange) {
  const ClampCase& c = GetParam();
  engine::Slider* s =
      engine::ui::slider(canvas, "S", Place::at({0.5f, 0.5f}, {0, 0}, {800, 80}), c.min, c.max, c.min, {1, 1, 0, 1});
  // Set before the value, because the rounding cases expect this one set_value() call to give a
  // whole number.
  s->whole_numbers = c.whole;
  s->set_value(c.set);
  EXPECT_FLOAT_EQ(s->value(), c.expect);
  // These bounds hold for a reversed range too, and a NaN would fail both, since any comparison
  // with it is false.
  EXPECT_GE(s->normalized(), 0.0f);
  EXPECT_LE(s->normalized(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Values, SliderClampTest,
                         ::testing::Values(ClampCase{"below", 0, 10, false, -5, 0},
                                           ClampCase{"above", 0, 10, false, 500, 10},
                                           ClampCase{"inside", 0, 10, false, 2.5f, 2.5f},
                                           ClampCase{"not_a_number", 2, 10, false, std::nanf(""), 2},
                                           ClampCase{"reversed_range", 10, 0, false, 20, 10},
                                           ClampCase{"whole_numbers_round", 0, 10, true, 2.6f, 3},
                                           ClampCase{"whole_numbers_stay_inside", 0.5f, 9.5f, true, 9.6f, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

class SliderTest : public ui_support::UiTest {};

// The slider starts at 0.5, so setting 0.5 is silent. 2.0 is held to 1.0 and heard, and the quiet
// 0.2 is not. Narrowing the range then lifts 0.2 to 0.5, which is heard.
TEST_F(SliderTest, ListenersHearRealChangesOnly) {
  engine::Slider* s =
      engine::ui::slider(canvas, "S", Place::at({0.5f, 0.5f}, {0, 0}, {800, 80}), 0, 1, 0.5f, {1, 1, 0, 1});
  std::vector<float> heard;
  s->on_value_changed.push_back([&heard](float v) { heard.push_back(v); });
  s->set_value(0.5f);
  s->set_value(2.0f);
  s->set_value(3.0f);  // still the maximum: no change
  s->set_value_without_notify(0.2f);
  s->set_range(0.5f, 0.8f);  // 0.2 is outside the new range
  EXPECT_EQ(heard, (std::vector<float>{1.0f, 0.5f}));
}

TEST_F(SliderTest, DraggingSetsTheValueFromThePointerAndHidesThePressFromTheGame) {
  engine::Slider* s =
      engine::ui::slider(canvas, "S", Place::at({0.5f, 0.5f}, {0, 0}, {800, 80}), 0, 100, 50, {1, 1, 0, 1});
  const auto k = s->game_object()->get<engine::UIRect>()->corners();
  const float y = (k[0].y + k[2].y) * 0.5f;
  // A quarter of the way along a 0 to 100 slider gives 25.
  down({k[0].x + (k[1].x - k[0].x) * 0.25f, y});
  frame();
  EXPECT_NEAR(s->value(), 25, 0.5);
  EXPECT_FALSE(input().pointer_went_down());
  // The pointer has left the slider, but the drag goes on until the release.
  move({k[1].x + 200, y});  // past the end
  frame();
  EXPECT_FLOAT_EQ(s->value(), 100);
  EXPECT_FLOAT_EQ(s->fill->anchor_max.x, 1.0f);
  up({k[1].x + 200, y});
  frame();
  s->interactable = false;
  // Near the left end, where an enabled slider would drop to about 0.
  down({k[0].x + 1, y});
  frame();
  EXPECT_FLOAT_EQ(s->value(), 100) << "a disabled slider stays put";
  EXPECT_TRUE(input().pointer_went_down());
}

}  // namespace
