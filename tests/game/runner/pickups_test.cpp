// What each pickup does to the runner, and the flights: their rise, hold and end, what they end,
// and the fall after a jetpack.
#include <cmath>

#include "engine/anim/animator.h"
#include "game/chase/Camerafolow.h"
#include "game/chase/IKanimation.h"
#include "game/level/coins_level.h"
#include "game/runner/SwipeControls.h"
#include "game/track/Chekdestroi.h"
#include "tests/game/runner/powerup_fixture.h"

namespace powerup_test {
namespace {

using game::ManageritemFlags;
using game::Playermuving;
using game::UImanager;

// A runner with no animator also gives false, so expecting false here proves only that the flag
// isn't seen set, not that an animator is there to read.
bool anim(Playermuving* p, const char* flag) { return p->animationPlayer && p->animationPlayer->get_bool(flag); }

// ---------------------------------------------------------------------------------------------
// Each pickup

struct PickupCase {
  // The tag given to the placed object, used again as the test's name suffix. It must therefore be
  // unique in the table and made of letters, digits or underscores, as googletest asks of
  // parameter names.
  const char* tag;
  // What must hold just after the runner went through it.
  std::function<void(PowerUpFixture&)> check;
};

// The fixture is a struct with public members, so the captureless lambdas in the table can reach
// the runner, the screen controller and the helpers through the reference they are handed.
class EachPickup : public PowerUpFixture, public ::testing::WithParamInterface<PickupCase> {};

// take() places the object 2 units ahead and runs 0.3 s, or 18 frames, so each row's check starts
// from the state shortly after the touch. The returned Ref turns false once its object is
// destroyed, which is how the test sees that the pickup was consumed.
TEST_P(EachPickup, IsTakenAndActs) {
  engine::Ref<engine::GameObject> item = take(GetParam().tag);
  EXPECT_FALSE(item) << "the pickup stays on the track";
  GetParam().check(*this);
}

// Each row runs in a fixture of its own, whose SetUp resets the static class state. Rows can
// therefore expect absolute counts, such as one coin or one key, whatever their order.
const PickupCase kPickups[] = {
    {"coin",
     [](PowerUpFixture& f) {
       EXPECT_EQ(UImanager::coin_, 1);
       // Set directly rather than through a pickup, so only the counting is tested: the first coin
       // gives 1, the second adds 2, and the total is 3.
       ManageritemFlags::x2coin = true;
       f.take("coin");
       EXPECT_EQ(UImanager::coin_, 3) << "double coins count 2";
     }},
    {"iteamgiay",
     [](PowerUpFixture& f) {
       EXPECT_TRUE(ManageritemFlags::giay);
       EXPECT_TRUE(f.shown(f.p->giayleft) && f.shown(f.p->giayrigh));
       EXPECT_TRUE(anim(f.p, "rungiay"));
       EXPECT_TRUE(f.up(f.ui->panelslidergiay));
       // The low shape stays while running in them, not only while rolling.
       f.seconds(1);
       // 1.0 is the capsule height that also marks a roll in the fall test below, read here a full
       // second later with no roll started.
       EXPECT_FLOAT_EQ(f.p->capsule->height(), 1.0f);
     }},
    {"x2coin",
     [](PowerUpFixture& f) {
       EXPECT_TRUE(ManageritemFlags::x2coin);
       EXPECT_TRUE(f.shown(f.p->itemeffct)) << "the pickup flash";
       f.seconds(0.6);
       EXPECT_FALSE(f.shown(f.p->itemeffct));
     }},
    {"gun",
     [](PowerUpFixture& f) {
       EXPECT_TRUE(ManageritemFlags::gun);
       EXPECT_TRUE(f.up(f.ui->panelslidergun));
     }},
    {"namcham",
     [](PowerUpFixture& f) {
       EXPECT_TRUE(ManageritemFlags::hutcoin);
       int shown = 0;
       // Adds one for each magnet that is active together with all its parents, so a magnet under
       // a hidden character doesn't count.
       for (auto& m : f.p->magnet) shown += f.shown(m);
       EXPECT_EQ(shown, 1) << "only the current character's magnet is seen";
       EXPECT_EQ(game::IKanimation::iklegth, 1.0f);
     }},
    {"hopqua", [](PowerUpFixture&) { EXPECT_TRUE(ManageritemFlags::box); }},
    {"key", [](PowerUpFixture& f) { EXPECT_EQ(f.data().getkey(), 1); }},
    {"van",
     [](PowerUpFixture& f) {
       EXPECT_TRUE(ManageritemFlags::van);
       EXPECT_EQ(f.data().getvan(), 0) << "a board found on the track is ridden at once";
       EXPECT_TRUE(f.up(f.ui->panelslidervan));
     }},
    {"bay",
     [](PowerUpFixture& f) {
       EXPECT_TRUE(ManageritemFlags::baycoin);
       EXPECT_TRUE(f.shown(f.p->baycao));
       EXPECT_FALSE(f.p->allowcall);
       // The first sample comes 2.8 s after the pickup was placed, the second 2 s later. Both must
       // match the flight height to within float rounding, so a climb that only approaches the
       // ceiling, or a slow sag, would fail.
       f.seconds(2.5);
       EXPECT_FLOAT_EQ(f.pos().y, Playermuving::kFlightHeight);
       f.seconds(2);
       EXPECT_FLOAT_EQ(f.pos().y, Playermuving::kFlightHeight) << "held up there without gravity";
     }},
    {"baycao",
     [](PowerUpFixture& f) {
       EXPECT_TRUE(ManageritemFlags::baylongcoin);
       EXPECT_EQ(Playermuving::speedmuving, 30.0f);
       EXPECT_TRUE(anim(f.p, "flylong"));
       // This flight must be at the ceiling 1.3 s after the pickup was placed, and its bar is
       // checked only then because its clock doesn't run during the climb.
       f.seconds(1);
       EXPECT_FLOAT_EQ(f.pos().y, Playermuving::kFlightHeight);
       EXPECT_TRUE(f.up(f.ui->panelsliderbay)) << "the clock starts at the ceiling";
     }},
};

// The generator names each test after its tag, so a failure reads as the pickup concerned instead
// of a table index.
INSTANTIATE_TEST_SUITE_P(Tags, EachPickup, ::testing::ValuesIn(kPickups),
                         [](const ::testing::TestParamInfo<PickupCase>& i) { return std::string(i.param.tag); });

// The object is still a trigger ball in the runner's path, so only its tag keeps it from being
// taken.
TEST_F(PowerUpFixture, AnUnknownTagIsLeftAlone) {
  engine::Ref<engine::GameObject> o = take("Untagged");
  EXPECT_TRUE(o);
  EXPECT_EQ(UImanager::coin_, 0);
}

TEST_F(PowerUpFixture, CoinTakenByBodyAndHeadAtOnceCountsOnce) {
  // A coin as big as the runner: capsule and head enter it in the same step.
  engine::GameObject* c = put("coin", 3);
  // At 3 units ahead, a radius of 1.5 puts the near side of the coin 1.5 units in front of the
  // runner's position, instead of 2.5 with the default radius.
  c->get<engine::SphereCollider>()->set_radius(1.5f);
  seconds(0.5);
  EXPECT_EQ(UImanager::coin_, 1);
}

// ---------------------------------------------------------------------------------------------
// Flights

TEST_F(PowerUpFixture, JetpackRefusedDuringAFlightAndForASecondAfterAJetpack) {
  take("bay");
  seconds(2);
  // Placed relative to pos(), which is up in the air by now, so the runner does meet it and its
  // survival means a refusal, not a miss.
  engine::Ref<engine::GameObject> second = put_at("bay", pos() + glm::vec3(0, 0, 2));
  seconds(0.3);
  EXPECT_TRUE(second) << "refused during the jetpack flight";
  // The Ref is about to be reused for another object. Reassigning it would not remove this one
  // from the world, so it is destroyed explicitly.
  engine::destroy(second.get());
  // Starts the end of the flight by hand, with no end coins needed. The waits then add up from
  // here: 0.9 s, a pickup tried until 1.0 s, and 0.2 s more, so allowcall must be back by 1.2 s.
  p->start_routine(p->exitdelaydestroiitem());
  seconds(0.9);
  second = put_at("bay", pos() + glm::vec3(0, 0, 1.2f));
  seconds(0.1);
  EXPECT_TRUE(second) << "refused within a second of the end";
  engine::destroy(second.get());
  seconds(0.2);
  EXPECT_TRUE(p->allowcall);

  // During a long flight as well, once down on the floor again.
  seconds(2.5);
  // The runner has to be down and the flag cleared first, or the refusal below could be the
  // jetpack's own and say nothing about the long flight.
  ASSERT_FALSE(ManageritemFlags::baycoin);
  take("baycao");
  ASSERT_TRUE(ManageritemFlags::baylongcoin);
  seconds(1);
  engine::Ref<engine::GameObject> third = put_at("bay", pos() + glm::vec3(0, 0, 3));
  seconds(0.3);
  EXPECT_TRUE(third);
}

TEST_F(PowerUpFixture, LongFlightItemDuringAJetpackEndsItAndTakesOver) {
  take("bay");
  seconds(2.5);
  ASSERT_TRUE(ManageritemFlags::baycoin);
  // Met at flight height while the jetpack still holds the runner, so both the ending of one
  // flight and the start of the other happen within the next 18 frames.
  put_at("baycao", pos() + glm::vec3(0, 0, 2));
  seconds(0.3);
  EXPECT_FALSE(ManageritemFlags::baycoin);
  EXPECT_FALSE(shown(p->baycao));
  EXPECT_FALSE(anim(p, "bay"));
  EXPECT_TRUE(ManageritemFlags::baylongcoin);
  EXPECT_EQ(Playermuving::speedmuving, 30.0f);
  seconds(3);
  EXPECT_FLOAT_EQ(pos().y, Playermuving::kFlightHeight) << "no fall between the two flights";
}

class EitherFlight : public PowerUpFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(EitherFlight, EndsTheHoverboardAndTheSneakers) {
  // The camera clears the sneakers during a jetpack flight, so it is in this run.
  engine::GameObject::create("camera")->add<game::Camerafolow>();
  // savevan adds to the stock, so the ride started on the next line has one board to spend; with
  // an empty stock it would not start.
  data().savevan(1);
  p->start_routine(p->delayfordestroiitemmain());
  take("iteamgiay");
  // Guards the test's meaning: if either effect had not begun, finding it gone after the flight
  // starts would prove nothing.
  ASSERT_TRUE(ManageritemFlags::van && ManageritemFlags::giay);
  take(GetParam());
  EXPECT_FALSE(ManageritemFlags::van);
  EXPECT_FALSE(ManageritemFlags::giay);
  int boards = 0;
  for (auto& b : p->vanvisual) boards += shown(b);
  EXPECT_EQ(boards, 0);
  EXPECT_FALSE(shown(p->giayleft) || shown(p->giayrigh));
  seconds(0.1);
  EXPECT_FALSE(up(ui->panelslidervan)) << "the ride's bar goes at its next tick";
}

INSTANTIATE_TEST_SUITE_P(Flights, EitherFlight, ::testing::Values("bay", "baycao"));

TEST_F(PowerUpFixture, TouchingTheEndCoinsEndsTheJetpackFlight) {
  take("bay");
  seconds(2.5);
  // The trail's last row: three coins named alike; all of them end the flight, harmlessly.
  for (float x : {-2.5f, 0.0f, 2.5f})
    put_at("coin", {x, pos().y, pos().z + 2}, "coinend")->get<engine::SphereCollider>()->set_radius(2.6f);
  // The rows are 2.5 apart and each radius is 2.6, so even the side coins reach 0.1 past the
  // middle lane and a runner there touches all three.
  seconds(0.3);
  EXPECT_FALSE(shown(p->baycao));
  EXPECT_FALSE(anim(p, "bay"));
  EXPECT_TRUE(rb->use_gravity());
  EXPECT_TRUE(p->delayleftright);
  seconds(1.5);
  EXPECT_LT(pos().y, Playermuving::kFlightHeight - 3) << "falling";
}

TEST_F(PowerUpFixture, PassingTheEndCoinsEndsTheJetpackFlightOncePerCoin) {
  take("bay");
  seconds(2.5);
  // The trail's last row laid low, so the flying runner passes over it untouched.
  const engine::Template coin = engine::find_template(game::level::coins::kCoin);
  std::vector<engine::Ref<engine::GameObject>> row;
  for (float x : {-2.5f, 0.0f, 2.5f}) {
    engine::GameObject* c = engine::instantiate(coin, {x, 0.5f, pos().z + 4});
    c->set_name("coinend");
    c->get<game::Chekdestroi>()->set_enabled(true);
    row.emplace_back(c);
  }
  // One end per coin: count the routines that put the side checks back.
  int ends = 0;
  for (int i = 0; i < 30 && ends == 0; ++i) {
    // Switched off before every frame, so finding it on again after the frame in which coins
    // vanish shows that the end routine ran in that very frame.
    p->Rightcheck->set_active(false);
    frames(1);
    // Counts the Refs whose coin is gone. The loop stops at the first frame with any, so a total
    // of 3 is possible only if all of them went together; coins going one by one would leave 1.
    for (auto& c : row) ends += !c;
    if (ends) {
      EXPECT_TRUE(p->Rightcheck->active_self()) << "the flight's end ran";
    }
  }
  EXPECT_EQ(ends, 3) << "all three end coins go in the same frame";
  EXPECT_EQ(UImanager::coin_, 0) << "passed, not taken";
  EXPECT_FALSE(shown(p->baycao));
  EXPECT_TRUE(rb->use_gravity());
}

struct FallCase {
  const char* name;
  bool camera;  // the camera ends the flight at 4.1 on the way down; without it the floor does
};

class AfterJetpack : public PowerUpFixture, public ::testing::WithParamInterface<FallCase> {};

TEST_P(AfterJetpack, FallsWithTheFlagSetUntilItIsDown) {
  if (GetParam().camera) engine::GameObject::create("camera")->add<game::Camerafolow>();
  take("bay");
  seconds(2.5);
  p->start_routine(p->exitdelaydestroiitem());
  // Falling: no jump, no roll, and a deadly face below 7 does not kill.
  float cleared_at = -1;
  bool tried = false;
  // Stops just above the resting height of 0.8, or after 300 frames, which is 5 s, so a runner who
  // never comes down can't hang the test.
  for (int i = 0; i < 300 && pos().y > 0.9f; ++i) {
    frames(1);
    // The window lies below 7, where the deadly face would otherwise matter, and above 4.1, where
    // the camera would already have cleared the flag. It is tried once, on the first frame inside.
    if (!tried && pos().y < 6.5f && pos().y > 4.5f) {
      tried = true;
      ASSERT_TRUE(ManageritemFlags::baycoin);
      const float vy = rb->velocity().y;
      p->Jump();
      EXPECT_LE(rb->velocity().y, vy) << "no jump";
      p->start_routine(p->Muvingdow());
      EXPECT_NE(p->capsule->height(), 1.0f) << "no roll";
      engine::GameObject* face = engine::GameObject::create("front");
      face->set_tag("die");
      // The contact is made by hand and passed straight to the handler, so the result doesn't
      // depend on the physics step producing a collision.
      engine::Contact c;
      c.other = face;
      p->on_collision_enter(c);
      EXPECT_TRUE(Playermuving::isplay) << "no death while the flag is set";
    }
    // Keeps the height after the first frame that shows the flag cleared. That can be somewhat
    // under 4.1, since the runner keeps falling within a frame, hence the range checked below.
    if (cleared_at < 0 && !ManageritemFlags::baycoin) cleared_at = pos().y;
  }
  // Without this, a fall that skipped the window would pass with none of the inner checks having
  // run.
  ASSERT_TRUE(tried);
  if (GetParam().camera) {
    EXPECT_LE(cleared_at, 4.1f);
    EXPECT_GT(cleared_at, 2.5f) << "cleared on the way down, before the landing";
  } else {
    seconds(0.5);
    EXPECT_FALSE(ManageritemFlags::baycoin) << "landing on the floor clears it";
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, AfterJetpack, ::testing::Values(FallCase{"camera", true}, FallCase{"floor", false}),
                         [](const ::testing::TestParamInfo<FallCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------
// The hoverboard's stock

TEST_F(PowerUpFixture, HoverboardPickupsLeaveTheStockAsItWas) {
  // All cases share one fixture, so stock and ride carry over from one to the next; each pass sets
  // the stock first and leaves the board last.
  struct Case {
    int stock;
    bool riding;
  };
  for (Case c : {Case{0, false}, Case{2, false}, Case{1, true}}) {
    SCOPED_TRACE(testing::Message() << "stock " << c.stock << (c.riding ? " riding" : ""));
    // savevan takes a difference, not a total. Over the three cases it gets 0 - 0 = 0, then 2 - 0
    // = 2, then 1 - 2 = -1, which brings the stock down to the wanted 1.
    data().savevan(c.stock - data().getvan());
    int before = c.stock;
    if (c.riding) {
      p->start_routine(p->delayfordestroiitemmain());
      frames(2);
      ASSERT_TRUE(ManageritemFlags::van);
      before = c.stock - 1;
      EXPECT_EQ(data().getvan(), before) << "a ride from the stock costs one";
    }
    // In the last case this pickup comes during a ride already paid for: the stock went from 1 to
    // 0 and must stay 0 while the ride starts over.
    take("van");
    EXPECT_TRUE(ManageritemFlags::van) << "a ride starts";
    EXPECT_EQ(data().getvan(), before);
    seconds(1);
    EXPECT_EQ(data().getvan(), before) << "a restarted ride costs nothing more";
    EXPECT_TRUE(ManageritemFlags::van);
    EXPECT_TRUE(up(ui->panelslidervan));
    // Off the board for the next case.
    p->stopanimationitem("van", "van");
    seconds(0.5);
  }
}

// Starts the paid ride directly, with nothing added to the stock. The count must stay at 0 and not
// drop to -1.
TEST_F(PowerUpFixture, RideWithNoStockDoesNothing) {
  p->start_routine(p->delayfordestroiitemmain());
  frames(2);
  EXPECT_FALSE(ManageritemFlags::van);
  EXPECT_EQ(data().getvan(), 0);
}

}  // namespace
}  // namespace powerup_test
