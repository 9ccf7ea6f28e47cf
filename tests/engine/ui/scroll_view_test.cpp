// The shop's carousel: drag, glide, and the nearest card snapping onto the centre marker.
#include <gtest/gtest.h>

#include "engine/ui/scroll_view.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using engine::UIRect;
using engine::ui::Place;

class ScrollViewTest : public ui_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    view = engine::ui::scroll_view(canvas, "Carousel", {{0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 600}, {0.5f, 0.5f}});
    // Five cards 300 wide, 400 apart, the first on the marker.
    for (int i = 0; i < 5; ++i) {
      engine::Button* b = counted_button("Card" + std::to_string(i),
                                         Place::at({0.5f, 0.5f}, {static_cast<float>(i) * 400.0f, 0}, {300, 500}),
                                         clicks[i], view->content->game_object());
      cards.push_back(b);
    }
    view->on_value_changed.push_back([this](float) { ++changes; });
    view->on_snapped.push_back([this](int i) { snapped.push_back(i); });
    frame();
    marker = centre_of(view);
  }
  float card_x(int i) { return centre_of(cards[static_cast<size_t>(i)]).x; }
  // A drag of `dx` pixels from the marker over a few frames, held still for `hold` frames
  // (the finger's speed fades), then the release.
  void drag(float dx, int steps = 4, int hold = 0) {
    glm::vec2 p = marker + glm::vec2(0, 135);  // above the cards, still on the view
    down(p);
    frame();
    for (int k = 0; k < steps; ++k) {
      p.x += dx / static_cast<float>(steps);
      move(p);
      frame();
    }
    fx->frames(hold);
    up(p);
    frame();
  }

  engine::ScrollView* view = nullptr;
  std::vector<engine::Button*> cards;
  int clicks[5] = {};
  int changes = 0;
  std::vector<int> snapped;
  glm::vec2 marker{0.0f};
};

TEST_F(ScrollViewTest, DragAndHoldSnapsTheNearestCardOntoTheMarker) {
  drag(-140, 10, 30);  // 280 reference units: card 1 (400 away) is now the nearest
  fx->frames(90);
  EXPECT_NEAR(card_x(1), marker.x, 0.5f);
  EXPECT_EQ(view->nearest_card(), 1);
  EXPECT_EQ(snapped, std::vector<int>{1});
  EXPECT_GT(changes, 0);
  EXPECT_FALSE(view->moving());
  EXPECT_NEAR(view->value(), 0.25f, 1e-3f);
}

TEST_F(ScrollViewTest, FlickGlidesOnAndStopsAtTheLastCard) {
  drag(-600, 3);
  fx->frames(240);
  EXPECT_NEAR(card_x(4), marker.x, 0.5f) << "the glide is held at the end of the row";
  EXPECT_EQ(snapped.back(), 4);
  EXPECT_NEAR(view->value(), 1.0f, 1e-3f);
}

TEST_F(ScrollViewTest, DragBackPastTheStartIsHeldAtTheFirstCard) {
  drag(300, 10, 30);
  fx->frames(60);
  EXPECT_NEAR(card_x(0), marker.x, 0.5f);
  EXPECT_NEAR(view->value(), 0.0f, 1e-3f);
}

TEST_F(ScrollViewTest, TapOnACardClicksItButADragOnItScrolls) {
  const glm::vec2 on = centre_of(cards[0]);
  down(on);
  up(on);
  frame();
  EXPECT_EQ(clicks[0], 1);
  EXPECT_FALSE(input().pointer_went_down());

  down(on);
  frame();
  for (int k = 1; k <= 10; ++k) {
    move(on - glm::vec2(15.0f * static_cast<float>(k), 0));
    frame();
  }
  fx->frames(30);
  up(on - glm::vec2(150, 0));
  frame();
  fx->frames(90);
  EXPECT_EQ(clicks[0], 1) << "the drag took the press from the card";
  EXPECT_EQ(clicks[1], 0);
  EXPECT_EQ(view->nearest_card(), 1);
}

TEST_F(ScrollViewTest, CardsOutsideTheViewCannotBePressed) {
  UIRect* r = view->game_object()->get<UIRect>();
  r->anchor_min.x = 0.25f;  // half as wide, still centred: card 1 lies past its right edge
  r->anchor_max.x = 0.75f;
  frame();
  const glm::vec2 hidden = centre_of(cards[1]);
  ASSERT_FALSE(view->game_object()->get<UIRect>()->contains(hidden));
  down(hidden);
  up(hidden);
  frame();
  EXPECT_EQ(clicks[1], 0);
  EXPECT_TRUE(input().pointer_went_down());
}

TEST_F(ScrollViewTest, SnapToAndValueMoveTheContentFromCode) {
  view->snap_to(3, true);
  EXPECT_NEAR(card_x(3), marker.x, 0.5f);
  EXPECT_EQ(snapped, std::vector<int>{3});
  view->set_value(0.5f);
  EXPECT_NEAR(card_x(2), marker.x, 0.5f);
  view->snap_to(99);
  fx->frames(90);
  EXPECT_NEAR(card_x(4), marker.x, 0.5f) << "an index past the end means the last card";
}

}  // namespace
