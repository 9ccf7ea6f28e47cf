#pragma once
// A short line near the top of the screen for the few things the player must hear of (saving
// stopped, progress restored). Not a dialog: it asks nothing, takes no presses and fades after a
// few seconds of real time, so a paused game shows it too.
#include <deque>
#include <string>

#include "engine/core/engine.h"
#include "engine/scene/ref.h"

namespace engine {

class GameObject;
class Text;

class Notices : public Subsystem {
 public:
  static constexpr double kSeconds = 4.0;
  // The current engine's, or null.
  static Notices* find();

  // Queued; each shows for kSeconds after the one before.
  void post(std::string text);
  // What is on screen now (empty when nothing is).
  const std::string& showing() const { return showing_; }

  void late_pass() override;     // takes the store's notices, ages the one shown
  void scene_loaded() override;  // the old scene's canvas went with it

 private:
  void show();
  std::deque<std::string> queue_;
  std::string showing_;
  double left_ = 0;
  Ref<GameObject> canvas_;
  Ref<GameObject> label_;
};

}  // namespace engine
