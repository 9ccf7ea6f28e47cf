// The world moving back in the middle of a move: each move goes on exactly as it would have, the
// same frame by frame, wherever in it the world moved. Each case runs twice from the same start,
// 1280 further along: once with the world moved back part-way through, once without. Frames of
// 1/64 s make every forward move a whole number of 64ths, exact at both distances, so what is
// compared differs by rounding of the start alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/world_shift.h"
#include "game/level/coins_level.h"
#include "game/level/track_parts.h"
#include "game/track/Chekdestroi.h"
#include "game/track/recentre.h"
#include "tests/game/runner/powerup_fixture.h"

namespace {

using game::ManageritemFlags;
using game::Playermuving;
using game::Recentre;
using game::UImanager;

// The light world of the power-up tests (a floor, the runner in full gear, the screens' clocks).
struct World : powerup_test::PowerUpFixture {
  void TestBody() override {}
};

struct ShiftCase {
  const char* name;
  std::function<void(World&)> begin;  // starts the move
  int shift_after;                    // frames into the move when the world moves back
  int frames;                         // frames watched
  // What must go on unchanged, measured from the runner where a place is wanted.
  std::function<std::vector<float>(World&)> look;
};

engine::GameObject* coin_at(glm::vec3 at) {
  engine::GameObject* c = engine::instantiate(engine::find_template(game::level::coins::kCoin), at);
  c->get<game::Chekdestroi>()->set_enabled(true);
  return c;
}

std::vector<float> place_from_runner(World& w, const engine::Ref<engine::GameObject>& o) {
  if (!o) return {0, 0, 0, 0};
  const glm::vec3 d = o->transform.position() - w.pos();
  return {1, d.x, d.y, d.z};
}

struct Watched {
  std::vector<std::vector<float>> frames;
  std::vector<float> progress;  // how far he ran since the move began
  uint64_t shifts = 0;
};

Watched watch(const ShiftCase& c, bool move_back) {
  World w;
  w.SetUp();
  // As far along as an hour's run, once 1280 further than the other time.
  engine::shift_world({0, 0, (move_back ? 2 : 1) * Recentre::kBy});
  w.frames(2);
  c.begin(w);
  Watched out;
  const uint64_t shifts = engine::world_shift_count();
  const double from = w.pos().z - engine::world_shift_total().z;
  for (int i = 0; i < c.frames; ++i) {
    if (move_back && i == c.shift_after) Recentre::now();
    w.fx.frames(1, 1.0 / 64);
    out.frames.push_back(c.look(w));
    out.progress.push_back(static_cast<float>(w.pos().z - engine::world_shift_total().z - from));
  }
  out.shifts = engine::world_shift_count() - shifts;
  w.TearDown();
  return out;
}

engine::Ref<engine::GameObject> held;  // the case's own object, looked at frame by frame

const ShiftCase kCases[] = {
    {"jump", [](World& w) { w.p->Jump(); }, 12, 60,
     [](World& w) {
       return std::vector<float>{w.pos().y, w.rb->velocity().y, float(w.p->alowjupm)};
     }},
    {"roll", [](World& w) { w.p->start_routine(w.p->Muvingdow()); }, 10, 45,
     [](World& w) {
       return std::vector<float>{w.pos().y, w.p->capsule->height(), w.p->capsule->center().y};
     }},
    {"lane_change", [](World& w) { w.p->start_routine(w.p->Muvingleft()); }, 6, 40,
     [](World& w) {
       return std::vector<float>{w.pos().x, w.rb->velocity().x};
     }},
    {"jetpack", [](World& w) { w.take("bay"); }, 60, 240,
     [](World& w) {
       return std::vector<float>{w.pos().y, w.pos().x, float(ManageritemFlags::baycoin), float(w.rb->use_gravity())};
     }},
    {"train_passing",
     [](World& w) {
       game::level::register_obstacle_templates(w.eng);
       held =
           engine::instantiate(w.eng.find_template(game::level::obstacle::kMovingTrain), {-2.5f, 1.6f, w.pos().z + 45});
     },
     30, 150,
     [](World& w) {
       std::vector<float> v = place_from_runner(w, held);
       if (held) {
         if (engine::GameObject* body = held->find_child("tauchetdi")) {
           const glm::vec3 d = body->transform.position() - w.pos();
           v.insert(v.end(), {d.x, d.y, d.z});
         }
       }
       v.push_back(w.pos().x);
       return v;
     }},
    {"magnet_pulling",
     [](World& w) {
       w.take("namcham");
       held = coin_at({2.5f, 0.5f, w.pos().z + 6});
     },
     4, 30,
     [](World& w) {
       std::vector<float> v = place_from_runner(w, held);
       v.push_back(float(UImanager::coin_));
       return v;
     }},
    // Taken in the very frame the world moves: counted once.
    {"coin_collected",
     [](World& w) {
       held = coin_at({w.pos().x, w.pos().y, w.pos().z + 0.9f});
     },
     0, 30,
     [](World& w) {
       std::vector<float> v = place_from_runner(w, held);
       v.push_back(float(UImanager::coin_));
       return v;
     }},
};

class WorldMovedBack : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(WorldMovedBack, TheMoveGoesOnAsIfNothingHadHappened) {
  const ShiftCase& c = GetParam();
  const Watched still = watch(c, false);
  const Watched moved = watch(c, true);
  EXPECT_EQ(still.shifts, 0u);
  ASSERT_EQ(moved.shifts, 1u);
  ASSERT_EQ(moved.frames.size(), still.frames.size());
  for (size_t i = 0; i < still.frames.size(); ++i) {
    ASSERT_EQ(moved.frames[i].size(), still.frames[i].size()) << "frame " << i;
    for (size_t k = 0; k < still.frames[i].size(); ++k) {
      EXPECT_NEAR(moved.frames[i][k], still.frames[i][k], 2e-3f) << "frame " << i << ", value " << k;
    }
    EXPECT_NEAR(moved.progress[i], still.progress[i], 2e-3f) << "frame " << i;
  }
  held = {};
}

// Each case must show its move happening at all, or the comparison proves nothing.
TEST(WorldMovedBackCases, EachMoveHappensWhileTheWorldMoves) {
  struct Sign {
    const char* name;
    std::function<bool(const Watched&)> happened;
  };
  const auto value = [](const Watched& w, size_t frame, size_t k) { return w.frames.at(frame).at(k); };
  const Sign signs[] = {
      {"jump", [&](const Watched& w) { return value(w, 12, 0) > 2.0f; }},
      {"roll", [&](const Watched& w) { return value(w, 12, 1) == 1.0f; }},
      {"lane_change", [&](const Watched& w) { return value(w, 6, 1) != 0.0f && value(w, 39, 0) == 2.5f; }},
      {"jetpack", [&](const Watched& w) { return value(w, 60, 2) == 1.0f && value(w, 60, 0) > 5.0f; }},
      // The carriage has rolled toward him by the time the world moves.
      {"train_passing", [&](const Watched& w) { return value(w, 30, 6) < value(w, 0, 6) - 10.0f; }},
      // Pulled across toward him: closer sideways when the world moves than when it was laid.
      {"magnet_pulling", [&](const Watched& w) { return value(w, 4, 1) < 2.4f && w.frames.back().back() == 1.0f; }},
      {"coin_collected",
       [&](const Watched& w) { return value(w, 0, 0) == 0.0f && value(w, 0, 4) == 1.0f && value(w, 29, 4) == 1.0f; }},
  };
  for (const Sign& s : signs) {
    SCOPED_TRACE(s.name);
    const ShiftCase* c = nullptr;
    for (const ShiftCase& k : kCases) {
      if (std::string(k.name) == s.name) c = &k;
    }
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(s.happened(watch(*c, true)));
    held = {};
  }
}

INSTANTIATE_TEST_SUITE_P(Moves, WorldMovedBack, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
