// The sound player of the game level: one child per sound, every clip synthesised.
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/scene/game_object.h"
#include "game/data/Soundmanager.h"
#include "game/level/screens_parts.h"
#include "game/level/sound_kit.h"

namespace game::level {

namespace {

using engine::AudioClipHandle;
namespace synth = engine::synth;

// A train's two-tone horn: a minor third of reedy saws, filtered, with a firm start and a short
// tail, about a second long so it reads as a warning and not as music.
synth::Buffer train_horn() {
  synth::Buffer b;
  for (float hz : {311.1f, 370.0f, 466.2f}) synth::mix_into(b, synth::tone(synth::Wave::saw, hz, 1.1f, 0.3f));
  synth::filter(b, synth::Filter::lowpass, 1600.0f, 0.9f);
  synth::apply(b, synth::Envelope{0.04f, 0.1f, 0.85f, 0.25f});
  synth::tremolo(b, 5.5f, 0.08f);
  synth::soft_clip(b, 1.2f);
  synth::normalize(b, 0.8f);
  return b;
}

// The crash: the gun's hit with a longer, darker tail of debris.
synth::Buffer crash_thud() {
  synth::Buffer b = game::level::sound_kit::impact();
  synth::Buffer debris = synth::filtered_noise(0.6f, synth::Filter::lowpass, 500.0f, 0.7071f, 0.5f, 0x5eed);
  synth::apply(debris, synth::Envelope{0.002f, 0.25f, 0.0f, 0.3f}, 0.2f);
  synth::mix_into(b, debris, 0.02f);
  synth::one_pole(b, synth::Filter::lowpass, 1200.0f);
  synth::normalize(b, 0.9f);
  return b;
}

// The clips are built once per program: the tune alone is half a minute of samples.
struct Clips {
  AudioClipHandle music, siren, whoosh, coin, rumble, item, click, revive, fanfare, gun, hit, crash, horn;
};

const Clips& clips() {
  static const Clips c = [] {
    Clips k;
    k.music = synth::to_clip("music", game::level::sound_kit::groove(30.0f));
    k.siren = synth::to_clip("police", game::level::sound_kit::siren(2.0f));
    k.whoosh = synth::to_clip("slide", game::level::sound_kit::whoosh(0.26f, true));
    k.coin = synth::to_clip("coin", game::level::sound_kit::coin_ping(1.0f));
    k.rumble = synth::to_clip("rung", game::level::sound_kit::rumble(1.2f));
    k.item = synth::to_clip("Getitem", game::level::sound_kit::power_up());
    k.click = synth::to_clip("Uiclick", game::level::sound_kit::click());
    k.revive = synth::to_clip("PlayAgian", game::level::sound_kit::revive());
    k.fanfare = synth::to_clip("newhighscore", game::level::sound_kit::fanfare());
    k.gun = synth::to_clip("SoundGunEmpty", game::level::sound_kit::gun_shot());
    k.hit = synth::to_clip("SoundGunShooter", game::level::sound_kit::impact());
    k.crash = synth::to_clip("crash", crash_thud());
    k.horn = synth::to_clip("horn", train_horn());
    return k;
  }();
  return c;
}

void source(engine::GameObject* parent, const char* name, const AudioClipHandle& clip, float volume, bool loop = false,
            engine::AudioBus bus = engine::AudioBus::effects) {
  engine::GameObject* o = engine::GameObject::create(name, parent);
  auto* s = o->add<engine::AudioSource>(clip);
  s->set_volume(volume);
  s->set_loop(loop);
  s->set_bus(bus);
}

}  // namespace

engine::GameObject* build_sound_player() {
  const Clips& c = clips();
  engine::GameObject* root = engine::GameObject::create("Soundmanager");
  // The music sits under the effects so that coins and swipes stay clear over it.
  source(root, "backgroud", c.music, 0.45f, true, engine::AudioBus::music);
  source(root, "police", c.siren, 0.35f);
  source(root, "slide", c.whoosh, 0.6f);
  source(root, "coin", c.coin, 0.6f);
  source(root, "rung", c.rumble, 0.7f);
  source(root, "Getitem", c.item, 0.7f);
  source(root, "Uiclick", c.click, 0.6f);
  source(root, "PlayAgian", c.revive, 0.8f);
  source(root, "newhighscore", c.fanfare, 0.8f);
  source(root, "SoundGunEmpty", c.gun, 0.7f);
  source(root, "SoundGunShooter", c.hit, 0.7f);
  source(root, "crash", c.crash, 0.85f);
  source(root, "horn", c.horn, 0.75f);
  root->add<Soundmanager>();
  return root;
}

}  // namespace game::level
