#pragma once
// 3D models drawn over a panel by an orthographic overlay camera: each model stands on an anchor
// object placed under a widget, so it moves with the widget as a carousel scrolls, grows with it
// and turns as the anchor turns, and the camera shows only what lies over `slot`. The models live
// in a copy of the UI's frame (drawable pixels, y up) shrunk to the world's own scale and set far
// below the track, so their lighting and level of detail are those of the game's other models;
// they keep an even scale whatever the screen, and exist only while their panel is shown.
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/game_object.h"

namespace engine {
class Camera;
}

namespace game {

class PanelModels : public engine::Behaviour {
 public:
  // World units per pixel of the screen, where the models stand.
  static constexpr float kUnitsPerPixel = 0.01f;
  // The camera's distance in front of the models' plane, and how far in front of and behind that
  // plane a model may reach (the depth buffer's steps stay finer than a face).
  static constexpr float kEyeDistance = 10.0f;
  static constexpr float kDepth = 5.0f;

  struct Pin {
    engine::Ref<engine::GameObject> anchor;
    engine::Ref<engine::GameObject> model;
    // The model's turn relative to the anchor's.
    glm::quat turn{1, 0, 0, 0};
    // Model units to the anchor's own units (reference units under a canvas).
    float size = 1.0f;
    // The model is shown exactly while its anchor is (a card of the page shown); otherwise
    // whoever owns the model shows and hides it.
    bool follow_shown = true;
  };

  // Where the screen's bottom-left corner lies in the world.
  glm::vec3 origin{0.0f, -2000.0f, 0.0f};
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::GameObject> slot;
  // Shown only while the slot is: the camera and the models' parent.
  engine::Ref<engine::GameObject> content;
  std::vector<Pin> pins;

  void late_update() override { place(); }
  // Puts the camera over the slot and every model on its anchor, now.
  void place();
};

}  // namespace game
