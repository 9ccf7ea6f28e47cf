#pragma once
// The game's sound player: the music and every effect, obeying the sound switch. Each sound is an
// audio source on a child object, found by name when the player starts.
#include "engine/scene/game_object.h"

namespace engine {
class AudioSource;
}

namespace game {

class Soundmanager : public engine::Behaviour {
 public:
  static inline engine::Ref<Soundmanager> soundmanager;
  // Pitch of the next coin pickup; rises coin by coin and wraps (not reset between runs).
  static inline float pitchsound = 0.75f;

  engine::Ref<engine::GameObject> backgrod, police, slide, coin, rung, Getitem, UIclick, PlayAgian, newhighscore,
      SoundGunEmpty, SoundGunShooter;
  // Beyond the eleven: the thud of a crash (over the rumble and the siren) and a train's horn.
  engine::Ref<engine::GameObject> crash, horn;

  void start() override;

  void PlayPoliceSound();
  void PlaySwipe();
  void Getitemplay();
  void PlayAgain();
  void PlaynewHighscore();
  void Playruang();
  void PlaySoundGunEmpty();
  void PlaySoundGunShooter();
  void OpenSoundClic();
  void PlayCrash();  // the runner hits something: the shake's rumble and the siren come with it
  void PlayHorn();   // a moving train is about to reach the runner head-on
  void PlayBackgroudSound();
  void Pause();
  void Continued();
  void PlayCoinSound();
  void PlayOnCoin();

  // The stored sound switch: 1 on, 0 off (other values are possible and count as off).
  static int sound_switch();
  // The audio source on one of the children above, or nullptr.
  static engine::AudioSource* source_of(const engine::Ref<engine::GameObject>& o);

 private:
  void play_effect(const engine::Ref<engine::GameObject>& o);
};

}  // namespace game
