/*
 * Stops a run by setting the time scale to 0 and freezing the runner, and swaps the panels on
 * show. Resume brings back the sound and the in-run panel but does not touch the time scale;
 * datatime holds the value to return to.
 */
#include "game/screens/inthepanelpause.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/data/Soundmanager.h"
#include "game/effects/autoscale.h"
#include "game/runner/Playermuving.h"
#include "game/screens/Delaystart.h"

namespace game {

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->set_active(on);
}
}  // namespace

void inthepanelpause::awake() {
  pauses = this;
  ispause = false;
}

void inthepanelpause::start() { pauses = this; }

void inthepanelpause::pause() {
  // Refused until the speed passes 10, and while the countdown stands at anything but its full 3.
  if (!(PlayermuvingShared::speedmuving > 10) || Delaystart::delaysecons != 3) return;
  if (autoscale::atsc) autoscale::atsc->toscale();
  if (Soundmanager::soundmanager) Soundmanager::soundmanager->Pause();
  show(panelpause, true);
  show(panelshowitem, false);
  const float now = engine::time::scale();
  // A scale of 0 is not kept, so pausing again while time stands still leaves the earlier value in
  // datatime.
  if (now != 0) datatime = now;
  engine::time::set_scale(0);
  // The runner and the chaser stop too: speed, body and animation are frozen until the end of
  // the countdown.
  if (PlayermuvingShared::player) PlayermuvingShared::player->PauseGame();
}

void inthepanelpause::Resume() {
  show(showtextwhait, true);
  if (Soundmanager::soundmanager) Soundmanager::soundmanager->Continued();
  show(panelpause, false);
  show(panelshowitem, true);
  if (amindelay) amindelay->set_bool("delay", false);
}

void inthepanelpause::OnenMenuSetting() {
  show(panelmain, true);
  show(panelseting, true);
  for (auto* b : {&btnMe, &btnbuyvan, &btnsetinginthemain, &btnopenshopinthemain, &tabplaymain}) show(*b, false);
  ispause = true;
}

void inthepanelpause::closemenuseting() {
  show(panelmain, false);
  ispause = false;
}

void inthepanelpause::showdelaytext() {
  // The number is written before it is lowered: the first call shows 3 and leaves 2.
  if (delaysecon) delaysecon->text = std::to_string(delaysecons);
  delaysecons -= 1;
}

}  // namespace game
