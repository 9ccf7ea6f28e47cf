#pragma once
// The inspector and his dog: they close in at the start of a run and after each stumble, copy
// the runner's jumps, catch him on a second stumble and reach for him.
#include <array>

#include "engine/scene/game_object.h"

namespace engine {
class Animator;
}

namespace game {

class emty : public engine::Behaviour {
 public:
  static inline engine::Ref<emty> emtyplayer;
  static inline bool isactac = false;      // the opening approach is running
  static inline int die = 0;               // stumbles counted; 2 is a catch
  static inline bool alowcallhere = true;  // a stumble may be reported

  engine::Ref<engine::Animator> amin;
  engine::Ref<engine::GameObject> con;  // the visible model, "police"
  // Scene value: while chasing, the model runs this far to the side of the runner's line, so the
  // camera behind looks past him at the hero; at the catch he steps in.
  float side_offset = 0;
  // --- scene value ---
  engine::Ref<engine::GameObject> playertaget;

  void awake() override;
  void update() override;

  engine::Routine intheplay();
  engine::Routine animationrunplay();
  void startatact();
  engine::Routine alowcalltheactact();
  void OnanimationCash();
  void exittheactack();
  void ResutTranformemty();
  void jump();
  void ExitJump();
  void OnthePause();
  void OntheResume();
  void Agan();
  void actac();
  void actacisfolowplayer();

 private:
  void set_flag(const char* name, bool value);
  void show_model(bool on);
  void set_side(float x);
};

class IkEmty : public engine::Behaviour {
 public:
  static inline engine::Ref<IkEmty> IKMAGNET;
  static inline float iklegth = 0;   // left hand
  static inline float iklegth1 = 0;  // right hand

  // --- scene values ---
  engine::Ref<engine::Animator> animationPlayer;
  // One grab point per runner character, in the character order of the saved data.
  std::array<engine::Ref<engine::GameObject>, 16> positionmangnetl;

  engine::Ref<engine::GameObject> maintaget;

  void awake() override;
  void on_animator_ik(int layer) override;
  void sEttaget();
};

}  // namespace game
