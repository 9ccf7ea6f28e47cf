/*
 * Puts the game's static values back to their starting state from one table of small restore
 * functions. The table is built during static initialisation, and each entry remembers which
 * variable it belongs to and, for plain values, what that variable held at that moment.
 * reset_class_state then runs the entries from top to bottom. Because the table is constant and
 * the entries do not use themselves up, the reset can be run as often as needed with the same
 * result.
 */
#include "game/class_state.h"

#include <functional>
#include <vector>

#include "game/chase/Camerafolow.h"
#include "game/chase/IKanimation.h"
#include "game/chase/Perencamera.h"
#include "game/chase/emty.h"
#include "game/chase/folow.h"
#include "game/chase/goodCPU.h"
#include "game/data/Soundmanager.h"
#include "game/data/managerdata.h"
#include "game/effects/autoscale.h"
#include "game/runner/GunShooterControl.h"
#include "game/runner/run_state.h"
#include "game/screens/Canvatbuyshop.h"
#include "game/screens/Delaystart.h"
#include "game/screens/NewHighscore.h"
#include "game/screens/UImanager.h"
#include "game/screens/howtoplay.h"
#include "game/screens/inthepanelpause.h"
#include "game/screens/mapitro.h"
#include "game/services/BuyADS.h"
#include "game/services/FirebaseControl.h"
#include "game/services/GoogleAdsController.h"
#include "game/services/IAPManager.h"
#include "game/track/Makeship.h"
#include "game/track/Makesupway.h"

namespace game {

namespace {

using Restore = std::function<void()>;

// A value restored to what it held when this list was made, before main: the initial value
// written next to its declaration, so that value is written in one place only.
template <class T>
Restore fresh(T& value) {
  // The two captures differ on purpose: the variable is held by reference, so the restore writes
  // to the real static, while its content is copied into start once. For example, pitchsound is
  // captured at 0.75; after some coins it may stand at 0.9, and the restore writes 0.75 again. The
  // reference stays valid after this function returns because the table passes in only static
  // variables, which live as long as the process.
  return [&value, start = value] { value = start; };
}

// A reference to a live instance: empty at the start of every program.
template <class T>
Restore empty(engine::Ref<T>& ref) {
  // No copy is taken here, since the starting state of an instance reference is known: it points
  // at nothing. Until the next instance registers itself, as goodCPU does in awake and
  // Soundmanager in start, code that tests the reference finds it empty.
  return [&ref] { ref = nullptr; };
}

// Every class-level value of the game, class by class.
const std::vector<Restore> kClassState = {
    // the run (run_state.h)
    fresh(PlayermuvingShared::speedmuving),
    fresh(PlayermuvingShared::isplay),
    empty(PlayermuvingShared::player),
    fresh(ManageritemFlags::giay),
    fresh(ManageritemFlags::x2coin),
    fresh(ManageritemFlags::hutcoin),
    fresh(ManageritemFlags::baycoin),
    fresh(ManageritemFlags::van),
    fresh(ManageritemFlags::baylongcoin),
    fresh(ManageritemFlags::box),
    fresh(ManageritemFlags::gun),
    fresh(ManageritemFlags::usingbayitembuy),
    empty(ManageritemFlags::mngitem),
    empty(GunShooterControl::instanceGunShooterControl),
    // the track
    empty(Makesupway::makemap),
    fresh(Makesupway::checkshowx),
    fresh(Makesupway::isnewgame),
    empty(howtoplay::Howtoplay),
    empty(autoscale::atsc),
    fresh(Makesupway::backtobehigh),
    fresh(Makesupway::usingflyitemtranform),
    empty(Makeship::makeshipinstan),
    // the chaser and the camera
    empty(emty::emtyplayer),
    fresh(emty::isactac),
    fresh(emty::die),
    fresh(emty::alowcallhere),
    empty(IkEmty::IKMAGNET),
    fresh(IkEmty::iklegth),
    fresh(IkEmty::iklegth1),
    fresh(folow::distance),
    fresh(folow::height1),
    empty(IKanimation::IKMAGNET),
    fresh(IKanimation::iklegth),
    fresh(IKanimation::iklegth1),
    empty(Perencamera::managerscen),
    fresh(Perencamera::heightDamping),
    fresh(Perencamera::heightDamping2),
    fresh(Perencamera::isfolowwenstartnew),
    empty(Camerafolow::camfolowplayer),
    fresh(Camerafolow::speed),
    empty(goodCPU::intance),
    // the screens
    fresh(UImanagerShared::coinmuving),
    fresh(UImanagerShared::coin_),
    fresh(UImanagerShared::getvan),
    fresh(UImanagerShared::selectkey),
    fresh(UImanagerShared::coinforuplv),
    empty(UImanager::instance),
    empty(UImanager::uimanager),
    fresh(UImanager::show_fps),
    fresh(UImanager::earn_operations),
    empty(inthepanelpause::pauses),
    fresh(inthepanelpause::datatime),
    fresh(inthepanelpause::ispause),
    fresh(Delaystart::delaysecons),
    empty(NewHighscore::newhigh),
    empty(mapitro::instance),
    fresh(Canvatbuyshop::openshopcharacter),
    empty(Canvatbuyshop::instance),
    // saved data and sound
    empty(managerdata::manager),
    empty(Soundmanager::soundmanager),
    fresh(Soundmanager::pitchsound),
    // online services
    empty(GoogleAdsController::instance),
    empty(FirebaseControl::instance),
    empty(IAPManager::Instance),
    fresh(IAPManager::m_StoreController),
    fresh(IAPManager::m_StoreExtensionProvider),
    fresh(IAPManager::initialising),
    empty(BuyADS::Instance),
};

}  // namespace

void reset_class_state() {
  // Each entry assigns only its own variable and reads no other, so the grouping in the table is
  // there for the reader. A static that has no entry keeps whatever the previous game left in it.
  for (const Restore& restore : kClassState) restore();
}

}  // namespace game
