// The gun: one shot per pickup, what a shot does to what it meets, and how long shots and
// explosions last.
#include "game/runner/GunShooterControl.h"
#include "game/runner/ProjectileFire.h"
#include "tests/game/runner/powerup_fixture.h"

namespace powerup_test {
namespace {

using game::GunShooterControl;
using game::ManageritemFlags;
using game::Playermuving;

struct GunFixture : PowerUpFixture {
  void SetUp() override {
    PowerUpFixture::SetUp();
    // Standing still, so nothing but the shot reaches what stands ahead.
    Playermuving::speedmuving = 0;
  }
  int alive(const char* name) const {
    int n = 0;
    for (const auto& o : eng.objects()) n += o->name() == name && !o->destroying() && o->active_in_hierarchy();
    return n;
  }
  // The runner stands still here: the pickup is put on him.
  void take_gun() {
    put("gun", 0);
    frames(2);
  }
  int shots() const { return alive("ProjectileGun"); }
  int explosions() const { return alive("EffectFire"); }
  void fire() { GunShooterControl::instanceGunShooterControl->PressGunShooter(); }
  // A tagged face 12 ahead in the runner's lane, under an obstacle root unless `loose`.
  engine::GameObject* face(const std::string& tag, bool loose = false) {
    engine::GameObject* root = loose ? nullptr : engine::GameObject::create("obstacle");
    engine::GameObject* f = engine::GameObject::create("face", root);
    f->set_tag(tag);
    f->transform.set_position({pos().x, 1.1f, pos().z + 12});
    f->add<engine::BoxCollider>(glm::vec3(2.2f, 2.6f, 0.4f));
    return loose ? f : root;
  }
};

TEST_F(GunFixture, OneShotPerPickupWhileTheGunShowsFor0Point7Seconds) {
  take_gun();
  seconds(0.2);
  EXPECT_TRUE(shown(p->GunOfPlayer));
  EXPECT_EQ(shots(), 1);
  seconds(0.55);
  EXPECT_FALSE(shown(p->GunOfPlayer));
  seconds(1);
  EXPECT_EQ(shots(), 1) << "no second shot from the same pickup";
  EXPECT_TRUE(ManageritemFlags::gun) << "the bar runs on after the shot";
}

TEST_F(GunFixture, NoFiringObjectNoShot) {
  engine::destroy(GunShooterControl::instanceGunShooterControl->game_object());
  frames(1);
  take_gun();
  seconds(0.3);
  EXPECT_EQ(shots(), 0);
  EXPECT_TRUE(shown(p->GunOfPlayer)) << "the gun still shows";
  seconds(0.5);
  EXPECT_FALSE(shown(p->GunOfPlayer));
}

TEST_F(GunFixture, KeyAFires) {
  eng.input().push_key(engine::Key::a);
  frames(2);
  EXPECT_EQ(shots(), 1);
}

struct HitCase {
  const char* tag;
  bool loose;           // a face with no obstacle above it
  bool explodes;        // an explosion appears
  bool hides;           // the whole obstacle goes
  double shot_removed;  // seconds after the hit (negative: it flies on)
};

class ShotMeets : public GunFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ShotMeets, Acts) {
  const HitCase& c = GetParam();
  engine::Ref<engine::GameObject> target = face(c.tag, c.loose);
  engine::Ref<engine::GameObject> part = c.loose ? target.get() : target->child(0);
  fire();
  // Until it gets there.
  int f = 0;
  while (shots() == 1 && explosions() == 0 && f < 120) {
    frames(1);
    ++f;
    if (engine::GameObject* s = engine::find_object("ProjectileGun")) {
      if (s->transform.position().z >= part->transform.position().z - 0.6f) break;
    }
  }
  frames(2);
  EXPECT_EQ(explosions(), c.explodes ? 1 : 0);
  EXPECT_EQ(!target->active_self(), c.hides);
  EXPECT_TRUE(part->active_self()) << "the part itself is never the one hidden";
  if (c.shot_removed == 0) {
    EXPECT_EQ(shots(), 0) << "removed at once";
  } else if (c.shot_removed > 0) {
    seconds(c.shot_removed - 0.1);
    EXPECT_EQ(shots(), 1);
    seconds(0.15);
    EXPECT_EQ(shots(), 0);
  } else {
    EXPECT_EQ(shots(), 1) << "flies on";
  }
  if (c.explodes) {
    // The explosion goes by itself a second after it appeared, long after the shot.
    seconds(0.7);
    EXPECT_EQ(explosions(), 1);
    seconds(0.2);
    EXPECT_EQ(explosions(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tags, ShotMeets,
    ::testing::Values(HitCase{"die", false, true, true, 0.2}, HitCase{"ship", false, true, true, 0.2},
                      HitCase{"headship", false, true, true, 0.2}, HitCase{"thanhchan", false, true, true, 0.2},
                      HitCase{"die", true, true, false, 0.2}, HitCase{"taucat", false, false, false, 0},
                      HitCase{"upcamera", false, false, false, 0}, HitCase{"cau", false, false, false, -1}),
    [](const ::testing::TestParamInfo<HitCase>& i) {
      return std::string(i.param.tag) + (i.param.loose ? "_loose" : "");
    });

TEST_F(GunFixture, AShotThatMeetsNothingGoesAfterTwoSeconds) {
  fire();
  seconds(1.9);
  EXPECT_EQ(shots(), 1);
  EXPECT_GT(engine::find_object("ProjectileGun")->transform.position().z, pos().z + 40) << "straight down the track";
  seconds(0.15);
  EXPECT_EQ(shots(), 0);
}

}  // namespace
}  // namespace powerup_test
