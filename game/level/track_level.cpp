// The track of the game level: the scenery sections parked for the generator, the obstacle
// templates, the generator itself and, while the level has no screens to start a run from, a
// starter that begins one by itself.
#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "game/level/coins_level.h"
#include "game/level/mainlv.h"
#include "game/level/runner_prefab.h"
#include "game/level/track_parts.h"
#include "game/runner/Playermuving.h"
#include "game/screens/UImanager.h"
#include "game/track/Makesupway.h"

namespace game::level {

namespace {

using engine::GameObject;

// Sections wait here, hidden, until the rotation first brings them ahead of the runner; far
// enough back that nothing built behind the start line reaches them.
constexpr float kParkedZ = -4000.0f;

// Begins a run a second after the level opens when no screen controller came to do it.
class TrackStarter : public engine::Behaviour {
 public:
  void start() override { start_routine(begin()); }
  engine::Routine begin() {
    co_await engine::wait_seconds(1.0);
    if (UImanager::uimanager) co_return;
    start_run_without_screens();
  }
};

GameObject* park(GameObject* section, int slot) {
  section->transform.set_position({0, 0, kParkedZ - static_cast<float>(slot) * 200.0f});
  section->set_active(false);
  return section;
}

}  // namespace

void build_track_objects() {
  engine::Engine& eng = *engine::Engine::current();
  register_obstacle_templates(eng);
  register_scenery_templates(eng);
  register_coin_templates(eng);
  track_sky();
  build_start_stretch();

  GameObject* generator = GameObject::create("Makesupway");
  auto* m = generator->add<Makesupway>();
  m->makesupway = generator;
  m->Map1 = park(build_city_section("Map1"), 0);
  m->Map2 = park(build_station_section("Map2"), 1);
  GameObject* map4 = park(build_special_section("Map4"), 2);
  m->Map4 = map4;
  m->tha1 = map4->find_child("tha1");
  m->th2 = map4->find_child("th2");
  m->th3 = map4->find_child("th3");
  m->Map5 = park(build_bridge_section("Map5"), 3);
  m->Map6hamcho = park(build_tunnel_section("Map6hamcho"), 4);
  m->makesupwaymap3 = eng.find_template(kSuburbPiece);
  m->MapHowToPlay = build_howtoplay();

  m->makeemtyshipdie1 = eng.find_template(obstacle::kTrainRed);
  m->makeemtyshipdie2 = eng.find_template(obstacle::kTrainBlue);
  m->makeemtyshipdie = m->makeemtyshipdie1;
  m->makeemtyship = eng.find_template(obstacle::kRamp);
  m->makeemtyshipdiemuving = eng.find_template(obstacle::kMovingTrain);
  m->makeembars_smore = eng.find_template(obstacle::kBarLow);
  m->makeembars_big = eng.find_template(obstacle::kBarHigh);
  m->makeembars_biger = eng.find_template(obstacle::kBarTallest);
  m->makeembridge = eng.find_template(obstacle::kBridge);
  m->makeembridgeleft = eng.find_template(obstacle::kBridgeLeft);
  m->makeembridgerigh = eng.find_template(obstacle::kBridgeRight);
  m->powerpoles = eng.find_template(obstacle::kPoles);
  m->delayy = 0.01f;
  build_coin_objects(*m);

  GameObject::create("TrackStarter")->add<TrackStarter>();
}

}  // namespace game::level
