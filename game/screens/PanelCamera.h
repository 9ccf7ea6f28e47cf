#pragma once
// An overlay camera kept on a widget's rectangle, so a 3D model stands on a panel: wherever the
// layout puts the widget, on any screen, the picture is drawn there.
#include <vector>

#include "engine/scene/game_object.h"

namespace engine {
class Camera;
}

namespace game {

class PanelCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::GameObject> slot;  // the widget the picture fills
  // Shown only while the slot is: the camera and the models.
  std::vector<engine::Ref<engine::GameObject>> content;

  void late_update() override;
};

}  // namespace game
