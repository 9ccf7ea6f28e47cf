#pragma once
// Starts the analytics, remote-configuration and messaging service, logs the login event,
// fetches the remote configuration once per creation and copies the ad interval "TimeShowAds"
// into the store for the ad pacing. It also quits the game on the back key. Its object lives
// for the whole program.
#include <cstdint>
#include <optional>

#include "engine/scene/game_object.h"
#include "engine/services/remote_config.h"

namespace game {

class FirebaseControl : public engine::Behaviour {
 public:
  static inline engine::Ref<FirebaseControl> instance;

  void awake() override;
  void on_enable() override;
  void update() override;

  void InitializeFirebase();
  void FetchDataAsync();
  void FetchComplete(engine::TaskEnd end);

  // The interval as the pacing may use it: a whole number of seconds from 0 that fits the
  // store's 32-bit integers; anything else is refused.
  static std::optional<int> valid_interval(const engine::ConfigValue& v);
};

}  // namespace game
