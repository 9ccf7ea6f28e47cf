// The mystery box: shown at the end of a run that picked one up, or at once when bought in the
// shop; a tap opens it and pays one random prize, a later tap closes it. One box pays one prize,
// however often it is tapped.
#include <array>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/ui/text.h"
#include "game/data/managerdata.h"
#include "game/screens/UImanager.h"

namespace game {

using engine::Routine;
using engine::wait_seconds;

namespace {
managerdata* data() { return managerdata::manager.get(); }

struct Prize {
  const char* text;
  const char* icon;  // the picture shown beside the text
};
constexpr std::array<Prize, 4> kPrizes = {{{"Get 500 coin", "PrizeCoins"},
                                           {"Get 1000 coin", "PrizeCoins"},
                                           {"x3 skateboard", "PrizeBoards"},
                                           {"x1 Key revival", "PrizeKey"}}};
// Shows the picture of the prize `icon` under the prize text's parent; none for null.
void show_prize_icon(const engine::Ref<engine::Text>& label, const char* icon) {
  engine::GameObject* card = label ? label->game_object()->parent() : nullptr;
  if (!card) return;
  for (const Prize& p : kPrizes) {
    if (engine::GameObject* o = card->find_child(p.icon)) o->set_active(icon && std::string_view(icon) == p.icon);
  }
}
}  // namespace

void UImanager::show(const TextRef& t, bool on) {
  if (t) t->game_object()->set_active(on);
}

void UImanager::openbox() {
  show(panelbox, true);
  box_paid = false;
  show(showieffcts, false);
  show(yourrandumitembox, false);
  show(showtexbox, false);
  show(btnclosebox, false);
  show_prize_icon(yourrandumitembox, nullptr);
  if (panelbox) show(panelbox->find_descendant("TapHint"), true);
  if (auto* a = game_object()->get<engine::Animator>()) {
    a->set_enabled(true);
    a->set_bool("box", true);
  }
}

void UImanager::tabtothebox() {
  if (alowopen && !box_paid) {
    alowopen = false;
    start_routine(DelayforOpen());
    if (auto* a = game_object()->get<engine::Animator>()) {
      a->play("mian", 0);
      a->set_bool("open", true);
    }
    if (panelbox) show(panelbox->find_descendant("TapHint"), false);
    randumiteminthebox();
    show(showieffcts, true);
  }
  Closebox = false;
  start_routine(delayOpen());
}

Routine UImanager::DelayforOpen() {
  co_await wait_seconds(5);
  alowopen = true;
}

Routine UImanager::delayOpen() {
  // Only the last tap's wait lets the box close: each tap holds it back 2 s from itself.
  const unsigned tap = ++box_taps;
  co_await wait_seconds(2);
  if (tap == box_taps) Closebox = true;
}

void UImanager::randumiteminthebox() {
  const int draw = engine::random().range(0, static_cast<int>(kPrizes.size()));
  const Prize& prize = kPrizes[static_cast<size_t>(draw)];
  put(yourrandumitembox, prize.text);
  if (managerdata* d = data()) {
    // The prize, and the box it came out of leaving the unopened ones, in the same flush.
    d->together([d, draw, owed = box_owed] {
      switch (draw) {
        case 0:
          d->savecoin(500);
          break;
        case 1:
          d->savecoin(1000);
          break;
        case 2:
          d->savevan(3);
          break;
        default:
          d->savekey(1);
          break;
      }
      if (owed && d->get_unopened_boxes() > 0) d->add_unopened_boxes(-1);
    });
  }
  box_owed = false;
  box_paid = true;
  show_prize_icon(yourrandumitembox, prize.icon);
  show(yourrandumitembox, true);
  show(showtexbox, true);
  show(btnclosebox, true);
}

void UImanager::tabtoclosebox() {
  if (!Closebox) return;
  show(showieffcts, false);
  if (auto* a = game_object()->get<engine::Animator>()) {
    a->set_bool("open", false);
    a->set_bool("box", false);
    // The next box starts closed, not where this one's animation stopped.
    a->play("hidden", 0);
    a->set_enabled(false);
  }
  show(yourrandumitembox, false);
  show(showtexbox, false);
  show(btnclosebox, false);
  show(panelbox, false);
  if (!buyitemboxintheshop) {
    tally = start_routine(playopenmenumainsocore());
    return;
  }
  buyitemboxintheshop = false;
  // The prize shows on the shop the box was bought in.
  if (managerdata* d = data()) {
    refresh_shop_counts();
    put(counHoverboard, "You have : " + std::to_string(d->getvan()));
  }
  refresh_menu_counts();
}

void UImanager::open_unopened_box() {
  managerdata* d = data();
  if (!d || !panelbox || d->get_unopened_boxes() <= 0) return;
  // It opens over the menu and closes back to it, like one bought in the shop.
  buyitemboxintheshop = true;
  box_owed = true;
  openbox();
}

}  // namespace game
