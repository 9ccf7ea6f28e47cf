/*
 * Swaps the sandbox's capsule for a jointed figure that jumps and rolls by turns, with a sound for
 * each move. The director raises a flag, the animator answers by entering the matching state, and
 * an event early in that state plays the whoosh. The director then lowers the flag and, during a
 * jump, moves the whole object up and down.
 */
#include "game/level/sandbox_extras.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/humanoid.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/sound_kit.h"

namespace game::level {

namespace {

using engine::GameObject;
namespace mesh = engine::mesh;

glm::vec4 rgb(int hex) {
  return {static_cast<float>((hex >> 16) & 255) / 255.0f, static_cast<float>((hex >> 8) & 255) / 255.0f,
          static_cast<float>(hex & 255) / 255.0f, 1.0f};
}

// Gives a joint its look: the parts are placed below the pivot, so the limb swings from it.
void dress(GameObject* root, const char* joint, std::vector<mesh::Part> parts, bool shadow = false) {
  // A joint name the skeleton lacks is skipped silently, so a misspelt one shows up only as a
  // missing body part.
  GameObject* j = root->find_descendant(joint);
  if (!j) return;
  auto* r = j->add<engine::MeshRenderer>(mesh::merge(parts, joint), engine::Material::opaque());
  r->cast_shadow = shadow;
}

// Parts are given in each joint's own frame and follow it when it is posed. Only the torso asks
// for a shadow.
void dress_rig(GameObject* root) {
  const glm::vec4 hoodie = rgb(0xFF7043), jeans = rgb(0x3F51B5), skin = rgb(0xFFCC99), cap = rgb(0xE53935);
  const glm::vec4 shoe = rgb(0xFAFAFA), sole = rgb(0xD32F2F), dark = rgb(0x263238);
  const glm::vec3 one(1.0f);
  dress(root, "hips", {{mesh::bevelled_box({0.36f, 0.22f, 0.22f}, 0.06f), {0, -0.02f, 0}, {}, one, jeans}});
  dress(root, "torso",
        {{mesh::bevelled_box({0.46f, 0.52f, 0.27f}, 0.09f), {0, 0.27f, 0}, {}, one, hoodie},
         {mesh::box({0.3f, 0.12f, 0.02f}), {0, 0.14f, 0.135f}, {}, one, rgb(0xF4511E)},  // the pocket
         {mesh::cylinder(0.07f, 0.12f), {0, 0.55f, 0}, {}, one, skin}},
        true);
  dress(root, "head",
        {{mesh::sphere(0.17f), {0, 0.17f, 0}, {}, one, skin},
         {mesh::sphere(0.18f), {0, 0.24f, -0.01f}, {}, {1.0f, 0.55f, 1.0f}, cap},
         {mesh::box({0.26f, 0.03f, 0.14f}), {0, 0.25f, 0.16f}, {}, one, cap},  // the visor
         {mesh::sphere(0.025f), {-0.06f, 0.19f, 0.155f}, {}, one, dark},
         {mesh::sphere(0.025f), {0.06f, 0.19f, 0.155f}, {}, one, dark}});
  // Limb capsules reach slightly above their pivot so that bent joints show no gap: the leg, 0.48
  // long and centred at -0.22, runs from 0.02 down to -0.46.
  for (const char* side : {"_l", "_r"}) {
    const std::string s = side;
    dress(root, ("arm" + s).c_str(), {{mesh::capsule(0.068f, 0.32f), {0, -0.14f, 0}, {}, one, hoodie}});
    dress(root, ("forearm" + s).c_str(), {{mesh::capsule(0.058f, 0.29f), {0, -0.13f, 0}, {}, one, hoodie}});
    dress(root, ("hand" + s).c_str(), {{mesh::sphere(0.065f), {0, -0.04f, 0}, {}, one, skin}});
    dress(root, ("leg" + s).c_str(), {{mesh::capsule(0.09f, 0.48f), {0, -0.22f, 0}, {}, one, jeans}});
    dress(root, ("shin" + s).c_str(), {{mesh::capsule(0.078f, 0.45f), {0, -0.21f, 0}, {}, one, jeans}});
    dress(root, ("foot" + s).c_str(),
          {{mesh::bevelled_box({0.14f, 0.09f, 0.27f}, 0.03f), {0, -0.03f, 0.05f}, {}, one, shoe},
           {mesh::box({0.145f, 0.025f, 0.275f}), {0, -0.075f, 0.05f}, {}, one, sole}});
  }
}

std::shared_ptr<engine::AnimatorController> runner_controller() {
  using engine::AnimTransition;
  auto c = std::make_shared<engine::AnimatorController>();
  engine::AnimLayer L;
  L.states.push_back(engine::humanoid::state("run"));
  for (const char* one_shot : {"jump", "roll"}) {
    engine::AnimState s = engine::humanoid::state(one_shot);
    // The name must match the one the animator's listener is registered under, or the move stays
    // silent.
    s.events.push_back({0.02f, true, "whoosh", {}});
    L.states.push_back(std::move(s));
  }
  L.entry = "run";
  // Either move can start from any state once its flag is up. The ways back to running carry no
  // condition, only the closing 1.0, which lets the move play to its end first.
  L.transitions = {
      AnimTransition{"*", "jump", {{"jump", true}}, 0.1f},
      AnimTransition{"*", "roll", {{"roll", true}}, 0.1f},
      AnimTransition{"jump", "run", {}, 0.18f, 1.0f},
      AnimTransition{"roll", "run", {}, 0.18f, 1.0f},
  };
  c->layers.push_back(std::move(L));
  c->flags = {{"jump", false}, {"roll", false}};
  return c;
}

// Runs the rig through its moves on a loop and lifts it off the ground while it jumps. Only the
// sandbox uses it.
class SandboxRunnerDirector : public engine::Behaviour {
 public:
  float ground_y = 0;
  float every = 2.2f;

  void update() override {
    auto* a = game_object()->get<engine::Animator>();
    if (!a) return;
    clock_ += static_cast<float>(engine::time::delta());
    if (clock_ >= every) {
      // Starting again from zero drops any overshoot, so one long frame triggers a single move
      // rather than several in a row.
      clock_ = 0;
      static constexpr const char* kMoves[] = {"jump", "roll"};
      a->set_bool(kMoves[next_ % 2], true);
      ++next_;
    }
    // A flag is a request: once its state is running, lower it so the move happens once.
    for (const char* f : {"jump", "roll"}) {
      // Both tests are needed. Lowering the flag before the state is entered would lose the
      // request, and leaving it up would start the move again after it ended.
      if (a->get_bool(f) && a->is_in_state(f)) a->set_bool(f, false);
    }
    glm::vec3 p = transform().position();
    const float u = a->is_in_state("jump") ? std::clamp(a->normalized_time(), 0.0f, 1.0f) : 0.0f;
    // A parabola that is 0 at both ends of the jump and peaks at 1.1 when u is 0.5; at u = 0.25
    // the lift is 0.825. The clamp on u stops a time past 1 from pushing the figure below ground,
    // and outside a jump u = 0 leaves it at ground_y.
    p.y = ground_y + 1.1f * 4.0f * u * (1.0f - u);
    transform().set_position(p);
  }

 private:
  float clock_ = 0;
  int next_ = 0;
};

}  // namespace

SandboxExtras sandbox_add_rig_and_sound(GameObject* stand_in) {
  engine::Engine* eng = engine::Engine::current();
  // The empty result carries no click sound, which the button's listener allows for.
  if (!eng) return {};

  // The stand-in is a 1.6 m capsule centred on its position; the rig's soles go where its base was.
  glm::vec3 at(0.0f, 0.18f, 0.5f);
  if (stand_in) {
    // For the capsule at (0, 0.8, 0.5) this gives (0, 0.18, 0.5), the same as the fallback. The
    // 0.18 is the height of the sleepers' tops.
    at = stand_in->transform.position() - glm::vec3(0, 0.8f, 0) + glm::vec3(0, 0.18f, 0);
    engine::destroy(stand_in);
  }

  GameObject* runner = GameObject::create("Runner");
  runner->transform.set_position(at);
  engine::humanoid::build_skeleton(runner);
  dress_rig(runner);
  auto* director = runner->add<SandboxRunnerDirector>();
  // The director rewrites the height on each update, so without this the figure would drop from
  // 0.18 to 0 at once.
  director->ground_y = at.y;

  auto* whoosh = runner->add<engine::AudioSource>(engine::synth::to_clip("whoosh", game::level::sound_kit::whoosh()));
  whoosh->set_volume(0.6f);
  auto* animator = runner->add<engine::Animator>(runner_controller());
  engine::Ref<engine::AudioSource> whoosh_ref = whoosh;
  animator->on_event("whoosh", [whoosh_ref] {
    if (auto* s = whoosh_ref.get()) s->play();
  });

  // The click has its own object, so it does not depend on the runner staying in the scene.
  GameObject* speaker = GameObject::create("ClickSound");
  auto* click = speaker->add<engine::AudioSource>(engine::synth::to_clip("click", game::level::sound_kit::click()));
  return {runner, click};
}

}  // namespace game::level
