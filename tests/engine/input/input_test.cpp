// Pointer and keys as game code reads them, including presses that belong to the UI.
#include <gtest/gtest.h>

#include "engine/input/input.h"

using namespace engine;

// Pushed events wait until begin_frame() takes them in, so each check follows one. Going down and
// being released last for one frame, while held stays true through the move between them.
TEST(InputTest, PointerStatesAcrossFrames) {
  Input in;
  in.push_pointer_down({100, 200});
  in.begin_frame();
  EXPECT_TRUE(in.pointer_went_down());
  EXPECT_TRUE(in.pointer_held());
  EXPECT_EQ(in.pointer_position(), glm::vec2(100, 200));
  in.push_pointer_move({150, 200});
  in.begin_frame();
  EXPECT_FALSE(in.pointer_went_down());
  EXPECT_TRUE(in.pointer_held());
  EXPECT_EQ(in.pointer_position().x, 150);
  in.push_pointer_up();
  in.begin_frame();
  EXPECT_TRUE(in.pointer_released());
  EXPECT_FALSE(in.pointer_held());
  in.begin_frame();
  EXPECT_FALSE(in.pointer_released());
}

TEST(InputTest, PressAndReleaseInOneFrameAreBothSeen) {
  Input in;
  // A quick tap can begin and end between two frames. Both edges must be reported in that one
  // frame, although the pointer is no longer held when it starts.
  in.push_pointer_down({10, 10});
  in.push_pointer_up({12, 10});
  in.begin_frame();
  EXPECT_TRUE(in.pointer_went_down());
  EXPECT_TRUE(in.pointer_released());
  EXPECT_FALSE(in.pointer_held());
}

TEST(InputTest, OddSequencesDoNotConfuseThePointer) {
  Input in;
  in.push_pointer_up({1, 1});  // a release with no press
  in.push_pointer_down({5, 5});
  in.push_pointer_down({9, 9});  // a second press without a release
  in.begin_frame();
  EXPECT_FALSE(in.pointer_released());
  EXPECT_TRUE(in.pointer_went_down());
  // Neither the stray release nor the second press counts, so the position is still that of the
  // first press, not (9, 9).
  EXPECT_EQ(in.pointer_position(), glm::vec2(5, 5));
}

TEST(InputTest, PressesClaimedByTheUiAreHiddenFromTheGame) {
  Input in;
  // The claimer is asked about the place of a press: y = 950 belongs to the UI, y = 100 to the
  // game. It has to be set before the press arrives.
  in.set_press_claimer([](glm::vec2 p) { return p.y > 900; });
  in.push_pointer_down({50, 950});
  in.push_pointer_move({300, 950});
  in.begin_frame();
  EXPECT_FALSE(in.pointer_went_down());
  EXPECT_FALSE(in.pointer_held());
  // Claimed events are hidden only from the pointer queries. They stay in the frame's list, marked
  // as claimed, so the UI can still follow them.
  ASSERT_EQ(in.frame_events().size(), 2u);
  EXPECT_TRUE(in.frame_events()[0].claimed);
  in.push_pointer_up({300, 950});
  in.begin_frame();
  // The claim lasts until the release: the game saw no press, so it must not see its end either.
  EXPECT_FALSE(in.pointer_released());
  // The next press elsewhere is the game's again.
  in.push_pointer_down({50, 100});
  in.begin_frame();
  EXPECT_TRUE(in.pointer_went_down());
}

TEST(InputTest, KeysGoDownForOneFrameAndHaveNames) {
  Input in;
  in.push_key(Key::left);
  // Names are matched without regard to case, as SPACE and Escape show.
  in.push_key(key_from_name("SPACE"));
  in.begin_frame();
  EXPECT_TRUE(in.key_went_down(Key::left));
  EXPECT_TRUE(in.key_went_down(Key::space));
  EXPECT_FALSE(in.key_went_down(Key::a));
  in.begin_frame();
  EXPECT_FALSE(in.key_went_down(Key::left));
  struct Case {
    const char* name;
    Key key;
  };
  // "return" is a second name for enter, and a name that is not known gives Key::unknown rather
  // than a failure.
  for (Case c : {Case{"a", Key::a}, Case{"Escape", Key::escape}, Case{"return", Key::enter}, Case{"7", Key::num7},
                 Case{"f12", Key::f12}, Case{"nope", Key::unknown}}) {
    EXPECT_EQ(key_from_name(c.name), c.key) << c.name;
  }
  // The way back gives the name in lower case.
  EXPECT_EQ(key_name(Key::right), "right");
}
