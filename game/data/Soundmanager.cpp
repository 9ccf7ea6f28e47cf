/*
 * Plays the game's sounds through audio sources that start looks up on child objects. Most effects
 * take one path, play_effect, which checks the stored sound switch and restarts the source; the
 * music has its own methods to play, pause and resume. The switch is read from managerdata on each
 * call, so a change counts from the next call on.
 */
#include "game/data/Soundmanager.h"

#include "engine/audio/audio_source.h"
#include "game/data/managerdata.h"

namespace game {

// Without a save manager the answer is 0, so sound stays off until managerdata has woken.
int Soundmanager::sound_switch() { return managerdata::manager ? managerdata::manager->getsetting() : 0; }

engine::AudioSource* Soundmanager::source_of(const engine::Ref<engine::GameObject>& o) {
  return o ? o->get<engine::AudioSource>() : nullptr;
}

void Soundmanager::start() {
  soundmanager = this;
  engine::GameObject& me = *game_object();
  // The names must match the scene's children letter for letter, and some differ from their
  // fields, such as Uiclick for UIclick.
  backgrod = me.find_child("backgroud");
  police = me.find_child("police");
  slide = me.find_child("slide");
  coin = me.find_child("coin");
  rung = me.find_child("rung");
  Getitem = me.find_child("Getitem");
  UIclick = me.find_child("Uiclick");
  PlayAgian = me.find_child("PlayAgian");
  newhighscore = me.find_child("newhighscore");
  SoundGunEmpty = me.find_child("SoundGunEmpty");
  SoundGunShooter = me.find_child("SoundGunShooter");
  crash = me.find_child("crash");
  horn = me.find_child("horn");
  // The music begins only when the loading bar is full.
  if (auto* s = source_of(backgrod)) s->pause();
}

void Soundmanager::play_effect(const engine::Ref<engine::GameObject>& o) {
  if (sound_switch() != 1) return;
  if (auto* s = source_of(o)) {
    // An effect always starts over, even if a pause left it half-way.
    s->stop();
    s->play();
  }
}

void Soundmanager::PlayPoliceSound() { play_effect(police); }
void Soundmanager::PlaySwipe() { play_effect(slide); }
void Soundmanager::Getitemplay() { play_effect(Getitem); }
void Soundmanager::PlayAgain() { play_effect(PlayAgian); }
void Soundmanager::PlaynewHighscore() { play_effect(newhighscore); }
void Soundmanager::Playruang() { play_effect(rung); }
void Soundmanager::PlaySoundGunEmpty() { play_effect(SoundGunEmpty); }
void Soundmanager::PlaySoundGunShooter() { play_effect(SoundGunShooter); }
void Soundmanager::OpenSoundClic() { play_effect(UIclick); }
void Soundmanager::PlayCrash() { play_effect(crash); }
void Soundmanager::PlayHorn() { play_effect(horn); }

void Soundmanager::PlayBackgroudSound() {
  auto* s = source_of(backgrod);
  if (!s) return;
  const int on = sound_switch();
  if (on == 1) {
    s->play();
  } else if (on == 0) {
    s->pause();
  }
}

// Pauses whatever the switch says; Continued checks it, so resuming does not start music the
// player turned off.
void Soundmanager::Pause() {
  if (auto* s = source_of(backgrod)) s->pause();
}

void Soundmanager::Continued() {
  if (sound_switch() != 1) return;
  if (auto* s = source_of(backgrod)) s->play();
}

void Soundmanager::PlayCoinSound() {
  if (sound_switch() != 1) return;
  // Starting at 0.75, the pitch reaches 1.3 after about 55 calls and drops back to 0.75. While
  // sound is off it stands still.
  pitchsound += 0.01f;
  if (pitchsound >= 1.3f) pitchsound = 0.75f;
}

void Soundmanager::PlayOnCoin() {
  if (auto* s = source_of(coin)) {
    s->stop();
    s->play();
  }
}

}  // namespace game
