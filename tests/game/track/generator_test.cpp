// The track generator on the level's real scenery and patterns: the start-up build, the
// distance trigger, the scenery rotation, the pattern choice and the clean-up.
#include <algorithm>
#include <map>
#include <set>

#include "tests/game/track/track_fixture.h"

using namespace track_test;

namespace {

TEST_F(TrackFixture, StartUpLaysTheSectionsAlongTheFirst400Units) {
  build();
  finish_startup();
  EXPECT_FLOAT_EQ(gen->Map1->transform.position().z, 0);
  EXPECT_FLOAT_EQ(gen->Map2->transform.position().z, 80);
  EXPECT_TRUE(gen->Map1->active_self());
  EXPECT_TRUE(gen->Map2->active_self());
  const std::pair<const Makesupway::List*, std::vector<float>> groups[] = {
      {&gen->map2, {160, 200}}, {&gen->map21, {240, 280}}, {&gen->map22, {320, 360}}};
  for (const auto& [pieces, want] : groups) {
    ASSERT_EQ(pieces->size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ((*pieces)[i]->transform.position().z, want[i]);
  }
  EXPECT_FLOAT_EQ(gen->location.z, 400);
  // The sections the build does not place wait far behind the start.
  for (auto* s : {&gen->Map4, &gen->Map5, &gen->Map6hamcho}) EXPECT_LT((*s)->transform.position().z, -1000);
}

TEST_F(TrackFixture, EveryPatternIsBuiltBehindTheStartLineAndListedOnce) {
  build();
  finish_startup();
  size_t total = 0;
  for (int n = 1; n <= 20; ++n) total += gen->mapemty[static_cast<size_t>(n)].size();
  EXPECT_EQ(total, 203u);
  EXPECT_EQ(gen->allemty.size(), 203u);
  for (int n : {16, 18, 19, 20}) EXPECT_TRUE(gen->mapemty[static_cast<size_t>(n)].empty()) << n;
  // Only the start-up patterns came forward; every other pattern stays behind the start line.
  for (int n = 1; n <= 17; ++n) {
    const float z = first_z(gen->mapemty[static_cast<size_t>(n)]);
    if (n == 16 || z > 0) continue;
    // Row 1 of a builder that began at z0 <= -100.
    EXPECT_LE(z, -92.0f) << n;
  }
}

TEST_F(TrackFixture, StoppedTrainsAlternateInRunsOfTen) {
  build();
  finish_startup();
  // In creation order: the builders' chain, and each list in its order.
  std::vector<std::string> names;
  for (int n : {4, 2, 3, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17}) {
    for (auto& o : gen->mapemty[static_cast<size_t>(n)]) {
      if (o->name() == "makeemtyshipdie1" || o->name() == "makeemtyshipdie2") names.push_back(o->name());
    }
  }
  ASSERT_GT(names.size(), 40u);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i], (i / 10) % 2 == 0 ? "makeemtyshipdie1" : "makeemtyshipdie2") << "train " << i + 1;
  }
}

TEST_F(TrackFixture, ObstaclesStandAtTheirKindsPlaces) {
  build();
  finish_startup();
  struct Case {
    int pattern;
    const char* name;
    float x, y;  // NAN: any
  };
  const Case cases[] = {
      {7, "makeemtyshipdiemuving", NAN, 2.0f},   // after the power poles
      {2, "makeemtyshipdiemuving", 0.0f, 1.6f},  // after a stopped train
      {14, "makeemtyshipdiemuving", 0.0f, 1.6f}, {7, "makeembridge", 0.0f, 2.4f}, {8, "makeembridgerigh", 0.0f, 2.4f},
      {9, "makeembridgeleft", 0.0f, 2.4f},       {12, "powerpoles", NAN, 2.0f},   {5, "makeembars_smore", 2.5f, 0.5f},
      {11, "makeembars_biger", NAN, 2.0f},       {3, "makeemtyship", NAN, 0.6f},
  };
  for (const Case& c : cases) {
    int seen = 0;
    for (auto& o : gen->mapemty[static_cast<size_t>(c.pattern)]) {
      if (o->name() != c.name) continue;
      ++seen;
      const glm::vec3 at = o->transform.position();
      EXPECT_FLOAT_EQ(at.y, c.y) << c.pattern << " " << c.name;
      if (!std::isnan(c.x)) {
        EXPECT_FLOAT_EQ(at.x, c.x) << c.pattern << " " << c.name;
      }
    }
    EXPECT_GT(seen, 0) << c.pattern << " " << c.name;
  }
  // The middle-lane poles of pattern 12 stand where the right-lane ones do.
  const auto& p12 = gen->mapemty[12];
  EXPECT_FLOAT_EQ(p12.back()->transform.position().x, 1.25f);
  // Pattern 10 holds a low barrier and a stopped train in the middle lane at the same spot.
  const auto& p10 = gen->mapemty[10];
  EXPECT_EQ(p10[0]->name(), "makeembars_smore");
  EXPECT_EQ(p10[1]->transform.position().z, p10[0]->transform.position().z);
  EXPECT_FLOAT_EQ(p10[1]->transform.position().x, 0.0f);
}

// A normal game starts with two patterns, about 30 and 110 ahead; a new game with one at 95.
struct StartUpPatterns : TrackFixture, ::testing::WithParamInterface<bool> {};

TEST_P(StartUpPatterns, PlacedAheadOfTheGenerator) {
  const bool new_game = GetParam();
  const std::vector<float> want = new_game ? std::vector<float>{95} : std::vector<float>{30, 110};
  build(new_game);
  finish_startup();
  std::vector<float> placed;
  for (int n = 1; n <= 17; ++n) {
    const float z = first_z(gen->mapemty[static_cast<size_t>(n)]);
    if (z > -50) placed.push_back(z);
  }
  std::sort(placed.begin(), placed.end());
  ASSERT_EQ(placed.size(), want.size());
  for (size_t i = 0; i < placed.size(); ++i) {
    EXPECT_GE(placed[i], want[i]);
    EXPECT_LT(placed[i], want[i] + 0.5f);
  }
  EXPECT_EQ(Makesupway::isnewgame, new_game);
  EXPECT_EQ(gen->MapHowToPlay->active_self(), new_game);
  // Everything not placed was hidden first.
  for (auto& o : gen->allemty) {
    if (o->transform.position().z < -50) {
      EXPECT_FALSE(o->active_self());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Games, StartUpPatterns, ::testing::Values(false, true), [](const auto& info) {
  return info.param ? std::string("NewGame") : std::string("LaterGame");
});

TEST_F(TrackFixture, FirstTriggerAtOneHundredPlacesAPatternNear196) {
  build();
  finish_startup();
  runner_to(99.5f);
  frames(2);
  EXPECT_FLOAT_EQ(Makesupway::checkshowx, 100);
  runner_to(100);
  frames(1);
  EXPECT_FLOAT_EQ(Makesupway::checkshowx, 180);
  EXPECT_FLOAT_EQ(gen->Map1->transform.position().z, 400);
  EXPECT_FLOAT_EQ(gen->location.z, 480);
  frames(40);
  const auto ahead = patterns_between(195, 197.5f);
  ASSERT_EQ(ahead.size(), 1u);
  // The whole pattern came along and is shown.
  for (auto& o : gen->mapemty[static_cast<size_t>(ahead[0])]) {
    EXPECT_TRUE(o->active_self());
    EXPECT_GT(o->transform.position().z, 190);
  }
}

TEST_F(TrackFixture, TwoTriggersWithinHalfASecondPlaceOnePattern) {
  build();
  finish_startup();
  runner_to(100);
  frames(3);
  runner_to(180);
  frames(40);
  EXPECT_FLOAT_EQ(Makesupway::checkshowx, 260);
  EXPECT_EQ(patterns_between(190, 300).size(), 1u);
  // Half a second on, the next trigger places again.
  seconds(0.5);
  runner_to(260);
  frames(40);
  EXPECT_EQ(patterns_between(355, 358).size(), 1u);
}

TEST_F(TrackFixture, NeverTheSamePatternTwiceInARow) {
  build();
  finish_startup();
  std::set<int> seen;
  int last = gen->lasrandum;
  for (int i = 0; i < 300; ++i) {
    gen->call = true;
    gen->randumtheemty();
    ASSERT_NE(gen->lasrandum, last) << i;
    last = gen->lasrandum;
    seen.insert(last);
  }
  EXPECT_EQ(seen.size(), 15u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 14);
}

TEST_F(TrackFixture, NoPatternNearTheSpecialSection) {
  build();
  finish_startup();
  gen->Map4->transform.set_position({0, 0, 1000});
  struct Case {
    float runner_z;
    bool placed;
  };
  for (Case c : {Case{879, true}, Case{881, false}, Case{1000, false}, Case{1009, false}, Case{1011, true}}) {
    gen->call = true;
    gen->lasrandum = 0;
    gen->checkshow = c.runner_z;
    gen->randumtheemty();
    EXPECT_EQ(gen->lasrandum != 0, c.placed) << c.runner_z;
  }
}

TEST_F(TrackFixture, RotationSkipsASectionNotYet80UnitsBehind) {
  build();
  finish_startup();
  struct Case {
    float behind;
    bool placed;
  };
  for (Case c : {Case{79, false}, Case{81, true}}) {
    runner_to(1000);
    gen->checkshow = 1000;
    gen->valueofmap = 5;
    gen->Map6hamcho->transform.set_position({0, 0, 1000 - c.behind});
    const float cursor = gen->location.z;
    gen->call = false;  // only the rotation is under test here
    gen->start_routine(gen->randumallmap());
    EXPECT_EQ(gen->location.z, c.placed ? cursor + 80 : cursor) << c.behind;
    EXPECT_EQ(gen->Map6hamcho->transform.position().z, c.placed ? cursor : 1000 - c.behind) << c.behind;
    EXPECT_EQ(gen->valueofmap, 6) << c.behind;
  }
}

TEST_F(TrackFixture, CleanUpAfterADeathClearsTheTrackAhead) {
  build();
  finish_startup();
  runner_to(200);
  Makesupway::checkshowx = 260;
  gen->checkshow = 200;
  std::vector<float> before;
  for (auto& o : gen->allemty) before.push_back(o->transform.position().z);
  gen->call = true;
  gen->start_routine(gen->MuvingbackAllemtyWendie());
  EXPECT_FALSE(Playermuving::isplay);
  frames(1);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_FLOAT_EQ(gen->allemty[i]->transform.position().z, before[i] - 300) << i;
    EXPECT_FALSE(gen->allemty[i]->active_self()) << i;
  }
  frames(40);
  const auto ahead = patterns_between(275, 278);
  ASSERT_EQ(ahead.size(), 1u);
  for (auto& o : gen->mapemty[static_cast<size_t>(ahead[0])]) EXPECT_TRUE(o->active_self());
  EXPECT_FALSE(gen->MapHowToPlay->active_self());
}

TEST_F(TrackFixture, CleanUpMovesARunnerOutOfTheSpecialSection) {
  struct Case {
    bool rescue;
    float runner_z;
    float want_z;
  };
  build();
  finish_startup();
  gen->Map4->transform.set_position({0, 0, 1000});
  // Held in place, so that the positions read are the clean-up's own.
  Playermuving::speedmuving = 0;
  for (Case c : {Case{false, 1040, 1085}, Case{true, 1040, 1090}, Case{false, 1095, 1095}, Case{true, 999, 999}}) {
    runner_to(c.runner_z);
    gen->checkshow = c.runner_z;
    Playermuving::isplay = false;
    if (c.rescue) {
      gen->start_routine(gen->MuvingbackAllemtyWenhaveitemVan(true));
    } else {
      gen->start_routine(gen->MuvingbackAllemtyWendie());
    }
    seconds(0.6);
    EXPECT_NEAR(p->transform().position().z, c.want_z, 1e-3f) << c.rescue << " " << c.runner_z;
    EXPECT_FLOAT_EQ(p->transform().position().x, 0.0f);
    // The rescue's clean-up hands the run back; the one after a death leaves that to the screens.
    EXPECT_EQ(Playermuving::isplay, c.rescue) << c.rescue;
    Playermuving::isplay = false;
  }
}

TEST_F(TrackFixture, RescueCleanUpIgnoresASecondRequestWhileItRuns) {
  build();
  finish_startup();
  runner_to(200);
  gen->start_routine(gen->MuvingbackAllemtyWenhaveitemVan(false));
  gen->start_routine(gen->MuvingbackAllemtyWenhaveitemVan(false));
  seconds(0.6);
  // Moved back once, not twice.
  int behind_start = 0;
  for (auto& o : gen->allemty) behind_start += o->transform.position().z < -1500 ? 1 : 0;
  EXPECT_EQ(behind_start, 0);
  EXPECT_TRUE(gen->alowback);
}

}  // namespace
