#pragma once
// Resets the ad pacing counters, so the first end of a run and the first shop opening after it
// show an interstitial at once, and schedules one reminder four hours ahead each time it is
// created. Earlier reminders stay scheduled.
#include <chrono>

#include "engine/scene/game_object.h"

namespace game {

class NotificationManager : public engine::Behaviour {
 public:
  bool _checknotification = false;
  static constexpr std::chrono::hours kRemindIn{4};

  void awake() override;
  void on_enable() override;
};

}  // namespace game
