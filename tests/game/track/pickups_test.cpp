// The small behaviours on the track's pickups: the sparkle, the "hidecoin" sweeper, the
// springboard, the follower and the scenery coin.
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/data/Soundmanager.h"
#include "game/level/coins_level.h"
#include "game/track/HidecoinEffct.h"
#include "game/track/Onhaveitemgiay.h"
#include "game/track/checkposisonplayer.h"
#include "game/track/coin.h"
#include "tests/game/track/track_fixture.h"

using namespace track_test;
using engine::GameObject;
using glm::vec3;

namespace {

// The tests here write process-wide state (the run flag, the pickup pitch, gravity) and put it
// back by hand at their end, so a new test that changes any of it has to do the same or the next
// one starts from its leftovers.
struct PickupFixture : TrackFixture {
  void SetUp() override {
    build();
    frames(2);
  }
  // A moving body carrying one box trigger of its own, tagged `tag`.
  GameObject* body(const std::string& tag, vec3 at) {
    GameObject* o = GameObject::create(tag);
    o->set_tag(tag);
    o->transform.set_position(at);
    // Kinematic, so gravity doesn't pull it down and it stays where the test puts it.
    o->add<engine::Rigidbody>()->set_kinematic(true);
    o->add<engine::BoxCollider>(vec3(0.5f))->set_trigger(true);
    return o;
  }
  // The other half of a contact: it has no rigidbody, so whatever is to touch it must do the
  // moving.
  GameObject* still_trigger(const std::string& tag, vec3 at) {
    GameObject* o = GameObject::create(tag);
    o->set_tag(tag);
    o->transform.set_position(at);
    o->add<engine::SphereCollider>(0.6f)->set_trigger(true);
    return o;
  }
};

TEST_F(PickupFixture, SparkleChimesAtThePickupPitchAndGoesAfterAThirdOfASecond) {
  engine::store().set_int("setting", 1);
  game::Soundmanager::pitchsound = 1.3f;
  const engine::Template t = eng.find_template(game::level::coins::kSparkle);
  // Held by Ref because the test asks about it after it has been destroyed, when a raw pointer
  // would dangle.
  engine::Ref<GameObject> chime = engine::instantiate(t, {0, 1, 5});
  GameObject* quiet_raw = engine::instantiate(t, {0, 1, 6});
  frames(1);
  EXPECT_FLOAT_EQ(chime->get<engine::AudioSource>()->pitch(), 1.3f);
  // The markers' own sparkle stays silent whatever the pitch.
  quiet_raw->set_name("bum2");
  engine::Ref<GameObject> quiet = engine::instantiate(t, {0, 1, 7});
  quiet->set_name("bum2");
  frames(14);  // a quarter of a second
  EXPECT_TRUE(chime);
  // Twenty frames since it was made, a third of a second at sixty a second.
  frames(5);
  EXPECT_FALSE(chime);
  game::Soundmanager::pitchsound = 0.75f;
}

TEST_F(PickupFixture, SweeperHidesOnlyHidecoinPieces) {
  GameObject* sweep = engine::find_object("hidecoinsweep");
  ASSERT_NE(sweep, nullptr);
  // Both pieces lie at the same distance and height, one on each side, so the tag is what tells
  // them apart.
  GameObject* piece = still_trigger("hidecoin", {2.5f, 0.5f, 50});
  GameObject* other = still_trigger("coin", {-2.5f, 0.5f, 50});
  game::PlayermuvingShared::isplay = true;
  runner_to(50);
  frames(3);
  EXPECT_FALSE(piece->active_self());
  EXPECT_TRUE(other->active_self());
  game::PlayermuvingShared::isplay = false;
}

TEST_F(PickupFixture, FollowerKeepsItsXAndFollowsOnlyDuringARun) {
  GameObject* target = GameObject::create("target");
  GameObject* f = GameObject::create("follower");
  f->transform.set_position({3, 0, 0});
  f->add<game::checkposisonplayer>()->taget = target;
  // The target moves before the run begins: the follower must stay at (3, 0, 0), then take y 4 and
  // z 70 once the run is on, still with its own x of 3.
  target->transform.set_position({-1, 4, 70});
  frames(2);
  EXPECT_EQ(f->transform.position(), vec3(3, 0, 0));
  game::PlayermuvingShared::isplay = true;
  frames(2);
  EXPECT_EQ(f->transform.position(), vec3(3, 4, 70));
  game::PlayermuvingShared::isplay = false;
}

TEST_F(PickupFixture, SpringboardThrowsTheRunnerUpForAnythingButCoinsAndItsOwnKind) {
  struct Case {
    const char* tag;
    bool run;
    bool throws;
  };
  // The first two rows have the run on, so only the tag can stop the throw; the third has a tag
  // that throws but no run.
  const Case cases[] = {{"coin", true, false}, {"spring", true, false}, {"mai", false, false}, {"mai", true, true}};
  float z = 200;
  for (const Case& c : cases) {
    // The springs of earlier cases stay in the world, so each case gets its own stretch: z 220,
    // 240, 260, 280.
    z += 20;
    engine::physics()->set_gravity({0, -9.81f, 0});
    p->rb->set_velocity({0, 0, 0});
    // With his behaviour off, the runner's own updates don't write the velocity being checked.
    p->set_enabled(false);
    GameObject* spring = still_trigger("spring", {0, 0.5f, z});
    spring->add<game::Onhaveitemgiay>();
    game::PlayermuvingShared::isplay = c.run;
    // Made five units short and then moved on, so that the spring sees it enter.
    GameObject* other = body(c.tag, {0, 0.5f, z - 5});
    frames(2);
    other->transform.set_position({0, 0.5f, z});
    frames(2);
    EXPECT_EQ(engine::physics()->gravity().y == -15.0f, c.throws) << c.tag << " " << c.run;
    // Thrown at 5 up; a step of gravity may have passed since.
    EXPECT_EQ(p->rb->velocity().y > 4.0f, c.throws) << c.tag << " " << c.run;
    engine::destroy(other);
  }
  game::PlayermuvingShared::isplay = false;
  engine::physics()->set_gravity({0, -9.81f, 0});
}

TEST_F(PickupFixture, SceneryCoinGoesWhenTheRunIsOverAwayFromTheStart) {
  auto make = [] {
    GameObject* o = GameObject::create("coin");
    GameObject* model = GameObject::create("model", o);
    o->add<game::coin>()->rotaychidcoimian = model;
    return engine::Ref<GameObject>(o);
  };
  engine::Ref<GameObject> at_start = make();
  frames(80);
  EXPECT_TRUE(at_start);  // the runner stands at the start line
  EXPECT_NE(at_start->child(0)->transform.local_rotation(), glm::quat(1, 0, 0, 0));
  runner_to(40);
  // Away from the start the run flag is what keeps a coin: the new one lives while it is up, and a
  // frame after it drops both are gone.
  game::PlayermuvingShared::isplay = true;
  engine::Ref<GameObject> running = make();
  frames(2);
  EXPECT_TRUE(running);
  game::PlayermuvingShared::isplay = false;
  frames(1);
  EXPECT_FALSE(running);
  EXPECT_FALSE(at_start);
}

}  // namespace
