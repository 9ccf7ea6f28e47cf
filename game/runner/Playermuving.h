#pragma once
// The hero: forward motion, lane changes, jumps and rolls, the chosen character and board, the
// start, revive and restart poses, pause and resume, and the score.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world_shift.h"
#include "game/runner/run_state.h"

namespace engine {
class Rigidbody;
class CapsuleCollider;
class Animator;
}  // namespace engine

namespace game {

class Playermuving : public engine::Behaviour,
                     public PlayermuvingShared,
                     public ManageritemFlags,
                     public engine::WorldShiftListener {
 public:
  static constexpr int kCharacters = 16;
  // Where both flights level off.
  static constexpr float kFlightHeight = 14.9f;
  using Objects = std::array<engine::Ref<engine::GameObject>, kCharacters>;

  // --- scene references (set by the level's builder) ---
  std::vector<engine::Ref<engine::GameObject>> Allplayer;  // one model per character, named by key
  engine::Ref<engine::GameObject> checkdie;                // companion object travelling with the runner
  engine::Ref<engine::GameObject> downvan;                 // hoverboard under the feet while rolling on it
  engine::Ref<engine::GameObject> giayleft, giayrigh;      // super-sneaker visuals
  engine::Ref<engine::GameObject> baycao;                  // jetpack visual
  Objects baycaodai;                                       // long-flight visuals
  Objects vanvisual;                                       // hoverboard visuals (the `van` group)
  Objects magnet;                                          // magnet visuals
  Objects biinhxit;                                        // home-screen props
  Objects tagettranformgiayleft, tagettranformgiayright;   // feet anchors
  Objects vantranform;                                     // hoverboard holders, one child per board
  engine::Ref<engine::GameObject> vantranformdown;         // holder of the rolling hoverboard
  std::array<std::vector<engine::Ref<engine::GameObject>>, kCharacters> vantranformlist;
  std::vector<engine::Ref<engine::GameObject>> vantranformdownlist;
  engine::Ref<engine::GameObject> Rightcheck, LeftCheck;
  engine::Ref<engine::GameObject> itemeffct;
  engine::Template destroicoin;  // the coin-pickup sparkle

  // --- found or chosen at set-up ---
  engine::Ref<engine::GameObject> playermodol;
  engine::Ref<engine::Animator> animationPlayer;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::CapsuleCollider> capsule;
  engine::Ref<engine::GameObject> head;
  engine::Ref<engine::GameObject> GunOfPlayer;

  // --- movement ---
  float mainvectory = 15;
  float poinstart = 0;
  int stylemuving = 0;
  float lastvectoryx = 0;
  bool alowjupm = false;
  bool delayleftright = false;
  bool touchtheship = false;
  float timeagainanimation = 0;
  bool allowcall = false;
  bool alowcallvan = true;
  glm::vec3 gocquay{0};

  // --- poses and score ---
  glm::vec3 posisonanimation{0};
  glm::vec3 rotationanimation{0};
  float savethetranformcheckformuvingvoin = 0;

  // Whether the body's gravity was on when the pause switched it off.
  bool gravity_before_pause = true;
  // How many hoverboard activations were asked for (double tap, Space, pickups).
  int hoverboard_requests = 0;

  void awake() override;
  void update() override;
  void late_update() override;
  // The score origin, the model's poses and the frame's end move with the world.
  void on_world_shift(const glm::vec3& offset) override;
  void fixed_update() override;

  // Movement.
  engine::Routine Muvingleft();   // toward +x
  engine::Routine Muvingright();  // toward -x
  void Jump();
  engine::Routine Muvingdow();
  engine::Routine backtotruposison();
  engine::Routine backlastpositionleft();
  engine::Routine backlastpositionright();
  engine::Routine CheckStop();
  engine::Routine FixJump();
  engine::Routine delayforjumpdow();
  engine::Routine jumptoleftorright(std::string name);
  void jupamin();
  void runamin();
  void playagainanimation();

  // Set by the screens on the way home.
  bool backnowmuvingship = false;

  // Contacts, crashes, death and capture.
  void on_collision_enter(const engine::Contact& c) override;
  void on_collision_stay(const engine::Contact& c) override;
  void on_collision_exit(const engine::Contact& c) override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_stay(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;
  void enterthedie();
  // A deadly face met: the crash, or the hoverboard's rescue, or nothing during a flight.
  void crash_deadly();
  void Enterdieinfart();
  engine::Routine checkhaveitemvan();
  void backtodie();
  void Inthecatch();
  engine::Routine OntheCasth();
  engine::Routine DelaytoFixAnimation();
  void gamelost();
  void Chết_Rồi();
  void ExitAllItem();

  // Set-up, poses, pause, score.
  void setup();
  void setTranformitem();
  void loaddatavan();
  void intheplaysceenmain();
  void muvingtomodelonthestart();
  void clicontheplayagainseleckey();
  void playnowthehere();
  engine::Routine playagain(int vlalue);
  void fixanimation();
  void OpenMenu3D();
  void loadinganimation();
  engine::Routine delayFixposition();
  void PauseGame();
  void ExitPause();
  void update_score();
  void OurtCut();

  // Pickups and power-up effects.
  void GetGiay();
  void GetIkmagnet();
  void GetGun();
  engine::Routine waitShooter();
  engine::Routine waitHideGun();
  engine::Routine EffectWenHavaeItem();
  engine::Routine delaydestroiitem();
  engine::Routine exitdelaydestroiitem();
  engine::Routine delaydestroiitemlong();
  engine::Routine exitdelaydestroiitemlong();
  void stopanimationitem(const std::string& nameitemanimation, const std::string& nameitem);
  void SetVan(bool value);
  void SetFLyLong(bool style);
  void SetMagnet(bool on);

  // Hoverboard activation (double tap, Space, pickups). A ride restarted while one runs takes
  // nothing more from the stock (`charge` false).
  engine::Routine delayfordestroiitemmain();
  void setalowvan(bool charge = true);

  // Capsule shapes.
  void set_standing_shape();
  void set_low_shape();

  // Writes an animation flag on the current model's controller, if any.
  void set_flag(const char* name, bool value);

  // The standing start after a given-up run is still under way (Play again waits for it).
  bool standing_start_running() const { return standing_starts_ > 0; }
  const glm::vec3& home_position() const { return home_position_; }

  // The score for a distance d at time scale t, in the exact float order the game uses.
  static int score_for(float distance, float time_scale);

 private:
  static constexpr float kHeldBackLimit = 0.15f;
  // Frames longer than this (a hitch, a spike up to the 1/3 s clamp) carry the runner forward in
  // the frame's physics steps, so every obstacle he reaches meets him; frames at the usual rate
  // keep their single forward move.
  static constexpr double kLongFrame = 1.0 / 40.0;
  void watch_held_back(float dt, float ahead);
  void hold_off_push_back(float step);
  static constexpr float kLargestPushBack = 2.0f;
  void step_ahead_in_long_frame();
  float stepped_ahead_ = 0;           // of this frame's forward move, what the physics steps made
  uint64_t stepped_ahead_frame_ = 0;  // the frame stepped_ahead_ belongs to
  float z_frame_end_ = 0;
  bool z_frame_end_valid_ = false;
  float held_back_for_ = 0;
  int standing_starts_ = 0;  // playagain routines between their start and their end
  int revives_ = 0;          // playnowthehere calls so far
  glm::vec3 home_position_{-1.25f, 0, -7};
  bool home_recorded_ = false;
  engine::Routine touchship_flag();
  void strike_chaser();
  void set_camera_height(float h);
  void crash_shake();
  engine::Routine lane_change(int direction);
  engine::Routine bounce_back(int direction);
  void set_root_motion(bool on);
  // The runner on the ground in the middle lane, its model under it facing the run.
  void stand_on_the_middle_lane();
  void show_group(Objects& group, bool on);
  // The pickup half of the trigger handler.
  void pickup(engine::GameObject* o);
  void remove_pickup(engine::GameObject* o);
  void item_sound();
  void flash();
  void set_collision_shapes(bool on);
  void end_hoverboard_for_flight();
  void show_sneakers(bool on);
};

}  // namespace game
