#pragma once
// Keeps the hero in sight: whatever solid stands between the lens and him (a roll-under board,
// an overhead sign, the back of a train) is drawn see-through while it is in the way.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/line_of_sight.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"

namespace engine {
class Camera;
class MeshRenderer;
}  // namespace engine

namespace game {

class Playermuving;

class ViewClear : public engine::Behaviour {
 public:
  // How much of a piece in the way is still drawn, and how long it stays faded once clear.
  static constexpr float kAlpha = 0.3f;
  static constexpr float kLinger = 0.25f;

  // The middle of the hero's body (the capsule's centre) and his chest.
  static glm::vec3 body_centre(const Playermuving& p);
  static glm::vec3 chest(const Playermuving& p);
  // Half the size of the box round his body, feet to head (the capsule, standing or rolling).
  static glm::vec3 body_half_size(const Playermuving& p);
  // What hides the hero's chest from `eye`: the first solid drawn piece (coins included), not
  // counting what is faded, the hero's own model and gear, or anything carried by the camera
  // (lens effects).
  static engine::MeshRenderer* first_blocking(const glm::vec3& eye, const Playermuving& p);
  static bool counts_as_blocking(const engine::MeshRenderer& r);
  // The drawn model of a coin on the track.
  static bool is_coin(const engine::MeshRenderer& r);
  // How far behind the hero a coin is out of his reach.
  static constexpr float kPassedCoin = 1.2f;
  // Anything drawn but the hero and what the camera carries, faded or not.
  static bool is_scenery(const engine::MeshRenderer& r);
  // Every drawn piece of scenery the lens would cut: its triangles reach into the box from the
  // eye to the near plane's rectangle, grown by `margin` all round, or the eye is inside it.
  static void cut_by_lens(const engine::Camera& cam, float aspect, float margin,
                          std::vector<engine::MeshRenderer*>& out);
  // How far outside that box a piece is already faded, so the lens never meets it drawn solid.
  static constexpr float kLensMargin = 0.2f;

  void awake() override;
  void late_update() override;
  void on_disable() override;
  int faded_count() const { return static_cast<int>(faded_.size()); }

 private:
  struct Faded {
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Material original;
    float clear_for = 0;  // seconds since it was last in the way
    bool seen = false;
  };
  void fade_along(const glm::vec3& eye, const glm::vec3& to);
  void fade(engine::MeshRenderer* r);
  void restore_all();
  engine::Ref<engine::Camera> camera_;
  std::vector<engine::MeshRenderer*> cut_;
  std::vector<Faded> faded_;
  std::vector<engine::LineHit> hits_ = std::vector<engine::LineHit>(64);
};

}  // namespace game
