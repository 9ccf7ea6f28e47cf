// Subsystems exist only when the set-up adds them, and their hooks run in the order they were
// added: nothing appears behind the set-up's back when a camera, a mesh or a canvas turns up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "tests/support/support.h"

namespace {

using engine::GameObject;

// Adds one component of each kind that would want a renderer or a UI, runs three frames, and
// checks that neither system came into being. Finding the store shows that the lookup itself
// works, so the null results mean something.
TEST(Subsystems, ViewComponentsWithoutAViewMakeNone) {
  testing_support::EngineFixture fx;
  GameObject::create("Camera")->add<engine::Camera>();
  GameObject::create("Box")->add<engine::MeshRenderer>(engine::mesh::box());
  GameObject::create("Canvas")->add<engine::Canvas>();
  fx.frames(3);
  EXPECT_EQ(fx.engine->system<engine::Renderer>(), nullptr);
  EXPECT_EQ(fx.engine->system<engine::UISystem>(), nullptr);
  EXPECT_NE(fx.engine->system<engine::Store>(), nullptr) << "the fixture adds the store";
}

TEST(Subsystems, ComponentsJoinTheViewTheSetUpAdded) {
  testing_support::EngineFixture fx;
  // The view is added before the components are made, so they find a renderer to join.
  fx.add_view();
  GameObject* cam = GameObject::create("Camera");
  cam->add<engine::Camera>();
  GameObject::create("Box")->add<engine::MeshRenderer>(engine::mesh::box());
  EXPECT_EQ(engine::renderer().mesh_renderer_count(), 1u);
  EXPECT_EQ(engine::renderer().main_camera(), cam->get<engine::Camera>());
}

// Writes its name and the hook into a list that it only refers to. Both systems share that one
// list, which is what makes their order against each other visible.
struct Hooks : engine::Subsystem {
  Hooks(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  // Each hook adds one entry, so a hook called twice in a frame would show up as well.
  void frame_begin() override { log.push_back(name + ".begin"); }
  void physics_step(float) override { log.push_back(name + ".physics"); }
  void animation_pass(float, float) override { log.push_back(name + ".animation"); }
  void late_pass() override { log.push_back(name + ".late"); }
  void render() override { log.push_back(name + ".render"); }
  std::string name;
  std::vector<std::string>& log;
};
// Two types with the same body, because the engine is asked for its systems by type.
struct First : Hooks {
  using Hooks::Hooks;
};
struct Second : Hooks {
  using Hooks::Hooks;
};

TEST(Subsystems, HooksRunInTheOrderTheSystemsWereAdded) {
  testing_support::EngineFixture fx;
  std::vector<std::string> log;
  // Second goes in before First and "b" before "a", so an order by name or by declaration would
  // fail.
  fx.engine->add_system<Second>("b", log);
  fx.engine->add_system<First>("a", log);
  // A frame of 0.02 s holds one physics step; the usual 1/60 s would hold none, and the physics
  // entries would be absent.
  fx.frames(1, 0.02);
  // The order is by hook first and by system second: both systems finish one hook before either
  // starts the next.
  const std::vector<std::string> want = {"b.begin",     "a.begin", "b.physics", "a.physics", "b.animation",
                                         "a.animation", "b.late",  "a.late",    "b.render",  "a.render"};
  EXPECT_EQ(log, want);
}

}  // namespace
