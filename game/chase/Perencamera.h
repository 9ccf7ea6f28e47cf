#pragma once
// The camera rig: follows the runner on each axis at its own rate, owns the intro animation of
// the rig and hands the view over to code-driven following when a run starts.
#include "engine/scene/game_object.h"

namespace engine {
class Animator;
}

namespace game {

class Perencamera : public engine::Behaviour {
 public:
  static inline engine::Ref<Perencamera> managerscen;
  // Class-level: heightDamping keeps its last value for the whole program; heightDamping2 and
  // isfolowwenstartnew are set again whenever a rig is created.
  static inline float heightDamping = 2;
  static inline float heightDamping2 = 3;
  static inline bool isfolowwenstartnew = false;

  // --- scene values ---
  engine::Ref<engine::GameObject> target;
  float height1 = 0;
  engine::Ref<engine::GameObject> EffctsFly;

  float distance = 10;
  float height = 0;
  float height2 = -5;
  float heightDamping1 = 2;
  float wantedHeight = 0, wantedHeight1 = 0, wantedHeight2 = 0;
  float currentHeight = 0, currentHeight1 = 0, currentHeight2 = 0;
  engine::Ref<engine::Animator> amin;
  bool isfolowsoll = true;
  bool alow = true;
  bool was_soft_ = true;  // z soft-followed in the last frame
  int hand_overs_ = 0;

  void awake() override;
  void late_update() override;

  void playallgame();
  // Counts the runs handed over so far (from the menu or Play again); a routine of an earlier run
  // compares it to know a new one has begun.
  static int run_serial() { return managerscen ? managerscen->hand_overs_ : 0; }
  engine::Routine delaydisball();
  engine::Routine checkstart();
  engine::Routine folowTaget();
  void GetItemFly();
  void DeleteIItemFly();
  engine::Routine delay();
  void ShowEffcts(bool on);
  void locktheagain();
  void OpenUIAnimation();
  void HidemapItro();
};

}  // namespace game
