// Keyframed clips: interpolation, the tracks they drive, events, and the clock they follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "tests/support/support.h"

using namespace engine;

namespace {

// Builds small clips in code, steps the engine by frames of known length and compares the result
// with values worked out by hand. Interpolation is checked directly through Clip::sample, with no
// engine at all. The other tests need this fixture, which adds the Animation system before any
// object is made, and then go through a ClipPlayer or an Animator on a GameObject. Callbacks write
// into local variables or a log string, so both the values and the order in which they arrive can
// be checked. frames(n) advances n sixtieths of a second.
struct AnimFixture : testing_support::EngineFixture {
  AnimFixture() { engine->add_system<Animation>(); }
};

Clip::Track value_track(Interp i, std::vector<Keyframe> keys) {
  Clip::Track t;
  t.channel = Channel::value;
  t.interp = i;
  t.keys = std::move(keys);
  return t;
}

}  // namespace

TEST(Clip, Interpolation) {
  // A peak of 10 between two zeros, so a wrong segment, a missed clamp or a lost key shows up as a
  // different number.
  const std::vector<Keyframe> keys = {{0, glm::vec4(0)}, {1, glm::vec4(10)}, {2, glm::vec4(0)}};
  struct Case {
    Interp interp;
    float t, want;
  };
  // Times before the first key and after the last take the end key's value, and a step key takes
  // hold exactly at its own time. Smooth at 0.25 is 3t² - 2t³ = 0.15625 of the way to 10. Spline
  // at 0.5 gives 6.25 because the end key uses the one-sided slope of 10 and the middle key has
  // slope 0: 5 + 10/8. Repeating the end key as its own neighbour would give 5.625.
  const Case cases[] = {
      {Interp::linear, -1.0f, 0.0f},
      {Interp::linear, 0.5f, 5.0f},
      {Interp::linear, 1.5f, 5.0f},
      {Interp::linear, 3.0f, 0.0f},
      {Interp::step, 0.99f, 0.0f},
      {Interp::step, 1.0f, 10.0f},
      {Interp::smooth, 0.25f, 1.5625f},
      {Interp::smooth, 1.0f, 10.0f},
      // Catmull-Rom: through every key, and rounder than a straight line between them.
      {Interp::spline, 1.0f, 10.0f},
      {Interp::spline, 0.5f, 6.25f},
      {Interp::spline, 1.5f, 6.25f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Clip::sample(value_track(c.interp, keys), c.t).x, c.want, 1e-4f)
        << "interp " << static_cast<int>(c.interp) << " at " << c.t;
  }
}

TEST(Clip, QuaternionKeysTurnTheShortWayEulerKeysAsWritten) {
  Clip c;
  c.rotation("", {{0.0f, quat_from_euler({0, 10, 0})}, {1.0f, quat_from_euler({0, 350, 0})}});
  c.euler("", {{0.0f, {0, 0, 0}}, {1.0f, {0, 720, 0}}});
  // Tracks keep the order they were added in: 0 is the quaternion track, 1 the Euler one. A
  // sampled rotation is packed as x, y, z, w, while the glm::quat constructor takes w first, hence
  // the reordering below.
  const glm::vec4 q = Clip::sample(c.tracks()[0], 0.5f);
  EXPECT_NEAR(euler_from_quat(glm::quat(q.w, q.x, q.y, q.z)).y, 0.0f, 0.01f);  // through 0, not 180
  EXPECT_NEAR(Clip::sample(c.tracks()[1], 0.25f).y, 180.0f, 1e-3f);            // two whole turns
}

TEST(ClipPlayer, DrivesTransformsActiveFlagsAndSetters) {
  AnimFixture f;
  GameObject* root = GameObject::create("rig");
  GameObject* arm = GameObject::create("arm", root);
  GameObject* hand = GameObject::create("hand", arm);
  GameObject* badge = GameObject::create("badge", root);
  float alpha = -1;
  glm::vec4 tint(0);
  auto clip = std::make_shared<Clip>("show");
  // Track paths start at the player's object: an empty path is that object itself, and "arm/hand"
  // walks down from it. The value and color tracks have no built-in property to write to, so they
  // hand each sample to a callback along with the object they found.
  clip->position("arm", {{0.0f, {0, 0, 0}}, {1.0f, {0, 2, 0}}})
      .euler("arm/hand", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 90}}})
      .scale("hand", {{0.0f, {1, 1, 1}}, {1.0f, {3, 3, 3}}})  // a bare name is found anywhere below
      .active("badge", {{0.0f, false}, {0.5f, true}})
      .value("", {{0.0f, 0.0f}, {1.0f, 1.0f}}, [&](GameObject&, float v) { alpha = v; })
      .color("badge", {{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 1}}}, [&](GameObject& o, const glm::vec4& c) {
        EXPECT_EQ(o.name(), "badge");
        tint = c;
      });
  auto* player = root->add<ClipPlayer>(clip);
  int finished = 0;
  player->on_finished = [&](ClipPlayer&) { ++finished; };
  EXPECT_FALSE(player->is_playing());  // nothing plays until told to
  // The clip handed to the constructor can be played by its name.
  EXPECT_TRUE(player->play("show"));

  // 15 frames are 0.25 s of a 1 s clip: y is 2 * 0.25, the angle 90 * 0.25, the scale 1 + 2 * 0.25
  // and the red channel 1 - 0.25. The badge's flag does not turn on until 0.5 s.
  f.frames(15);  // a quarter of the way
  EXPECT_NEAR(arm->transform.local_position().y, 0.5f, 1e-4f);
  EXPECT_NEAR(euler_from_quat(hand->transform.local_rotation()).z, 22.5f, 1e-3f);
  EXPECT_NEAR(hand->transform.local_scale().x, 1.5f, 1e-4f);
  EXPECT_FALSE(badge->active_self());
  EXPECT_NEAR(alpha, 0.25f, 1e-4f);
  EXPECT_NEAR(tint.x, 0.75f, 1e-4f);

  // 75 frames in all, 1.25 s. The player stops by itself at 1 s and reports the finish once, not
  // on each later frame.
  f.frames(60);  // past the end: a one-shot holds its last keys
  EXPECT_TRUE(badge->active_self());
  EXPECT_FLOAT_EQ(arm->transform.local_position().y, 2.0f);
  EXPECT_FLOAT_EQ(alpha, 1.0f);
  EXPECT_FALSE(player->is_playing());
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(player->play("missing"));
}

TEST(ClipPlayer, EventsFireOncePerPassInTimeOrder) {
  struct Case {
    const char* name;
    bool loop;
    std::vector<double> frames;  // frame lengths
    std::string want;
  };
  // The clip is 0.2 s long. 22 small frames make 0.367 s, past the second lap's 'c' at 0.3 but
  // short of the third lap at 0.4. The last case adds up to 0.707 s: three full laps and a fourth
  // as far as its 'c' at 0.7, with several laps' events due in a single frame.
  const Case cases[] = {
      {"one-shot, small frames", false, std::vector<double>(60, 1.0 / 60), "abc"},
      {"one-shot, one long frame", false, {0.3, 0.3}, "abc"},
      {"looping, small frames", true, std::vector<double>(22, 1.0 / 60), "abcabc"},
      {"looping, laps within one frame", true, {0.04, 1.0 / 3, 1.0 / 3}, "abcabcabcabc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimFixture f;
    std::string log;
    auto clip = std::make_shared<Clip>("beat", c.loop);
    // Added out of order; each is heard at its own time. The one at 0 fires on the first frame.
    clip->event(0.1f, [&](GameObject&) { log += 'c'; })
        .event(0.0f, [&](GameObject&) { log += 'a'; })
        .event(0.05f, [&](GameObject&) { log += 'b'; })
        .set_length(0.2f);
    GameObject* o = GameObject::create("beat");
    o->add<ClipPlayer>(clip)->play(clip);
    for (double dt : c.frames) f.engine->frame(dt);
    EXPECT_EQ(log, c.want);
  }
}

TEST(ClipPlayer, AnEventThatPlaysAnotherClipEndsTheOldPass) {
  AnimFixture f;
  std::string log;
  auto second = std::make_shared<Clip>("second");
  second->event(0.0f, [&](GameObject&) { log += '2'; });
  auto first = std::make_shared<Clip>("first");
  first->event(0.1f, [&](GameObject& o) {
    log += '1';
    o.get<ClipPlayer>()->play("second");
  });
  first->event(0.2f, [&](GameObject&) { log += 'x'; });
  GameObject* o = GameObject::create("o");
  auto* p = o->add<ClipPlayer>();
  // The event looks the second clip up by name, so it has to be registered before the first one
  // plays.
  p->add_clip(second);
  p->play(first);
  f.engine->frame(0.3);  // both of the first clip's events are due in this frame
  f.frames(2);
  // The 'x' at 0.2 s was already due when the event at 0.1 s switched clips. It must be dropped,
  // because the pass it belonged to is over.
  EXPECT_EQ(log, "12");
  EXPECT_EQ(p->clip(), second.get());
}

TEST(ClipPlayer, AutoplayStartsOverWheneverTheObjectShows) {
  AnimFixture f;
  auto clip = std::make_shared<Clip>("blink", true);
  clip->position("", {{0.0f, {0, 0, 0}}, {1.0f, {0, 1, 0}}});
  GameObject* o = GameObject::create("o");
  // With the second argument true the player starts on being added, without a call to play().
  auto* p = o->add<ClipPlayer>(clip, true);
  EXPECT_TRUE(p->is_playing());
  f.frames(30);
  EXPECT_NEAR(p->time(), 0.5f, 1e-4f);
  o->set_active(false);
  f.frames(10);
  o->set_active(true);
  // Checked before another frame runs: showing the object rewinds at once, rather than going on
  // from 0.5.
  EXPECT_FLOAT_EQ(p->time(), 0.0f);
}

// The pause countdown: real-time animation goes on while the game is frozen; scaled does not.
TEST(AnimationClock, RealTimeRunsWhileTheTimeScaleIsZero) {
  struct Case {
    const char* name;
    bool animator;
    AnimTime mode;
    bool advances;
  };
  const Case cases[] = {
      {"clip player, scaled", false, AnimTime::scaled, false},
      {"clip player, real", false, AnimTime::real, true},
      {"animator, scaled", true, AnimTime::scaled, false},
      {"animator, real", true, AnimTime::real, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimFixture f;
    int ticks = 0;
    GameObject* o = GameObject::create("countdown");
    // Lets both kinds of player share the checks below; each branch binds it to its own clock.
    std::function<float()> now;
    if (c.animator) {
      auto ctl = std::make_shared<AnimatorController>();
      AnimLayer L;
      AnimState s;
      s.name = "count";
      s.length = 3.0f;
      s.loop = false;
      // The pose does nothing, since only the state's clock and events matter here.
      s.pose = [](PoseContext&) {};
      for (float t : {1.0f, 2.0f, 3.0f}) s.events.push_back({t, false, "", [&](GameObject&) { ++ticks; }});
      L.states = {s};
      ctl->layers.push_back(L);
      auto* a = o->add<Animator>(ctl);
      a->set_time_mode(c.mode);
      now = [a] { return a->state_time(); };
    } else {
      auto clip = std::make_shared<Clip>("count");
      for (float t : {1.0f, 2.0f, 3.0f}) clip->event(t, [&](GameObject&) { ++ticks; });
      auto* p = o->add<ClipPlayer>(clip);
      p->set_time_mode(c.mode);
      p->play(clip);
      now = [p] { return p->time(); };
    }
    // One frame at normal speed first, so both clocks have started and read 1/60 s before the
    // freeze. A real-time clock then ends at 2.517 s, past the events at 1 and 2 but not the one
    // at 3.
    f.frames(1);
    time::set_scale(0.0f);
    f.frames(150);  // 2.5 s of real time
    if (c.advances) {
      EXPECT_NEAR(now(), 2.5f + 1.0f / 60, 1e-3f);
      EXPECT_EQ(ticks, 2);
    } else {
      EXPECT_NEAR(now(), 1.0f / 60, 1e-4f);
      EXPECT_EQ(ticks, 0);
    }
    // The scale is set globally, not on the fixture, so it is put back before the next case runs
    // its first frame.
    time::set_scale(1.0f);
  }
}
