#include "game/chase/emty.h"

namespace game {

// The chaser's behaviour comes with its own rig; until then no chaser object exists and the
// runner's calls through `emtyplayer` / `IKMAGNET` are skipped.
void emty::jump() {}
void emty::ExitJump() {}
void emty::OnthePause() {}
void emty::OntheResume() {}
void emty::Agan() {}
void IkEmty::sEttaget() {}

}  // namespace game
