// The gold coin: a thick disc standing across the track with a raised face, drawn from one
// cached mesh and one material, so every coin on screen goes out in a single instanced draw.
// The coin's model "Coincon" is hidden and its behaviour off until the activation sensor wakes
// them; the trigger sphere is on from the start so a coin can be taken even before.
#include "game/level/coins_level.h"

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/scene/game_object.h"
#include "game/level/model_kit.h"
#include "game/level/sound_kit.h"
#include "game/runner/run_state.h"
#include "game/track/Chekdestroi.h"
#include "game/track/HidecoinEffct.h"
#include "game/track/Makesupway.h"
#include "game/track/checkposisonplayer.h"
#include "game/track/effectcoin.h"

namespace game::level {

namespace {

using engine::GameObject;
using glm::vec3;
using kit::rgb;

constexpr float kCoinRadius = 0.42f;

engine::MeshHandle coin_mesh() {
  return kit::cached("coin", [] {
    namespace mesh = engine::mesh;
    // The disc's axis along z: the coin faces the runner and spins about its upright axis.
    const vec3 across{90.0f, 0.0f, 0.0f};
    const auto coin = [&](int rim, int face, bool mark) {
      std::vector<mesh::Part> parts{
          {mesh::cylinder(kCoinRadius, 0.1f, glm::vec4(1.0f), rim), {}, across, vec3(1), rgb(0xF2A900)},
          {mesh::cylinder(0.3f, 0.13f, glm::vec4(1.0f), face), {}, across, vec3(1), rgb(0xFFD54F)}};
      if (mark) parts.push_back({mesh::box({0.09f, 0.34f, 0.15f}), {}, {}, vec3(1), rgb(0xFFF3B0)});
      return mesh::merge(parts, "coin");
    };
    // Dozens are in view at once: farther off they are cut coarser, and from 60 units on, where
    // a coin is a few pixels across, the mark on its face goes.
    return mesh::with_lod(coin(18, 14, true), mesh::with_lod(coin(10, 8, true), coin(8, 6, false), 60.0f), 20.0f);
  });
}

GameObject* build_coin() {
  GameObject* root = GameObject::create("coin");
  root->set_tag(std::string(tags::coin));
  root->add<engine::SphereCollider>(coins::kTriggerRadius)->set_trigger(true);
  root->add<Chekdestroi>()->set_enabled(false);
  GameObject* model = GameObject::create("Coincon", root);
  model->add<engine::MeshRenderer>(coin_mesh(), engine::Material::emissive(glm::vec4(1.0f), 0.3f));
  model->set_active(false);
  return root;
}

// The coin that ends a flight: the runner meets its tall trigger box whether he is still up or
// already down, and passing it ends the flight even if he missed it.
GameObject* build_flight_end(bool long_flight) {
  GameObject* root = build_coin();
  if (long_flight) {
    root->set_name(std::string(tags::coinendtem2_name));
    root->add<engine::BoxCollider>(vec3(20, 307, 20.1f), vec3(-0.389f, -100, 9.8f))->set_trigger(true);
    root->get<engine::SphereCollider>()->set_center({0, 0, 4.4f});
  } else {
    root->set_name(std::string(tags::coinend_name));
    root->add<engine::BoxCollider>(vec3(18, 273, 4), vec3(-0.177f, -120, 2.467f))->set_trigger(true);
  }
  return root;
}

void reset_coin_behaviour(GameObject* o) {
  if (auto* b = o->get<Chekdestroi>()) {
    b->speed = 10;
    b->coin = nullptr;
    b->rotaychidcoi = false;
    b->alow = false;
  }
}

const engine::AudioClipHandle& twinkle() {
  static const engine::AudioClipHandle clip = [] {
    auto samples = game::level::sound_kit::coin_ping(2.0f);
    engine::synth::gain(samples, 0.5f);
    return engine::synth::to_clip("sparkle", std::move(samples));
  }();
  return clip;
}

GameObject* build_sparkle() {
  GameObject* root = GameObject::create("destroicoin");
  engine::BurstSettings s = engine::BurstSettings::sparkles();
  s.count = 12;
  s.life_max = 0.3f;
  root->add<engine::ParticleBurst>(s, false);
  root->add<engine::AudioSource>(twinkle())->set_volume(0.3f);
  root->add<effectcoin>();
  return root;
}

// A "hidecoin" piece: a coin's look lying in the special section, shown by the activation
// sensor as it comes near and hidden by the runner's touch or the clean-up.
GameObject* build_hidecoin(GameObject* parent, vec3 at) {
  GameObject* o = GameObject::create("hidecoin", parent);
  o->set_tag(std::string(tags::hidecoin));
  o->transform.set_local_position(at);
  o->add<engine::SphereCollider>(coins::kTriggerRadius)->set_trigger(true);
  GameObject* model = GameObject::create("Coincon", o);
  model->add<engine::MeshRenderer>(coin_mesh(), engine::Material::emissive(glm::vec4(1.0f), 0.3f));
  model->set_active(false);
  return o;
}

}  // namespace

void register_coin_templates(engine::Engine& eng) {
  // Both are made and destroyed all through a run: pooled, so steady play allocates nothing
  // for them. The pool puts back names, flags, poses and components; these put back the rest.
  eng.register_pooled_template(
      coins::kCoin, [] { return build_coin(); },
      [](GameObject* o) {
        reset_coin_behaviour(o);
        // A long trail's last coin laid without its own template has its sphere moved forward.
        auto* s = o->get<engine::SphereCollider>();
        if (s && s->center() != vec3(0)) s->set_center(vec3(0));
      });
  eng.register_pooled_template(
      coins::kSparkle, [] { return build_sparkle(); },
      [](GameObject* o) {
        if (auto* b = o->get<engine::ParticleBurst>()) b->restart();
      });
  // Built at the level's load, so that no stretch of a run builds one: the most a run had out
  // at once over ten-minute runs of the built-in player on several seeds was 178 coins and 9
  // sparkles; a coin-heavy stretch beyond these still gets its copies, built on the spot.
  eng.reserve_copies(coins::kCoin, 256);
  eng.reserve_copies(coins::kSparkle, 16);
  for (bool long_flight : {false, true}) {
    const char* name = long_flight ? coins::kLongFlightEnd : coins::kJetpackEnd;
    eng.register_pooled_template(
        name, [long_flight] { return build_flight_end(long_flight); }, reset_coin_behaviour);
    eng.reserve_copies(name, 2);
  }
}

void build_coin_objects(Makesupway& generator) {
  engine::Engine& eng = *engine::Engine::current();
  generator.makeitemcoin = eng.find_template(coins::kCoin);
  generator.makecoinjetend = eng.find_template(coins::kJetpackEnd);
  generator.makecoinlongend = eng.find_template(coins::kLongFlightEnd);
  // Two short rows along the outer lanes of the special section, beside the coins the runner
  // earns through its middle.
  if (GameObject* map4 = generator.Map4.get()) {
    for (float x : {lanes::kLeft, lanes::kRight}) {
      for (int k = 0; k < 4; ++k) {
        generator.hidecoin.emplace_back(build_hidecoin(map4, {x, 0.5f, 36.0f + 2.0f * static_cast<float>(k)}));
      }
    }
  }
  // A sweeper across all three lanes that keeps level with the runner and hides the pieces he
  // runs past. A body of its own, so its touches are not the runner's.
  GameObject* sweep = GameObject::create("hidecoinsweep");
  sweep->add<engine::Rigidbody>()->set_kinematic(true);
  sweep->add<engine::BoxCollider>(vec3(9.0f, 4.0f, 0.6f))->set_trigger(true);
  sweep->add<HidecoinEffct>();
  sweep->add<checkposisonplayer>()->taget = engine::find_object("player");
}

}  // namespace game::level
