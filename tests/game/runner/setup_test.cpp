// The runner as the level builds it: the stored character and board are the ones shown, bad
// stored values fall back, and the animator follows the movement flags.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/store/store.h"
#include "game/class_state.h"
#include "game/data/managerdata.h"
#include "game/game.h"
#include "game/level/runner_prefab.h"
#include "game/runner/Playermuving.h"
#include "tests/support/support.h"

namespace {

using game::Playermuving;

// There is no SetUp: each test calls build() itself, because the stored names have to be written
// before the runner is built from them. Playermuving keeps static state, such as the current
// player and isplay, so it is reset before each build and again in TearDown to keep one test from
// leaking into the next.
struct SetupTest : ::testing::Test {
  testing_support::EngineFixture fx;
  engine::Engine& eng = *fx.engine;
  // An empty argument writes nothing to the store, leaving the runner to its defaults. The
  // subsystems are added first, then the names are stored, and only then is the runner built,
  // since the choice of model and board is made from the store.
  Playermuving* build(const std::string& character, const std::string& board) {
    game::reset_class_state();
    game::add_subsystems(eng, std::nullopt);
    if (!character.empty()) engine::store().set_string("nowcharacter", character);
    if (!board.empty()) engine::store().set_string("selectedvan", board);
    engine::store().flush();
    eng.begin_batch();
    engine::GameObject::create("data")->add<game::managerdata>();
    auto parts = game::level::build_runner({0, 0.8f, 0}, true);
    eng.end_batch();
    return parts.movement;
  }
  // Gives the names in list order and keeps repeats, so an object listed twice appears twice. Only
  // the object's own switch counts, so a chosen board is reported even under a hidden parent; null
  // entries are skipped.
  static std::vector<std::string> shown(const std::vector<engine::Ref<engine::GameObject>>& list) {
    std::vector<std::string> out;
    for (auto& o : list) {
      if (o && o->active_self()) out.push_back(o->name());
    }
    return out;
  }
  void TearDown() override { game::reset_class_state(); }
};

TEST_F(SetupTest, StoredCharacterAndBoardAreShown) {
  Playermuving* p = build("nv_akane", "vantron");
  ASSERT_TRUE(p->playermodol);
  EXPECT_EQ(p->playermodol->name(), "nv_akane");
  EXPECT_EQ(shown(p->Allplayer), (std::vector<std::string>{"nv_akane"}));
  ASSERT_TRUE(p->animationPlayer);
  // The animator must be the one on the shown model. One from another character would take the
  // flags without moving what the player sees.
  EXPECT_EQ(p->animationPlayer->game_object(), p->playermodol.get());
  ASSERT_TRUE(p->GunOfPlayer);
  EXPECT_TRUE(p->GunOfPlayer->is_descendant_of(p->playermodol.get()));
  // The boards are kept per character, so the list is picked by the character's index. value()
  // throws if the name is unknown, which fails the test here instead of reading a wrong list.
  const int akane = game::managerdata::character_index("nv_akane").value();
  EXPECT_EQ(shown(p->vantranformlist[akane]), (std::vector<std::string>{"vantron"}));
  EXPECT_EQ(shown(p->vantranformdownlist), (std::vector<std::string>{"vantron"}));
  EXPECT_EQ(Playermuving::player.get(), p);
  EXPECT_FALSE(Playermuving::isplay);
  // The sneakers follow the character's feet.
  EXPECT_TRUE(p->giayleft->is_descendant_of(p->playermodol.get()));
}

TEST_F(SetupTest, ChoosingTheBoardAgainShowsTheSameBoards) {
  Playermuving* p = build("", "vancamap");
  EXPECT_EQ(shown(p->vantranformlist[1]), (std::vector<std::string>{"vancamap"}));
  // The second call appends the same three boards, giving 6 entries, so entry 2 and entry 5 are
  // one object. That is why the chosen name is expected twice in the list.
  p->loaddatavan();
  // The list holds every board twice now (it grows at every call); still only one board shows.
  ASSERT_EQ(p->vantranformlist[1].size(), 6u);
  EXPECT_EQ(p->vantranformlist[1][2].get(), p->vantranformlist[1][5].get());
  EXPECT_EQ(shown(p->vantranformlist[1]), (std::vector<std::string>{"vancamap", "vancamap"}));
  int boards_shown = 0;
  // Counting the holder's children sees each board once, unlike the list, so this is the check
  // that a single board is really visible.
  for (engine::GameObject* c : p->vantranform[1]->children()) boards_shown += c->active_self() ? 1 : 0;
  EXPECT_EQ(boards_shown, 1);
}

TEST_F(SetupTest, StoredNamesOfNoModelFallBackToTheDefaults) {
  // Emptied before the build, so the messages looked for below can only come from this runner's
  // bad names.
  engine::log::clear_recent();
  Playermuving* p = build("nv_nobody", "skateboard");
  ASSERT_TRUE(p->playermodol);
  EXPECT_EQ(p->playermodol->name(), "nvgirl");
  EXPECT_TRUE(engine::log::recent_contains("nv_nobody"));
  EXPECT_TRUE(engine::log::recent_contains("skateboard"));
  EXPECT_EQ(shown(p->vantranformlist[1]), (std::vector<std::string>{"vanchinh"}));
  // The store keeps what the player had; only the runner's choice falls back.
  EXPECT_EQ(engine::store().get_string("nowcharacter"), "nv_nobody");
}

// Checks flag by flag that set_flag reaches the animator and leads to the expected state. Two
// frames are given after every change before the state is read or the next flag is set.
TEST_F(SetupTest, AnimatorFollowsTheMovementFlags) {
  Playermuving* p = build("", "");
  engine::Animator* a = p->animationPlayer.get();
  ASSERT_NE(a, nullptr);
  fx.frames(2);
  EXPECT_EQ(a->current_state(), "idle");
  struct Case {
    const char* flag;
    const char* state;
  };
  for (Case c : {Case{"play", "run"}, Case{"jump", "jump"}, Case{"nam", "roll"}, Case{"muvinftoright", "side_right"},
                 Case{"muvingtolef", "side_left"}, Case{"die", "fall"}}) {
    p->set_flag(c.flag, true);
    fx.frames(2);
    EXPECT_EQ(a->current_state(), c.state) << c.flag;
    // play stays on so that the later moves start from a running character, while the others are
    // cleared to keep them from competing with the next case. The std::string is needed because
    // comparing two char pointers would compare addresses, not text.
    if (std::string(c.flag) != "play") p->set_flag(c.flag, false);
    fx.frames(2);
  }
  p->set_flag("van", true);
  fx.frames(2);
  EXPECT_EQ(a->current_state(), "ride");
}

// The model's place is noted before the run pose changes it, and has to come back exactly, with no
// tolerance. The runner's body must meanwhile be at the point it was built at, (0, 0.8, 0).
TEST_F(SetupTest, RunStartPoseFacesForwardAndHidesTheProps) {
  Playermuving* p = build("", "");
  fx.frames(1);
  const glm::vec3 home = p->playermodol->transform.position();
  p->muvingtomodelonthestart();
  p->intheplaysceenmain();
  EXPECT_NEAR(p->playermodol->transform.forward().z, 1.0f, 1e-4);
  EXPECT_EQ(p->transform().position(), glm::vec3(0, 0.8f, 0));
  for (auto& prop : p->biinhxit) EXPECT_FALSE(prop->active_self());
  // Back to where the menu showed her, not somewhere new.
  p->playagainanimation();
  EXPECT_EQ(p->playermodol->transform.position(), home);
}

TEST_F(SetupTest, IdleOnTheMenuTheCharacterStaysAtHome) {
  Playermuving* p = build("", "");
  // No floor here: the body stays put instead of falling faster and faster.
  p->rb->set_use_gravity(false);
  fx.frames(1);
  const glm::vec3 home = p->playermodol->transform.position();
  const glm::vec3 facing = p->playermodol->transform.euler_angles();
  // Samples once every 60 frames for 2700 frames. Each sample is compared with the first pose, not
  // the previous one, so a drift too small to notice in one second still adds up and fails, and
  // the message tells when.
  for (int s = 0; s < 45; ++s) {
    fx.frames(60);
    ASSERT_LT(glm::length(p->playermodol->transform.position() - home), 1e-4f) << "after " << s + 1 << " s";
    ASSERT_LT(glm::length(p->playermodol->transform.euler_angles() - facing), 1e-3f);
  }
}

}  // namespace
