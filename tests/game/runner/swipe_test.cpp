// How drags become commands: the classifier, the screen band, one command per touch.
#include <gtest/gtest.h>

#include <limits>

#include "game/runner/SwipeControls.h"
#include "game/runner/run_state.h"

using game::SwipeControls;
using D = SwipeControls::SwipeDirection;

// Beyond the threshold, the slope decides: steeper than 1 is Jump or Duck by the sign of dy,
// shallower is Right or Left by the sign of dx, and exactly 1 is Null. So (20, 40), with slope 2,
// jumps.
TEST(SwipeClassifier, TableOfDrags) {
  // On a 540-pixel-wide screen a swipe must be longer than 540 / 15 = 36 pixels.
  struct Case {
    float dx, dy;
    D want;
    const char* what;
  };
  const Case cases[] = {
      {36, 0, D::Null, "exactly the threshold is too short"},
      {36.5f, 0, D::Right, "just longer"},
      {-40, 0, D::Left, "left"},
      {0, 40, D::Jump, "straight up: infinite slope"},
      {0, -40, D::Duck, "straight down"},
      {20, 40, D::Jump, "steep up-right"},
      {-20, 40, D::Jump, "steep up-left"},
      {40, 20, D::Right, "shallow up-right"},
      {40, -20, D::Right, "shallow down-right"},
      {-40, 20, D::Left, "shallow up-left"},
      {-40, -20, D::Left, "shallow down-left"},
      {20, -40, D::Duck, "steep down-right"},
      {-20, -40, D::Duck, "steep down-left"},
      {40, 40, D::Null, "exact diagonal up-right"},
      {-40, 40, D::Null, "exact diagonal up-left"},
      {40, -40, D::Null, "exact diagonal down-right"},
      {-40, -40, D::Null, "exact diagonal down-left"},
  };
  for (const Case& c : cases) EXPECT_EQ(SwipeControls::classify(c.dx, c.dy, 540), c.want) << c.what;
  // At width 1080 the limit is 1080 / 15 = 72, so a drag of 60 is too short, though it would pass
  // the 36 of the narrower screen.
  EXPECT_EQ(SwipeControls::classify(60, 0, 1080), D::Null);  // the threshold follows the screen width
}

TEST(Lanes, NearestCentreWithTiesToTheLowerLane) {
  struct Case {
    float x, want;
  };
  // The centres are -2.5, 0 and 2.5. Halfway points go to the lower x: 1.25 gives 0 and -1.25
  // gives -2.5. Positions beyond the outer lanes, such as 3.5, stay on the outer centre.
  for (Case c : {Case{1.25f, 0}, Case{-1.25f, -2.5f}, Case{1.26f, 2.5f}, Case{3.5f, 2.5f}, Case{-3.5f, -2.5f},
                 Case{0.1f, 0}, Case{2.4f, 2.5f}}) {
    EXPECT_EQ(game::lanes::nearest(c.x), c.want) << c.x;
  }
}
