// The small effects: their lifetimes and motions, the box's confetti, the spray, where the
// runner's shadow falls, and the counters' zero-fill.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/class_state.h"
#include "game/effects/BollEffcts.h"
#include "game/effects/Effectswendie.h"
#include "game/effects/UiBoxEffct.h"
#include "game/effects/autoscale.h"
#include "game/effects/paintcans.h"
#include "game/effects/quaydoituong.h"
#include "game/effects/shader.h"
#include "game/level/runner_prefab.h"
#include "game/runner/Playermuving.h"
#include "tests/support/support.h"

namespace {

using engine::GameObject;

struct Effects : ::testing::Test {
  testing_support::EngineFixture fx;
  // Refers into fx, so it must stay declared after it.
  engine::Engine& eng = *fx.engine;
  // Class-level values such as isplay outlast a test, so they are reset on both sides of each one.
  // Both resets run while the fixture's engine exists, since it is a member.
  void SetUp() override { game::reset_class_state(); }
  void TearDown() override { game::reset_class_state(); }
  void frames(int n) { fx.frames(n); }
  // Made in a batch of its own, as a scene makes its objects: the behaviour wakes at its end.
  template <typename T>
  T* make(const std::string& name, GameObject* parent = nullptr) {
    eng.begin_batch();
    GameObject* o = GameObject::create(name, parent);
    T* b = o->add<T>();
    eng.end_batch();
    return b;
  }
};

TEST_F(Effects, ShortLivedEffectsGoAfterTheirTime) {
  // A Ref turns false once its object is destroyed, so it can be asked after the object's end,
  // where a plain pointer would dangle.
  engine::Ref<GameObject> ball = make<game::BollEffcts>("ball")->game_object();
  engine::Ref<GameObject> puff = make<game::Effectswendie>("puff")->game_object();
  // At 60 frames a second the checks fall after 28, 31 and 61 frames in all. The puff must end
  // between 0.47 and 0.52 s, and the ball between 0.52 and 1.02 s.
  frames(28);
  EXPECT_TRUE(puff) << "0.47 s";
  frames(3);
  EXPECT_FALSE(puff) << "0.52 s";
  EXPECT_TRUE(ball);
  frames(30);
  EXPECT_FALSE(ball) << "1.02 s";
}

TEST_F(Effects, TheBurstSwellsBySpeedASecondAndTumblesAFixedAngleAFrame) {
  game::BollEffcts* b = make<game::BollEffcts>("ball");
  // Set after the behaviour has woken but before its first frame, so the whole half second runs at
  // this speed: the scale goes from 1 to 1 + 2 * 0.5 = 2.
  b->speed = 2;
  const glm::quat before = b->transform().rotation();
  frames(30);
  EXPECT_NEAR(b->transform().local_scale().x, 1.0f + 2.0f * 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(b->transform().local_scale().x, b->transform().local_scale().z);
  // Multiplying by the inverse of the first rotation leaves only the turn made since then,
  // whatever the starting pose. The bound is loose: it shows that the ball tumbles, not by how
  // much.
  EXPECT_GT(glm::degrees(glm::angle(b->transform().rotation() * glm::inverse(before))), 20.0f);
}

TEST_F(Effects, APropTurnsFiftyDegreesASecondAboutItsUpright) {
  game::quaydoituong* q = make<game::quaydoituong>("prop");
  frames(60);
  EXPECT_NEAR(q->transform().euler_angles().y, 50.0f, 0.5f);
  EXPECT_NEAR(q->transform().euler_angles().x, 0.0f, 1e-3f);
}

TEST_F(Effects, ConfettiSpeedsAreNeverTooSlowToSeeLeave) {
  std::set<int> seen;
  int tens = 0;
  for (int i = 0; i < 6000; ++i) {
    const int s = game::UiBoxEffct::draw_speed();
    seen.insert(s);
    tens += s == 10;
    ASSERT_GE(s, -15);
    ASSERT_LT(s, 15);
    ASSERT_FALSE(s >= -1 && s <= 1) << "a draw of -1, 0 or 1 becomes 10";
  }
  // The draws run from -15 to 14, thirty values, less the three that are replaced. With 6000 draws
  // the chance that one of the others never turns up is negligible.
  EXPECT_EQ(seen.size(), 27u) << "every other speed turns up";
  // 10 comes from four of the thirty draws: about 800 in 6000, against about 200 for the others.
  EXPECT_GT(tens, 600);
  // For even draws the spread around 800 is about 26, so both limits lie more than seven spreads
  // away and chance alone will hardly ever break them.
  EXPECT_LT(tens, 1000);
}

TEST_F(Effects, TheBoxDropsAPieceEveryTenthOfASecondAndEachFliesOffForOneAndAHalf) {
  eng.add_system<engine::UISystem>();
  // Pieces and emitter carry the same behaviour. In this setup only the emitter is given a
  // template to copy, and only the pieces have the tag "bum".
  eng.register_template("piece", [] {
    GameObject* o = GameObject::create("bum");
    o->set_tag("bum");
    o->add<engine::UIRect>(glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(20.0f));
    o->add<game::UiBoxEffct>();
    return o;
  });
  eng.begin_batch();
  GameObject* canvas = engine::ui::canvas("c");
  GameObject* emitter = engine::ui::widget(canvas, "imgshow", engine::ui::Place::at({0.5f, 0.5f}, {0, 0}, {10, 10}));
  auto* e = emitter->add<game::UiBoxEffct>();
  // Assigned before the batch ends, so the template is in place when the behaviour wakes.
  e->intance = eng.find_template("piece");
  eng.end_batch();
  frames(31);  // a little over half a second
  // 31 frames are about 0.52 s, which at one piece every tenth of a second makes five. The limits
  // allow one more or one fewer for timing.
  ASSERT_GE(emitter->children().size(), 4u);
  EXPECT_LE(emitter->children().size(), 6u);
  GameObject* piece = emitter->children().front();
  const auto* fly = piece->get<game::UiBoxEffct>();
  const glm::vec2 at = piece->get<engine::UIRect>()->position();
  frames(2);
  // The speeds count per frame, not per second: a piece with speeds 3 and 4 covers 5 pixels a
  // frame and so 10 over these two frames.
  EXPECT_NEAR(glm::distance(piece->get<engine::UIRect>()->position(), at),
              2.0f * std::hypot(static_cast<float>(fly->speedx), static_cast<float>(fly->speedy)), 0.5f)
      << "its speed in pixels, every frame";
  // After 2 s the first pieces are long gone and newer ones keep coming.
  engine::Ref<GameObject> first = piece;
  // Brings the total to 123 frames, a little over 2 s, so the first piece is well past its 1.5 s.
  // Fifteen pieces are then alive at a time, 1.5 s at ten a second, and the limits below lie
  // around that number.
  frames(90);
  EXPECT_FALSE(first);
  EXPECT_GE(emitter->children().size(), 12u);
  EXPECT_LE(emitter->children().size(), 17u) << "each lives 1.5 s";
}

TEST_F(Effects, TheSprayShowsOnlyWhilePaintIsInside) {
  eng.add_system<engine::PhysicsWorld>();
  eng.begin_batch();
  GameObject* can = GameObject::create("can");
  can->add<engine::BoxCollider>(glm::vec3(2.0f))->set_trigger(true);
  GameObject* spray = GameObject::create("PHUN");
  can->add<game::paintcans>()->PHUN = spray;
  // Starts hidden, so that only paint entering the can accounts for the spray being shown later.
  spray->set_active(false);
  auto mover = [](const char* name) {
    GameObject* o = GameObject::create(name);
    o->transform.set_position({10, 0, 0});
    // Kinematic bodies are not pulled by gravity, so each stays where the test puts it.
    o->add<engine::Rigidbody>()->set_kinematic(true);
    o->add<engine::SphereCollider>(0.3f);
    return o;
  };
  GameObject* paint = mover("pain");
  GameObject* other = mover("brush");
  eng.end_batch();
  // The brush goes in first and stays until the end. The last check therefore also shows that it
  // can't keep the spray on once the paint has left.
  other->transform.set_position({0, 0, 0});
  frames(3);
  EXPECT_FALSE(spray->active_self()) << "something else in the can";
  paint->transform.set_position({0.2f, 0, 0});
  frames(3);
  EXPECT_TRUE(spray->active_self());
  paint->transform.set_position({10, 0, 0});
  frames(3);
  EXPECT_FALSE(spray->active_self());
}

TEST_F(Effects, TheShadowFallsOnTheRoofWhileHeIsUpThereElseOnTheTrack) {
  eng.add_system<engine::PhysicsWorld>();
  eng.begin_batch();
  const game::level::RunnerParts r = game::level::build_runner({0, 0.8f, 0}, false);
  GameObject* spot = GameObject::create("shader");
  spot->add<game::shader>()->playertaget = r.runner;
  eng.end_batch();
  struct Case {
    glm::vec3 runner;
    float shadow_y;
  };
  // The shadow knows just two heights here, -0.15 and 3. The switch lies somewhere between a
  // runner at 3.75, the top of a jump from the track, and one at 3.96, on the roof.
  for (const Case& c : {Case{{0, 0.8f, 10}, -0.15f}, Case{{2.5f, 3.75f, 20}, -0.15f},  // the top of a jump
                        Case{{-2.5f, 3.96f, 30}, 3.0f}, Case{{0, 14.9f, 40}, 3.0f}}) {
    r.runner->transform.set_position(c.runner);
    frames(1);
    const glm::vec3 s = spot->transform.position();
    EXPECT_FLOAT_EQ(s.y, c.shadow_y) << c.runner.y;
    // Compared with where the runner stands after the frame, not with the position he was given.
    // Along z half a unit of difference is allowed, while the height must match exactly.
    EXPECT_NEAR(s.x, r.runner->transform.position().x, 1e-4f);
    EXPECT_NEAR(s.z, r.runner->transform.position().z, 0.5f);
  }
}

TEST(ZeroFill, PadsTheDistanceToSixAndTheCoinsToFive) {
  struct Case {
    const char* distance;
    const char* padded_distance;
    const char* coins;
    const char* padded_coins;
  };
  for (const Case& c :
       {Case{"", "0000", "", "000"}, Case{"7", "00007", "7", "0007"}, Case{"42", "000042", "42", "0042"},
        Case{"123", "000123", "123", "0123"}, Case{"1234", "001234", "1234", "01234"},
        Case{"12345", "012345", "12345", "12345"}, Case{"123456", "123456", "123456", "123456"},
        Case{"1234567", "1234567", "1234567", "1234567"}}) {
    // The number of zeros depends on the length alone. For lengths 0 to 6 the distance gets 4, 4,
    // 4, 3, 2, 1 and 0 zeros, and the coins get 3, 3, 2, 1, 1, 0 and 0. Text that is already long
    // enough is never cut.
    EXPECT_EQ(game::autoscale::distance_zeros(std::string(c.distance).size()) + c.distance, c.padded_distance);
    EXPECT_EQ(game::autoscale::coin_zeros(std::string(c.coins).size()) + c.coins, c.padded_coins);
  }
}

TEST_F(Effects, ZeroFillWorksOnWhatTheDisplaysHoldAndSettlesThere) {
  eng.begin_batch();
  GameObject* o = GameObject::create("autoscale");
  auto* a = o->add<game::autoscale>();
  engine::Text* d = o->add<engine::Text>();
  GameObject* c = GameObject::create("coins");
  engine::Text* k = c->add<engine::Text>();
  a->distance = d;
  a->valuecointxt = k;
  eng.end_batch();
  // The component makes itself the shared instance when it wakes at the end of the batch.
  ASSERT_EQ(game::autoscale::atsc.get(), a);
  d->text = "7";
  k->text = "7";
  a->toscale();
  EXPECT_EQ(d->text, "00007");
  EXPECT_EQ(k->text, "0007");
  // Not rewritten meanwhile: padded again by the new length, then no further.
  a->toscale();
  // The zeros of the last call count as length. The distance has 5 characters after the first
  // call, gains one more zero in the second and none in the third; the coins go from 4 to 5 and
  // stop.
  a->toscale();
  EXPECT_EQ(d->text, "000007");
  EXPECT_EQ(k->text, "00007");
  // Each frame of a run, and only then.
  d->text = "88";
  // The frame update is held back by this flag, while the direct calls above padded the text
  // without any run being started.
  game::PlayermuvingShared::isplay = false;
  frames(1);
  EXPECT_EQ(d->text, "88");
  game::PlayermuvingShared::isplay = true;
  frames(1);
  // Two digits get four zeros at once, so a single frame reaches the full six and later frames
  // would add nothing.
  EXPECT_EQ(d->text, "000088");
}

}  // namespace
