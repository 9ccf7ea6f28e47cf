#include "game/track/effectcoin.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/data/Soundmanager.h"
#include "game/data/managerdata.h"

namespace game {

void effectcoin::awake() {
  engine::GameObject* o = game_object();
  if (engine::Engine* e = engine::Engine::current()) e->destroy_after(o, kLifetime);
  // The lane markers carry a sparkle of their own that must stay silent.
  if (o->name() == "bum2") return;
  if (!managerdata::manager || managerdata::manager->getsetting() != 1) return;
  if (auto* s = o->get<engine::AudioSource>()) {
    s->set_pitch(Soundmanager::pitchsound);
    s->play();
  }
}

}  // namespace game
