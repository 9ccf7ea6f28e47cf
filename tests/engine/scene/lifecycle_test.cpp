// Objects, behaviours and scenes: the order the engine calls game code in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/support.h"

using namespace engine;

namespace {

// Checks the order in which the engine calls behaviours by having them write to one shared list.
// Logger adds its id and the name of the call, such as "a.awake", and a test compares the list
// with the expected order. SetUp empties the list before each test, and take returns it and
// empties it again, so an expectation covers only what happened since the last take. Small
// behaviours declared inside the tests cover what Logger cannot: lookups, destroying, spawning and
// pauses.
std::vector<std::string> g_log;

class Logger : public Behaviour {
 public:
  explicit Logger(std::string id) : id_(std::move(id)) {}
  void awake() override { g_log.push_back(id_ + ".awake"); }
  void on_enable() override { g_log.push_back(id_ + ".enable"); }
  void start() override { g_log.push_back(id_ + ".start"); }
  void fixed_update() override { g_log.push_back(id_ + ".fixed"); }
  void update() override { g_log.push_back(id_ + ".update"); }
  void late_update() override { g_log.push_back(id_ + ".late"); }
  void on_disable() override { g_log.push_back(id_ + ".disable"); }
  void on_destroy() override { g_log.push_back(id_ + ".destroy"); }

 private:
  std::string id_;
};

struct LifecycleTest : ::testing::Test {
  // Must stay above eng: members are initialised in the order they are declared, and eng is bound
  // to the engine that fx holds.
  testing_support::EngineFixture fx;
  Engine& eng = *fx.engine;
  void SetUp() override { g_log.clear(); }
  std::vector<std::string> take() {
    auto out = g_log;
    g_log.clear();
    return out;
  }
};

TEST_F(LifecycleTest, SceneBuildCreatesEverythingThenEveryAwakeThenEveryStart) {
  eng.register_scene("level", [] {
    // Each awake sees the whole scene already built.
    struct Peek : Behaviour {
      // "b" is created last in this scene, so finding it proves that no awake ran until the build
      // was over.
      void awake() override { g_log.push_back(find_object("b") ? "a.sees-b" : "a.blind"); }
    };
    GameObject::create("a")->add<Peek>();
    GameObject::create("a2")->add<Logger>("a");
    GameObject* hidden = GameObject::create("hidden");
    hidden->add<Logger>("h");
    // Hidden while the scene is still being built, before its awake is due, so "h" is missing from
    // the first two lists.
    hidden->set_active(false);
    GameObject::create("b")->add<Logger>("b");
  });
  eng.load_scene_now("level");
  EXPECT_EQ(take(),
            (std::vector<std::string>{"a.sees-b", "a.awake", "a.enable", "b.awake", "b.enable", "a.start", "b.start"}));
  fx.frames(2);  // the second frame runs one 0.02 s step
  // A pass goes through all behaviours before the next pass begins: both updates come before the
  // first late. In the second frame the fixed step comes ahead of the updates.
  EXPECT_EQ(take(), (std::vector<std::string>{"a.update", "b.update", "a.late", "b.late", "a.fixed", "b.fixed",
                                              "a.update", "b.update", "a.late", "b.late"}));
  // The hidden one wakes when first shown, and starts before its first update.
  find_object("b");
  // find_object sees active objects only, so the hidden one has to be picked out of the engine's
  // full list.
  for (auto& o : eng.objects()) {
    if (o->name() == "hidden") o->set_active(true);
  }
  // Awake and enable run inside set_active itself, without a frame; start waits for the frame
  // below.
  EXPECT_EQ(take(), (std::vector<std::string>{"h.awake", "h.enable"}));
  eng.frame(1.0 / 120.0);
  EXPECT_EQ(take()[0], "h.start");
}

TEST_F(LifecycleTest, EnabledControlsPassesNotAwake) {
  GameObject* o = GameObject::create("o");
  o->set_active(false);
  auto* b = o->add<Logger>("x");
  // Switched off while its object is still inactive, so the behaviour has not woken yet. Showing
  // the object then gives awake but neither enable nor start, which wait for set_enabled(true).
  b->set_enabled(false);
  o->set_active(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"x.awake"}));
  fx.frames(3);
  EXPECT_TRUE(take().empty());
  b->set_enabled(true);
  eng.frame(1.0 / 120.0);
  // The list holds no "x.fixed", so this 1/120 s frame must not complete a 0.02 s fixed step.
  EXPECT_EQ(take(), (std::vector<std::string>{"x.enable", "x.start", "x.update", "x.late"}));
  b->set_enabled(false);
  // Setting the same value again does nothing, hence a single "x.disable".
  b->set_enabled(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"x.disable"}));
}

TEST_F(LifecycleTest, HidingAParentDisablesTheSubtreeAndShowingRestoresIt) {
  GameObject* p = GameObject::create("p");
  GameObject* c = GameObject::create("c", p);
  GameObject* off = GameObject::create("off", c);
  off->set_active(false);
  c->add<Logger>("c");
  take();
  p->set_active(false);
  EXPECT_FALSE(c->active_in_hierarchy());
  // Hiding a parent leaves the child's own flag alone. That is how showing the parent can bring
  // back c but not off, which was hidden by itself.
  EXPECT_TRUE(c->active_self());
  EXPECT_EQ(take(), (std::vector<std::string>{"c.disable"}));
  p->set_active(true);
  EXPECT_TRUE(c->active_in_hierarchy());
  EXPECT_FALSE(off->active_in_hierarchy());  // its own flag still holds it down
  EXPECT_EQ(take(), (std::vector<std::string>{"c.enable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheFrameEndAndRefsGoEmpty) {
  struct Killer : Behaviour {
    Ref<GameObject> victim;
    bool alive_after_destroy = false;
    void update() override {
      if (!victim) return;
      destroy(victim);
      // The reference still holds right after destroy, as the object lives until the frame ends.
      // It is empty by the next update, where the check above returns early.
      alive_after_destroy = static_cast<bool>(victim);
    }
  };
  auto* k = GameObject::create("killer")->add<Killer>();
  // The victim's own update comes after the killer's in this frame: it is skipped.
  GameObject* v = GameObject::create("victim");
  GameObject* child = GameObject::create("child", v);
  // The logger sits on the child, so the test also shows that destroying a parent takes its
  // subtree along.
  child->add<Logger>("v");
  k->victim = v;
  Ref<GameObject> ref_child(child);
  Ref<Logger> ref_logger(child->get<Logger>());
  take();
  eng.frame(1.0 / 120.0);
  EXPECT_TRUE(k->alive_after_destroy);
  EXPECT_FALSE(k->victim);
  EXPECT_FALSE(ref_child);
  EXPECT_FALSE(ref_logger);
  const auto log = take();
  // Only the absence of an update and the last two entries are checked, so the test does not
  // depend on what else the frame logged before them.
  EXPECT_EQ(std::count(log.begin(), log.end(), "v.update"), 0);
  EXPECT_EQ(log.back(), "v.destroy");
  EXPECT_EQ(log[log.size() - 2], "v.disable");
}

TEST_F(LifecycleTest, ObjectsMadeDuringAPassRunFromTheNextPass) {
  struct Spawner : Behaviour {
    int made = 0;
    void update() override {
      // The counter goes up on every update, but only the first one spawns, so the second frame
      // logs a single object. Awake and enable run at once, in the middle of the pass.
      if (made++ == 0) GameObject::create("spawned")->add<Logger>("s");
    }
  };
  GameObject::create("spawner")->add<Spawner>();
  eng.frame(1.0 / 120.0);
  // Nothing runs a pass before its start, and start waits for the next frame's passes.
  EXPECT_EQ(take(), (std::vector<std::string>{"s.awake", "s.enable"}));
  eng.frame(1.0 / 120.0);
  EXPECT_EQ(take(), (std::vector<std::string>{"s.start", "s.update", "s.late"}));
}

TEST_F(LifecycleTest, SceneLoadAtFrameEndDisablesThenDestroysAndKeepsWhatIsKept) {
  eng.register_scene("one", [] {
    GameObject::create("x")->add<Logger>("x");
    GameObject* keep = GameObject::create("keep");
    keep->add<Logger>("k");
    keep->keep_across_loads();
    GameObject::create("y")->add<Logger>("y");
  });
  eng.register_scene("two", [] { GameObject::create("z")->add<Logger>("z"); });
  eng.load_scene_now("one");
  GameObject* kept = find_object("keep");
  Ref<GameObject> x(find_object("x"));
  int kept_ticks = 0;
  // The lambda captures nothing and takes the counter as a parameter, because parameters are
  // copied into the coroutine while captures stay in the lambda object. The routine adds one per
  // frame, and the counter must outlive the last frame that runs it.
  auto r = [](int* t) -> Routine {
    for (;;) {
      co_await next_frame();
      ++*t;
    }
  };
  kept->get<Logger>()->start_routine(r(&kept_ticks));
  // An unusual value, so that a load which reset the time scale would show up below.
  eng.time().scale = 0.7f;
  fx.frames(1);
  take();
  load_scene("two");
  EXPECT_TRUE(x);  // not before the frame's end
  eng.frame(1.0 / 120.0);
  const auto log = take();
  // The frame's ordinary updates are logged first, so only the last seven entries are compared.
  // All disables come before the first destroy, the new scene starts within the same frame, and
  // "k" does not appear because its object is kept.
  const std::vector<std::string> tail(log.end() - 7, log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"x.disable", "y.disable", "x.destroy", "y.destroy", "z.awake", "z.enable",
                                            "z.start"}));
  EXPECT_FALSE(x);
  EXPECT_EQ(find_object("keep"), kept);
  EXPECT_EQ(eng.scene_name(), "two");
  EXPECT_FLOAT_EQ(time::scale(), 0.7f);
  // Counted from here, so the result does not depend on how often the routine ran before. Three
  // more frames must give exactly three more ticks, which shows that it survived the load.
  const int before = kept_ticks;
  fx.frames(3);
  EXPECT_EQ(kept_ticks, before + 3);
}

TEST_F(LifecycleTest, TemplatesBuildFreshCopiesThatAwakeTogether) {
  eng.register_template("crate", [] {
    GameObject* root = GameObject::create("crate");
    GameObject* lid = GameObject::create("lid", root);
    lid->transform.set_local_position({0, 1, 0});
    struct Check : Behaviour {
      void awake() override { g_log.push_back(game_object()->find_child("lid") ? "sees-lid" : "no-lid"); }
    };
    root->add<Check>();
    GameObject::create("late-child", root);  // added after the behaviour, still there at awake
    return root;
  });
  // Each instantiate runs the builder anew, which is why a and b differ and Check logs twice. The
  // position goes to the root: the lid, 1 above it, ends up at (5, 1, 10).
  GameObject* a = instantiate(find_template("crate"), {5, 0, 10});
  GameObject* b = instantiate(find_template("crate"), {0, 0, 0}, quat_from_euler({0, 90, 0}));
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(take(), (std::vector<std::string>{"sees-lid", "sees-lid"}));
  EXPECT_NEAR(a->find_child("lid")->transform.position().y, 1.0f, 1e-6);
  EXPECT_NEAR(a->transform.position().z, 10.0f, 1e-6);
  // An unknown name is no crash: the result is null and the log names the template.
  EXPECT_EQ(instantiate(find_template("nope"), {0, 0, 0}), nullptr);
  EXPECT_TRUE(engine::log::recent_contains("template 'nope'"));
  Template swapped = find_template("crate");
  swapped = find_template("nope");
  EXPECT_FALSE(swapped);
}

TEST_F(LifecycleTest, HierarchyLookupsAndOrder) {
  GameObject* root = GameObject::create("root");
  GameObject* a = GameObject::create("a", root);
  GameObject* b = GameObject::create("b", root);
  GameObject* deep = GameObject::create("deep", b);
  b->set_active(false);
  EXPECT_EQ(root->child(0), a);
  EXPECT_EQ(root->child(1), b);
  EXPECT_EQ(root->find_child("b"), b);  // inactive children are found
  EXPECT_EQ(root->find_child("b/deep"), deep);
  EXPECT_EQ(root->find_child("deep"), nullptr);  // direct children only
  EXPECT_EQ(root->find_child("b/none"), nullptr);
  EXPECT_EQ(root->root(), root);
  EXPECT_EQ(deep->root(), root);
  EXPECT_EQ(find_object("deep"), nullptr);  // the global search sees active objects only
  a->set_parent(deep);
  // Moving a under deep takes it out of root's list, so b slides from index 1 to 0. As b is
  // inactive, a is now inactive in the hierarchy as well.
  EXPECT_EQ(root->child(0), b);
  EXPECT_FALSE(a->active_in_hierarchy());
  // a now hangs below deep, b and root, so root would become its own ancestor. The call leaves
  // root without a parent.
  root->set_parent(a);  // a cycle is refused
  EXPECT_EQ(root->parent(), nullptr);
}

TEST_F(LifecycleTest, OperatingSystemPauseReachesLiveBehaviours) {
  struct Listener : Behaviour {
    std::vector<bool> got;
    void on_application_pause(bool p) override { got.push_back(p); }
  };
  auto* l = GameObject::create("l")->add<Listener>();
  auto* off = GameObject::create("off")->add<Listener>();
  // Hidden after the behaviour was added, so it has already woken; being inactive is what keeps
  // the pause from it.
  off->game_object()->set_active(false);
  eng.send_application_pause(true);
  eng.send_application_pause(false);
  EXPECT_EQ(l->got, (std::vector<bool>{true, false}));
  EXPECT_TRUE(off->got.empty());
}

}  // namespace
