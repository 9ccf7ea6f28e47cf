/*
 * Drives one continuous playthrough from the loading screen to the end of a run and hands each
 * panel to a visitor while it is showing. The steps depend on their order, because each press or
 * click starts from the state the one before left. The seeded values steer it too, so seeding has
 * to come before the walk. It makes 20 visits, the minimum the clipping test expects.
 */
#pragma once
// Every panel of the game level in turn, for the larger-text checks: `at` is called on each with
// the canvas it is on and a name for it.
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/screens/Canvatbuyshop.h"
#include "tests/game/screens/screens_fixture.h"

namespace screens_test {

using PanelVisit = std::function<void(engine::GameObject* canvas, const std::string& panel)>;

// Seeds a store that opens every panel: coins for the shop, a best score to beat, the tutorial done.
inline void seed_for_every_panel() {
  engine::store().set_int("coinmuving", 300);
  // With no keys, pressing btnusekeys later leads to the not-enough-keys panel.
  engine::store().set_int("key", 0);
  engine::store().set_int("hd", 1);
  engine::store().set_int("coin", 123456);
  engine::store().set_int("itemfly", 3);
  engine::store().set_int("largetext", 1);
}

inline void walk_every_panel(ScreensFixture& f, const PanelVisit& at) {
  engine::GameObject* canvas = engine::find_object("ScreensCanvas");
  auto press = [&](const char* op, int frames = 1) {
    ASSERT_TRUE(engine::press_operation(op)) << op;
    f.frames(frames);
  };
  // By 2.2 s the story lines are at rest, and they have not yet begun to slide out at about 3 s.
  f.seconds(2.2);
  at(canvas, "loading");
  f.to_menu();
  at(canvas, "menu");
  press("cliconthesetting");
  at(canvas, "settings");
  press("closeonthesetting");
  press("openbuyvan");
  at(canvas, "hoverboard_popup");
  press("closebuyvan");
  press("onpenshop");
  at(canvas, "shop");
  for (const char* op : {"ClicItemJetpack", "OpenBigMenuMysteryBox", "OpenBigMenuHeadstart"}) {
    press(op, 2);
    at(canvas, std::string("shop_") + op);
  }
  press("onpenshopEarm");
  at(canvas, "earn");
  press("onpenshop");
  press("ClicBuyMysteryBox", 30);
  at(canvas, "box_closed");
  press("tabtothebox");
  f.seconds(2.0);
  at(canvas, "box_opened");
  press("tabtoclosebox");
  press("CloseShop");

  ASSERT_TRUE(f.click("btnMe"));
  f.frames(1);
  // The character and board pages are visited with this object as their canvas, not ScreensCanvas.
  engine::GameObject* shop = game::Canvatbuyshop::instance->game_object();
  at(shop, "character_shop");
  ASSERT_TRUE(f.click("BTNbuyvan"));
  f.frames(1);
  at(shop, "board_shop");
  ASSERT_TRUE(f.click("gotothemain"));
  f.frames(1);

  ASSERT_TRUE(f.click("btnplay"));
  f.seconds(1.0);
  at(canvas, "run");
  // Pausing is refused while the runner is slow, for example at 10.
  game::Playermuving::speedmuving = 16;
  ASSERT_TRUE(f.click("BtnPause"));
  f.frames(1);
  at(canvas, "pause");
  ASSERT_TRUE(f.click("btnpausesettings"));
  f.frames(1);
  at(canvas, "settings_from_pause");
  ASSERT_TRUE(f.click("btnclosesetting"));
  ASSERT_TRUE(f.click("btnresume"));
  // Outlasts the 3-2-1 countdown, during which time stands still.
  f.seconds(3.2);

  game::Playermuving::isplay = false;
  // 640 beats the seeded best of 300, so the new-best panel appears once the offer runs out.
  game::UImanager::coinmuving = 640;
  f.ui->Lost();
  f.seconds(0.4);
  at(canvas, "revive");
  ASSERT_TRUE(f.click("btnusekeys"));
  f.frames(2);
  at(canvas, "not_enough_keys");
  f.let_offer_run_out();
  f.seconds(1.5);
  at(canvas, "new_best");
  ASSERT_TRUE(f.click("btntaptocontinue"));
  f.seconds(2.5);
  at(canvas, "end_of_run");
}

}  // namespace screens_test
