#include "game/level/testground_scene.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/data/managerdata.h"
#include "game/level/runner_prefab.h"
#include "game/level/testground.h"
#include "game/runner/Playermuving.h"
#include "game/screens/UImanager.h"

namespace game::level {

namespace {

using engine::GameObject;

// Starts the run a moment after the scene opens, as the menu's play button will once the screens
// exist, and shows the score.
class TestgroundDirector : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> score;
  void start() override { start_routine(begin()); }
  engine::Routine begin() {
    Playermuving::isplay = false;
    co_await engine::wait_seconds(0.8);
    start_run_without_screens();
  }
  void update() override {
    if (score) score->text = std::to_string(UImanager::coinmuving);
  }
};

// Keeps the camera behind and above the runner; the game's own rig replaces it on the track.
class FollowCamera : public engine::Behaviour {
 public:
  void late_update() override {
    Playermuving* p = Playermuving::player.get();
    if (!p) return;
    const glm::vec3 r = p->transform().position();
    const float dt = static_cast<float>(engine::time::delta());
    const glm::vec3 want{r.x * 0.6f, 3.4f + (r.y - 0.8f) * 0.5f, r.z - 6.5f};
    glm::vec3 at = transform().position();
    const float k = dt > 0 ? 1.0f - std::exp(-8.0f * dt) : 0.0f;
    at.x += (want.x - at.x) * k;
    at.y += (want.y - at.y) * k;
    at.z = want.z;  // forward motion is followed exactly, so the runner never drifts in the frame
    transform().set_position(at);
    transform().look_at({at.x * 0.5f, 1.2f, r.z + 6.0f});
  }
};

void build() {
  GameObject::create("managerdata")->add<managerdata>();
  build_testground();
  build_runner({0, 0.8f, 0});
  build_input_objects();
  GameObject* cam = GameObject::create("Main Camera");
  cam->transform.set_position({0, 3.4f, -6.5f});
  cam->add<engine::Camera>()->far_plane = 400.0f;
  cam->add<FollowCamera>();

  GameObject* canvas = engine::ui::canvas("TestgroundCanvas");
  auto* score =
      engine::ui::label(canvas, "Score", engine::ui::Place::at({1, 1}, {-40, -40}, {400, 90}, {1, 1}), "0", 72.0f);
  score->align = engine::Text::Align::right;
  score->bold = true;
  score->outline = 4.0f;
  auto* hint = engine::ui::label(canvas, "Hint", engine::ui::Place::at({0.5f, 0}, {0, 60}, {1000, 80}, {0.5f, 0}),
                                 "Swipe or use the arrow keys", 44.0f);
  hint->outline = 3.0f;
  auto* director = GameObject::create("TestgroundDirector")->add<TestgroundDirector>();
  director->score = score;
}

}  // namespace

void register_testground(engine::Engine& eng) { eng.register_scene("testground", build); }

}  // namespace game::level
