// The coins the generator lays: the four figures, the seventeen layouts, the two flight trails,
// the coins of the special section and of a revive; and the coin on the track (spin, magnet,
// the end of a flight).
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/physics/collider.h"
#include "game/track/Chekdestroi.h"
#include "tests/game/track/track_fixture.h"

using namespace track_test;
using engine::GameObject;
using game::Chekdestroi;
using glm::vec3;
using Style = Makesupway::stylecreatecoin;
using Start = Makesupway::stylecreatecoinposisition;

namespace {

// Tells a test's own coins from the track's by position in gen->ManagerAllcoin: whatever stands at
// index mark or later was laid since the mark was last moved. This holds only while the list
// grows, so a test that has it emptied must set mark back.
struct CoinFixture : TrackFixture {
  size_t mark = 0;
  // The track's own start-up patterns lay coins too; tests look at what came after this.
  void set_up() {
    // GoogleTest does not call this by itself as it does SetUp, so a test has to call it before it
    // uses the generator or the runner.
    build();
    finish_startup();
    // The start-up patterns' layouts go on laying figures a while longer.
    seconds(3.0);
    mark = gen->ManagerAllcoin.size();
  }
  // Returns the coins in the order they entered the list, which the tests use to work out row and
  // lane from an index. Entries whose coin has been destroyed are skipped, so an index here need
  // not be the index in the list.
  std::vector<GameObject*> laid() const {
    std::vector<GameObject*> out;
    for (size_t i = mark; i < gen->ManagerAllcoin.size(); ++i) {
      if (GameObject* c = gen->ManagerAllcoin[i].get()) out.push_back(c);
    }
    return out;
  }
  // Style and start go to Createitem as plain ints, which is how a value outside the enum can be
  // tried. The frames give the routine time to lay the figure before laid() is read.
  void figure(int count, float z, Style style, Start start) {
    gen->start_routine(gen->Createitem(count, z, static_cast<int>(style), static_cast<int>(start)));
    frames(2);
  }
  // Wakes a coin the way the activation sensor does.
  static Chekdestroi* wake(GameObject* c) {
    c->child(0)->set_active(true);
    auto* b = c->get<Chekdestroi>();
    b->set_enabled(true);
    return b;
  }
  GameObject* coin_at(vec3 at) {
    GameObject* c = engine::instantiate(gen->makeitemcoin, at);
    frames(1);
    return c;
  }
};

constexpr float kZ = 1000;

// A slide lays three coins whether 4 or 1 is asked for. In an arc the first count / 2 coins climb
// by 1 and the rest come down from the same height: 8 gives rises of 0 1 2 3 3 2 1 0, while 5
// gives 0 1 1 0 -1 and so ends below its start.
TEST_F(CoinFixture, EachFigureLaysItsCoins) {
  set_up();
  struct Case {
    const char* what;
    Style style;
    Start start;
    int count;
    std::vector<vec3> want;  // offsets from (0, 0, kZ)
  };
  const Case cases[] = {
      {"line", Style::line, Start::right, 3, {{2.5f, 0.5f, 0}, {2.5f, 0.5f, 2}, {2.5f, 0.5f, 4}}},
      {"slide left of 4 is 3 coins",
       Style::backtolef,
       Start::bettwen,
       4,
       {{0, 0.5f, 0}, {-1.25f, 0.5f, 2}, {-2.5f, 0.5f, 4}}},
      {"slide right of 1 is 3 coins",
       Style::backtoright,
       Start::leftup,
       1,
       {{-2.5f, 3.6f, 0}, {-1.25f, 3.6f, 2}, {0, 3.6f, 4}}},
      {"arc of 8 peaks 3 up and comes back",
       Style::up,
       Start::betwenup,
       8,
       {{0, 3.6f, 0},
        {0, 4.6f, 1.6f},
        {0, 5.6f, 3.2f},
        {0, 6.6f, 4.8f},
        {0, 6.6f, 6.4f},
        {0, 5.6f, 8.0f},
        {0, 4.6f, 9.6f},
        {0, 3.6f, 11.2f}}},
      {"arc of 5 ends one lower",
       Style::up,
       Start::left,
       5,
       {{-2.5f, 0.5f, 0}, {-2.5f, 1.5f, 1.6f}, {-2.5f, 1.5f, 3.2f}, {-2.5f, 0.5f, 4.8f}, {-2.5f, -0.5f, 6.4f}}},
      {"unknown style", static_cast<Style>(7), Start::bettwen, 5, {}},
  };
  for (const Case& c : cases) {
    // The earlier cases' coins stay in place at the same z; moving the mark is what keeps them out
    // of this case's count.
    mark = gen->ManagerAllcoin.size();
    figure(c.count, kZ, c.style, c.start);
    const auto coins = laid();
    // Has to stop the test on a mismatch, because the loop below indexes c.want by the coins
    // found.
    ASSERT_EQ(coins.size(), c.want.size()) << c.what;
    for (size_t i = 0; i < coins.size(); ++i) {
      const vec3 at = coins[i]->transform.position();
      const vec3 want = c.want[i] + vec3(0, 0, kZ);
      EXPECT_NEAR(at.x, want.x, 1e-4f) << c.what << " coin " << i;
      EXPECT_NEAR(at.y, want.y, 1e-4f) << c.what << " coin " << i;
      // Looser than x and y: near 1000 neighbouring floats are about 0.00006 apart, and the arc's
      // steps of 1.6 do not fall exactly on them.
      EXPECT_NEAR(at.z, want.z, 1e-3f) << c.what << " coin " << i;
    }
  }
}

TEST_F(CoinFixture, FollowOnStartKeepsThePreviousFiguresPlace) {
  set_up();
  figure(3, kZ, Style::backtolef, Start::rightup);  // ends at x = 2.5 - 3 * 1.25, y 3.6
  mark = gen->ManagerAllcoin.size();
  figure(2, kZ + 20, Style::line, Start::foritemfle);
  const auto coins = laid();
  ASSERT_EQ(coins.size(), 2u);
  // The slide's three coins lie at 2.5, 1.25 and 0, but the kept x has stepped once more after the
  // last one. The follow-on line therefore starts at -1.25, the slide's next place, and not under
  // its last coin.
  EXPECT_FLOAT_EQ(coins[0]->transform.position().x, -1.25f);
  EXPECT_FLOAT_EQ(coins[0]->transform.position().y, 3.6f);
}

TEST_F(CoinFixture, EveryLayoutLaysItsFiguresAndNothingOutsideOneToSeventeen) {
  set_up();
  // Coins per layout, counted off the layout table by hand.
  const int want[18] = {0, 30, 29, 31, 36, 34, 48, 27, 14, 17, 22, 20, 19, 15, 31, 30, 14, 32};
  // Runs past both ends of the table on purpose: -1, 0 and 18 must lay nothing. The range check on
  // expected also keeps those values from indexing want.
  for (int map = -1; map <= 18; ++map) {
    mark = gen->ManagerAllcoin.size();
    gen->start_routine(gen->Createcoinformap(map, kZ));
    seconds(2.5);
    const auto coins = laid();
    const int expected = map >= 1 && map <= 17 ? want[map] : 0;
    EXPECT_EQ(static_cast<int>(coins.size()), expected) << "layout " << map;
    for (GameObject* c : coins) {
      const vec3 at = c->transform.position();
      // Exact comparison works here because multiples of 1.25 this small have exact float values.
      // It admits five places across the track: the three lanes and the two midpoints between
      // them.
      EXPECT_TRUE(std::fmod(at.x + 2.5f, 1.25f) == 0 && at.x >= -2.5f && at.x <= 2.5f) << map << " x " << at.x;
      EXPECT_GE(at.y, 0.5f) << map;
      EXPECT_GE(at.z, kZ - 6) << map;
      EXPECT_LT(at.z, kZ + 66) << map;
    }
    for (GameObject* c : coins) engine::destroy(c);
    frames(1);
  }
}

TEST_F(CoinFixture, LayoutFourStartsLateAndLayoutFourteenDoublesItsRoofCoins) {
  set_up();
  gen->start_routine(gen->Createcoinformap(4, kZ));
  seconds(2);
  // Both start far above any real z, so if no coin matches, the comparisons below fail.
  float lowest = 1e9f, first_arc = 1e9f;
  for (GameObject* c : laid()) {
    const vec3 at = c->transform.position();
    lowest = std::min(lowest, at.z);
    if (at.y == 3.6f && at.x == 0) first_arc = std::min(first_arc, at.z);
  }
  // Raised by 26 over the pattern's own rows: the roof line at +6, the arcs from +19.
  EXPECT_FLOAT_EQ(lowest, kZ + 6);
  // Takes the nearest coin at height 3.6 in the middle lane, whatever figure it belongs to. That
  // is the roof line's first coin, hence the same +6 as the lowest z and not the arcs' +19.
  EXPECT_FLOAT_EQ(first_arc, kZ + 6);

  mark = gen->ManagerAllcoin.size();
  gen->start_routine(gen->Createcoinformap(14, kZ));
  seconds(2);
  // A multiset, because the repeated positions are the point: the roof line at 4, 6 and 8 is laid
  // twice, and a set would hide the second one.
  std::multiset<float> right_roof;
  for (GameObject* c : laid()) {
    const vec3 at = c->transform.position();
    if (at.x == 2.5f && at.y == 3.6f) right_roof.insert(at.z - kZ);
  }
  EXPECT_EQ(right_roof, (std::multiset<float>{4, 4, 6, 6, 8, 8}));
}

TEST_F(CoinFixture, JetpackTrailIsNineteenRowsEndingInCoinend) {
  set_up();
  for (const char* tag : {"namcham", "baycao", "x2coin", "van", "hopqua", "key"}) {
    // Bare tagged objects stand in for the real power-ups, so the check below can find them by tag
    // alone. The lambda copies only the pointer, which stays valid because the tags are string
    // literals.
    eng.register_template(std::string("test/") + tag, [tag] {
      GameObject* o = GameObject::create(tag);
      o->set_tag(tag);
      return o;
    });
  }
  gen->makeitemhutcoin = eng.find_template("test/namcham");
  gen->makeitembaylong = eng.find_template("test/baycao");
  gen->makeitemx2coin = eng.find_template("test/x2coin");
  gen->makeitemvan = eng.find_template("test/van");
  gen->makeitembox = eng.find_template("test/hopqua");
  gen->makeitemkey = eng.find_template("test/key");
  gen->start_routine(gen->creacoinforitemfly(kZ));
  seconds(1);
  const auto coins = laid();
  // 19 rows of 3, laid row by row in the order middle, left, right. Coin 55 is thus in row 55 / 3
  // = 18, at kZ + 36, in lane 55 % 3 = 1, the left one; the last row starts at 54.
  ASSERT_EQ(coins.size(), 57u);
  for (size_t i = 0; i < coins.size(); ++i) {
    const vec3 at = coins[i]->transform.position();
    const float lane[3] = {0, -2.5f, 2.5f};
    EXPECT_FLOAT_EQ(at.x, lane[i % 3]) << i;
    EXPECT_FLOAT_EQ(at.y, 14.5f) << i;
    EXPECT_FLOAT_EQ(at.z, kZ + 2.0f * static_cast<float>(i / 3)) << i;
    EXPECT_EQ(coins[i]->name() == "coinend", i >= 54) << i;
  }
  // The tall trigger sits on the middle coin of the last row only.
  auto* tall = coins[54]->get<engine::BoxCollider>();
  ASSERT_NE(tall, nullptr);
  EXPECT_TRUE(tall->is_trigger());
  EXPECT_EQ(tall->size(), vec3(18, 273, 4));
  // With a height of 273 and this centre the box reaches from 256.5 below the coin to 16.5 above
  // it in the coin's own units, so it also covers the space far beneath the trail.
  EXPECT_NEAR(tall->center().y, -120, 1e-4f);
  EXPECT_EQ(coins[55]->get<engine::BoxCollider>(), nullptr);
  // Three power-ups two units after the last row, one of the four sets.
  std::vector<std::string> ups(3);
  const std::set<std::string> kinds = {"namcham", "baycao", "x2coin", "van", "hopqua", "key"};
  for (const auto& o : eng.objects()) {
    if (!kinds.count(o->tag())) continue;
    const vec3 at = o->transform.position();
    // The last row is at 2 * 18 = 36, and the power-ups lie 2 further on.
    EXPECT_FLOAT_EQ(at.z, kZ + 38);
    EXPECT_FLOAT_EQ(at.y, 14.5f);
    // Slots follow the trail's lane order: middle, left, right. A missing power-up, or two in one
    // lane, leaves a slot empty, and then no set below matches.
    ups[at.x == 0 ? 0 : (at.x < 0 ? 1 : 2)] = o->tag();
  }
  const std::vector<std::vector<std::string>> sets = {{"namcham", "baycao", "x2coin"},
                                                      {"baycao", "x2coin", "van"},
                                                      {"x2coin", "van", "hopqua"},
                                                      {"van", "hopqua", "key"}};
  EXPECT_NE(std::find(sets.begin(), sets.end(), ups), sets.end()) << ups.size();
}

TEST_F(CoinFixture, LongTrailLengthGrowsWithTheUpgradeAndLaneChangesAreSmoothed) {
  set_up();
  for (int level : {0, 2}) {
    engine::store().set_int("itemfly", level);
    mark = gen->ManagerAllcoin.size();
    gen->start_routine(gen->createcoinforitemflylong(kZ));
    // A second trail asked for while the first is laid is refused.
    gen->start_routine(gen->createcoinforitemflylong(kZ + 5000));
    seconds(4);
    const auto coins = laid();
    const size_t n = level == 0 ? 150 : 240;
    // Also proves the refusal: had the second trail been laid as well, there would be more coins
    // than n.
    ASSERT_EQ(coins.size(), n) << level;
    int turns = 0;
    for (size_t i = 0; i < n; ++i) {
      const vec3 at = coins[i]->transform.position();
      EXPECT_FLOAT_EQ(at.z, kZ + 2.0f * static_cast<float>(i));
      EXPECT_FLOAT_EQ(at.y, 14.5f);
      if (i > 0) {
        const float step = std::fabs(at.x - coins[i - 1]->transform.position().x);
        // Lanes are 2.5 apart, so a change made in one step would fail here; it has to pass
        // through the midpoint, as in 0, 1.25, 2.5.
        EXPECT_LE(step, 1.25f) << "coin " << i;
        if (step > 0) ++turns;
      }
      EXPECT_EQ(coins[i]->name() == "coinendtem2", i == n - 1) << i;
    }
    // Without this a trail that stayed in one lane would pass the smoothness check without testing
    // it.
    EXPECT_GT(turns, 0);
    EXPECT_EQ(gen->coinend.get(), coins.back());
    auto* sphere = coins.back()->get<engine::SphereCollider>();
    EXPECT_EQ(sphere->center(), vec3(0, 0, 4.4f));
    ASSERT_NE(coins.back()->get<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(coins.back()->get<engine::BoxCollider>()->size(), vec3(20, 307, 20.1f));
    // Once the trail is complete the flag is true again, and the loop's next pass can have its own
    // trail laid.
    EXPECT_TRUE(gen->AlowlcreatecoinforFly);
    for (GameObject* c : coins) engine::destroy(c);
    frames(1);
  }
}

TEST_F(CoinFixture, BoughtFlightMarksTheEndOfItsTrail) {
  set_up();
  game::ManageritemFlags::usingbayitembuy = true;
  gen->start_routine(gen->createcoinforitemflylong(kZ));
  seconds(3);
  // Counts on the 150-coin trail of upgrade level 0: the last coin, index 149, is at 1298, and the
  // mark is 2 beyond it, at 1300.
  EXPECT_FLOAT_EQ(Makesupway::usingflyitemtranform, kZ + 2 * 149 + 2);
  game::ManageritemFlags::usingbayitembuy = false;
}

// The calls come at about 0, 1, 9.5 and 11.5 s. The second and third must be refused without
// starting the wait anew; if the call at 9.5 did so, the one at 11.5 would be refused too and the
// final count would stay at 9.
TEST_F(CoinFixture, SpecialSectionCoinsAtMostOnceInTenSeconds) {
  set_up();
  const float z4 = gen->Map4->transform.position().z;
  gen->start_routine(gen->CreaTeCoinInmap5());
  seconds(1);
  gen->start_routine(gen->CreaTeCoinInmap5());
  seconds(8.5);
  gen->start_routine(gen->CreaTeCoinInmap5());
  seconds(1);
  auto coins = laid();
  ASSERT_EQ(coins.size(), 9u);
  std::multiset<float> zs;
  for (GameObject* c : coins) zs.insert(c->transform.position().z - z4);
  // Three lines of three coins, 2 apart, measured from Map4's position.
  EXPECT_EQ(zs, (std::multiset<float>{30, 32, 34, 48, 50, 52, 60, 62, 64}));
  seconds(1);  // 10 s after the first
  gen->start_routine(gen->CreaTeCoinInmap5());
  seconds(1);
  EXPECT_EQ(laid().size(), 18u);
}

// Brackets the magnet's reach: 8.9 behind is inside it, while ahead the limit lies between 6.5 and
// 7.1. Coins are compared with the spot where they were put, so movement of the runner does not
// count as a pull.
TEST_F(CoinFixture, MagnetPullsFromBehindButNotFromFarAhead) {
  set_up();
  const vec3 runner = p->transform().position();
  GameObject* behind = coin_at(runner + vec3(0, 0, -8.9f));
  GameObject* ahead = coin_at(runner + vec3(0, 0, 7.1f));
  GameObject* near_ahead = coin_at(runner + vec3(2.5f, 0, 6.5f));
  for (GameObject* c : {behind, ahead, near_ahead}) wake(c);
  game::ManageritemFlags::hutcoin = true;
  frames(2);
  const vec3 r = p->transform().position();
  EXPECT_GT(behind->transform.position().z, runner.z - 8.9f);
  EXPECT_FLOAT_EQ(ahead->transform.position().z, runner.z + 7.1f);
  EXPECT_LT(near_ahead->transform.position().z, runner.z + 6.5f);
  EXPECT_LT(near_ahead->transform.position().x, 2.5f);
  // The pull may bring the coin up to the runner's x but not across to his other side.
  EXPECT_GE(near_ahead->transform.position().x, r.x);
  game::ManageritemFlags::hutcoin = false;
}

TEST_F(CoinFixture, LongFlightPullGrowsButStaysFiniteAndNeverOvershoots) {
  set_up();
  const vec3 runner = p->transform().position();
  GameObject* c = coin_at(runner + vec3(1.5f, 2.0f, -8.0f));
  Chekdestroi* b = wake(c);
  game::ManageritemFlags::hutcoin = true;
  game::ManageritemFlags::baylongcoin = true;
  frames(3);
  // The pull starts at 10 and grows by a factor of 1.3 a frame, so two growths give 16.9; the
  // small allowance is for rounding.
  EXPECT_GT(b->speed, 10.0f * 1.3f * 1.3f - 1e-3f);  // grown over the frames it acted
  // Ten seconds of pause with the coin in reach.
  engine::time::set_scale(0);
  // Growing without a cap, 10 * 1.3^n would exceed the largest float after about 330 frames.
  // Infinity times the paused frame's zero time is not a number, and that would end up in the
  // coin's position.
  frames(600);
  EXPECT_TRUE(std::isfinite(b->speed));
  EXPECT_LE(b->speed, Chekdestroi::kMaxPullSpeed);
  const vec3 paused = c->transform.position();
  EXPECT_TRUE(std::isfinite(paused.x) && std::isfinite(paused.y) && std::isfinite(paused.z));
  // At top speed a frame would carry it far past; it stops at the runner on every axis.
  engine::time::set_scale(1);
  // Holds the runner still, so that the position read after the frame is the one the coin was
  // pulled towards.
  p->set_enabled(false);
  frames(1);
  const vec3 r = p->transform().position();
  const vec3 at = c->transform.position();
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
  // The coin began behind, to the right of and above the runner, so staying on that side means z
  // at most his, and x and y at least his. The equality on z further down shows that it did
  // arrive.
  EXPECT_LE(at.z, r.z);
  EXPECT_GE(at.x, r.x);
  EXPECT_GE(at.y, r.y);
  EXPECT_FLOAT_EQ(at.z, r.z);
  game::ManageritemFlags::hutcoin = false;
  game::ManageritemFlags::baylongcoin = false;
}

TEST_F(CoinFixture, PassedFlightEndCoinsGoAwayAndAwokenCoinsSpin) {
  set_up();
  const vec3 runner = p->transform().position();
  // Far enough behind that the runner's body does not take it.
  GameObject* end = coin_at(runner + vec3(0, 0, -2));
  end->set_name("coinend");
  GameObject* long_end = coin_at(runner + vec3(2.5f, 0, -1));
  long_end->set_name("coinendtem2");
  GameObject* plain = coin_at(runner + vec3(-2.5f, 0, -1));
  // Raw pointers could not be tested after the coins are destroyed; a Ref turns false instead.
  engine::Ref<GameObject> refs[3] = {end, long_end, plain};
  for (GameObject* c : {end, long_end, plain}) wake(c);
  const glm::quat before = plain->child(0)->transform.local_rotation();
  seconds(1.5);
  EXPECT_FALSE(refs[0]);
  EXPECT_FALSE(refs[1]);
  // Guards the use of plain below and shows that it was the name, not being passed, that removed
  // the other two.
  ASSERT_TRUE(refs[2]);
  EXPECT_NE(plain->child(0)->transform.local_rotation(), before);
}

TEST_F(CoinFixture, AfterAReviveTheCoinsAheadAreGoneAndAFreshFigureLiesSixteenAhead) {
  set_up();
  runner_to(500);
  figure(5, 530, Style::line, Start::bettwen);
  // Copied before the revive, since the clean-up empties the list and the old coins could no
  // longer be found through it.
  std::vector<engine::Ref<GameObject>> before(gen->ManagerAllcoin.begin(), gen->ManagerAllcoin.end());
  // Held where he came back, so he does not run into the figure and take its coins.
  game::Playermuving::speedmuving = 0;
  gen->start_routine(gen->MuvingbackAllemtyWenhaveitemVan(false));
  seconds(1.5);
  for (auto& r : before) EXPECT_FALSE(r);
  mark = 0;  // the clean-up emptied the list
  // The new pattern ahead brings its own layout; the revive's figure is the one 16 ahead of
  // where the runner came back.
  const float start = 500 + 16;
  int figure_coins = 0;
  for (GameObject* c : laid()) {
    const float z = c->transform.position().z;
    if (z >= start - 1e-3f && z <= start + 11.3f) ++figure_coins;
  }
  // Only a lower bound, because coins of the new pattern's layout may fall into the same stretch.
  EXPECT_GE(figure_coins, 10);
}

}  // namespace
