// Presses, clicks and who gets them: the UI's buttons against the game's swipe readers.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using engine::ui::Place;

// Fixture with one button in the middle of the canvas whose clicks are counted in a member. The
// off point lies 300 pixels above its centre, well clear of a button 200 units high, so tests can
// press beside it or slide between the two points.
class ButtonTest : public ui_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    play = counted_button("Play", Place::at({0.5f, 0.5f}, {0, 0}, {400, 200}), clicks);
    on = centre_of(play);
    off = on + glm::vec2(0, 300);
  }
  engine::Button* play = nullptr;
  int clicks = 0;
  glm::vec2 on{0.0f}, off{0.0f};
};

TEST_F(ButtonTest, TapGivesOneClickAndNoSwipe) {
  // Press and release both arrive before a single frame, so a quick tap must not be lost or reach
  // the game.
  down(on);
  up(on);
  frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(input().pointer_went_down());
  EXPECT_FALSE(input().pointer_released());

  // The same over two frames: the click waits for the release, the game sees neither.
  down(on);
  frame();
  // Still the one click from the tap above: the button is held but has not fired again.
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(input().pointer_went_down());
  EXPECT_TRUE(play->pressed());
  up(on);
  frame();
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(input().pointer_released());
  EXPECT_FALSE(play->pressed());
}

TEST_F(ButtonTest, PressBesideTheButtonIsTheGames) {
  // The press belongs to whoever was under it when it began. Here that is the game, so letting go
  // over the button later does not make it a click.
  down(off);
  frame();
  EXPECT_TRUE(input().pointer_went_down());
  up(on);
  frame();
  EXPECT_EQ(clicks, 0) << "a press that began elsewhere does not click on release";
}

// One finger's journey as a list of step codes, with the clicks expected at its end.
struct PathCase {
  const char* name;
  std::vector<int> path;  // 0 down on, 1 down off, 2 move on, 3 move off, 4 up on, 5 up off
  int clicks;
};

class ButtonPathTest : public ButtonTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ButtonPathTest, ClickFiresOnReleaseOverThePressedButton) {
  for (int step : GetParam().path) {
    switch (step) {
      case 0:
        down(on);
        break;
      case 1:
        down(off);
        break;
      case 2:
        move(on);
        break;
      case 3:
        move(off);
        break;
      case 4:
        up(on);
        break;
      case 5:
        up(off);
        break;
    }
    // Without a frame per step, the moves would merge and the button would not be seen losing and
    // regaining the finger.
    frame();  // one frame per event
  }
  // For example, 0, 3, 2, 4 presses on, slides off, comes back and releases on, giving one click.
  // The steps 1, 2, 4 end over the button too but began outside, giving none.
  EXPECT_EQ(clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(Paths, ButtonPathTest,
                         ::testing::Values(PathCase{"press_release_on", {0, 4}, 1},
                                           PathCase{"slide_off_and_release", {0, 3, 5}, 0},
                                           PathCase{"slide_off_and_back", {0, 3, 2, 4}, 1},
                                           PathCase{"slide_on_from_outside", {1, 2, 4}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, PressedLookHoldsOnlyWhileTheFingerIsOver) {
  down(on);
  frame();
  EXPECT_LT(play->tint().x, 1.0f);
  EXPECT_LT(play->draw_scale(), 1.0f);
  move(off);
  frame();
  // The finger is still down here. Exact equality shows that the look returns to normal within the
  // one frame, not gradually.
  EXPECT_EQ(play->tint(), glm::vec4(1.0f));
  EXPECT_EQ(play->draw_scale(), 1.0f);
}

TEST_F(ButtonTest, OnlyTheTopmostButtonTakesThePress) {
  int over_clicks = 0, dialog_clicks = 0;
  counted_button("Over", Place::at({0.5f, 0.5f}, {0, 0}, {200, 100}), over_clicks);  // a later sibling draws on top
  // The point lies on both buttons, as they share a centre, so drawing order alone decides who
  // gets the press.
  down(on);
  up(on);
  frame();
  EXPECT_EQ(over_clicks, 1);
  EXPECT_EQ(clicks, 0);

  // A canvas of higher sort order is above everything of this one.
  engine::GameObject* top = engine::ui::canvas("Dialog", 5);
  counted_button("Ok", Place::at({0.5f, 0.5f}, {0, 0}, {100, 100}), dialog_clicks, top);
  down(on);
  up(on);
  frame();
  EXPECT_EQ(dialog_clicks, 1);
  // The dialog's button took the tap alone, so the count from the first half is unchanged.
  EXPECT_EQ(over_clicks, 1);
}

TEST_F(ButtonTest, BlockingPanelShieldsTheButtonsBelowAndKeepsThePressFromTheGame) {
  engine::GameObject* shade = engine::ui::panel(canvas, "Shade", Place::fill(), {0, 0, 0, 0.5f});
  // The panel has nothing to click, yet with this flag it takes the press, so neither the button
  // beneath nor the game gets it.
  shade->get<engine::Image>()->blocks_pointer = true;
  down(on);
  up(on);
  frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(input().pointer_went_down());
  // An inactive panel stops shielding, and the same tap now reaches the button.
  shade->set_active(false);
  down(on);
  up(on);
  frame();
  EXPECT_EQ(clicks, 1);
}

struct UnusableCase {
  const char* name;
  bool hide;  // otherwise: not interactable
};

// Runs the same checks for both ways a button can be out of use.
class UnusableButtonTest : public ButtonTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableButtonTest, HiddenOrDisabledButtonNeitherClicksNorTakesThePress) {
  if (GetParam().hide) {
    play->game_object()->set_active(false);
  } else {
    play->interactable = false;
  }
  down(on);
  up(on);
  frame();
  EXPECT_EQ(clicks, 0);
  // Unlike a blocking panel, an unusable button lets the press through. The direct calls below are
  // refused as well, so code cannot click what a finger cannot.
  EXPECT_TRUE(input().pointer_went_down()) << "the press goes to the game";
  EXPECT_FALSE(play->click());
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(engine::click_button("Play"));
}

INSTANTIATE_TEST_SUITE_P(Ways, UnusableButtonTest,
                         ::testing::Values(UnusableCase{"hidden", true}, UnusableCase{"not_interactable", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, ButtonsAreFoundAndClickedByName) {
  EXPECT_EQ(engine::find_button("Play"), play);
  // Clicking by name runs the listeners at once, with no frame needed.
  EXPECT_TRUE(engine::click_button("Play"));
  EXPECT_EQ(clicks, 1);
  engine::log::clear_recent();
  EXPECT_FALSE(engine::click_button("Nowhere"));
  EXPECT_TRUE(engine::log::recent_contains("Nowhere"));
}

TEST_F(ButtonTest, ListenerMayHideTheButtonAndTheOthersStillRun) {
  int after = 0;
  // The counting listener is already registered, so this one hides the button in the middle of the
  // run. The listener added after it must still be called.
  play->add_listener([this] { play->game_object()->set_active(false); });
  play->add_listener([&after] { ++after; });
  down(on);
  up(on);
  frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(after, 1);
  down(on);
  up(on);
  frame();
  EXPECT_EQ(clicks, 1);
  // The second tap meets a hidden button, so it goes to the game and the count stays at 1.
  EXPECT_TRUE(input().pointer_went_down());
}

TEST_F(ButtonTest, ButtonHiddenWhileHeldLetsGoOfThePress) {
  down(on);
  frame();
  // Hiding a held button ends the press at the next frame. Showing it again does not bring the
  // press back, so the release that follows is no click.
  play->game_object()->set_active(false);
  frame();
  EXPECT_FALSE(play->pressed());
  play->game_object()->set_active(true);
  up(on);
  frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(engine::UISystem::find()->pressed(), nullptr);
}

// Scripts press a button by the operation it is bound to, as a finger on it would.
TEST_F(ButtonTest, PressedByItsOperationThroughThePointer) {
  play->operation = "play";
  int hidden_clicks = 0;
  // This second button shares the operation but is hidden, so the search has to go past it to the
  // visible one.
  engine::Button* hidden = counted_button("Hidden", Place::at({0.5f, 0}, {0, 200}, {300, 150}), hidden_clicks);
  hidden->operation = "play";
  hidden->game_object()->set_active(false);
  frame();
  EXPECT_EQ(engine::find_operation_button("play"), play) << "a hidden button of the same operation is passed over";
  // True means that a tap was queued at the button; the click itself needs the next frame.
  ASSERT_TRUE(engine::press_operation("play"));
  EXPECT_EQ(clicks, 0) << "a tap, seen by the next frame";
  frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(input().pointer_went_down()) << "the UI's tap, not the game's";
  EXPECT_FALSE(engine::press_operation("nothing bound to this"));

  // Under a dialog that takes the pointer a person could not press it, and neither can a script.
  engine::GameObject* cover = engine::ui::panel(canvas, "Cover", Place::fill(), {0, 0, 0, 0.5f});
  cover->get<engine::Image>()->blocks_pointer = true;
  frame();
  EXPECT_EQ(engine::find_operation_button("play"), nullptr);
  EXPECT_FALSE(engine::press_operation("play"));
  frame();
  EXPECT_EQ(clicks, 1);
  // The cover is taken away in the same step, which leaves this flag as the reason for the
  // refusal.
  play->interactable = false;
  cover->set_active(false);
  frame();
  EXPECT_FALSE(engine::press_operation("play")) << "nor a button that takes no presses";
}

}  // namespace
