// The item shop: upgrades bought level by level, hoverboards, mystery boxes and headstarts, the
// earn-coins page, and the main menu's hoverboard popup. Every purchase writes its price and
// what it bought in one flush before any label shows it.
#include <string>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/data/managerdata.h"
#include "game/not_built_yet.h"
#include "game/screens/UImanager.h"

namespace game {

namespace {
// May come back null, so every user below tests it first and then leaves its labels as they are.
managerdata* data() { return managerdata::manager.get(); }
}  // namespace

void UImanager::refresh_shop_counts() {
  managerdata* d = data();
  if (!d) return;
  put(txtkeyinshop, d->getkey());
  put(txtcoininshop, d->Getcoin());
}

void UImanager::refresh_menu_counts() {
  managerdata* d = data();
  // The shop and the mystery box can also close over the end of a run, so the labels are written
  // only while the main menu is showing.
  if (!d || !panelmain || !panelmain->active_in_hierarchy()) return;
  put(showvan, d->getvan());
  put(showvan1, d->getvan());
  put(showcoin, d->Getcoin());
  put(showkey, d->getkey());
}

// Lays out the shop for one of its two pages. Cards, panels and tabs are set even without player
// data; only the counts at the end need it.
void UImanager::show_shop(bool earn_page) {
  loaditem();
  show(shoppanel, true);
  show(panel_Earm_Coin, earn_page);
  show(panel_main_shop, !earn_page);
  if (shoppanel) {
    // The character shop is entered from the home screen: its tab shows over the home screen
    // only, and the tabs share the row between them.
    const bool characters = panelmain && panelmain->active_in_hierarchy() && character_shop_button();
    // The order matters: the character tab comes last, so showing the first `count` entries drops
    // exactly that one. Its flag stays false because it leads to another screen and is never the
    // page shown here.
    const std::pair<const char*, bool> tabs[] = {
        {"btnshopitems", !earn_page}, {"btnshopearn", earn_page}, {"btnshopcharacters", false}};
    const int count = characters ? 3 : 2;
    // Three tabs of 320 make a step of 340; two tabs of 490 make a step of 510. Both include a gap
    // of 20.
    const float width = characters ? 320.0f : 490.0f, step = width + 20.0f;
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* tab = shoppanel->find_child(tabs[i].first);
      if (!tab) continue;
      tab->set_active(i < count);
      if (auto* r = tab->get<engine::UIRect>()) {
        r->size.x = width;
        // Centres the row on zero. Three tabs stand at -340, 0 and 340, two at -255 and 255.
        r->offset.x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * step;
      }
      // The tab of the page on screen stands out; the others are dimmer.
      if (auto* img = tab->get<engine::Image>())
        img->color = tabs[i].second ? glm::vec4(0.2f, 0.5f, 0.95f, 1.0f) : glm::vec4(0.15f, 0.21f, 0.4f, 1.0f);
    }
  }
  managerdata* d = data();
  if (!d) return;
  refresh_shop_counts();
  put(counHoverboard, "You have " + std::to_string(d->getvan()));
  put(showyouhaveHeadstar, "You have" + std::to_string(d->GetFly()));
}

void UImanager::onpenshop() { show_shop(false); }

void UImanager::onpenshopEarm() {
  put(showtextog_facebook, engine::store().get_int("alowgetcoin") == 1 ? "You got" : "Login to get coins");
  show_shop(true);
}

void UImanager::CloseShop() {
  // Read before the panel is hidden, since afterwards it would always be false. Closing a shop
  // that isn't open then refreshes nothing.
  const bool was_open = shoppanel && shoppanel->active_self();
  show(shoppanel, false);
  if (!was_open) return;
  // What the shop spent and bought shows on the screen it goes back to.
  refresh_menu_counts();
  if (panellost && panellost->active_in_hierarchy()) GetAllValueToPanelCoinLost();
}

// ---------------------------------------------------------------------------------------------
// Upgrade cards

void UImanager::loaditem() {
  managerdata* d = data();
  if (!d) return;
  // Each level is read once and used for both the bar and the price, so a card can't show the two
  // for different levels.
  const int fly = d->GetDataItemFly(), giay = d->GetDataItemGiay(), magnet = d->GetDataItemMagnet(),
            x2 = d->GetDataItemX2();
  loadatherimg(imgjetpack, fly, managerdata::Getprice(fly));
  loadatherimg(imgSuperSneakers, giay, managerdata::Getprice(giay));
  loadatherimg(imgSuperMagnet, magnet, managerdata::Getprice(magnet));
  loadatherimg(imgX2Coin, x2, managerdata::Getprice(x2));
}

// Redraws one card for a given level and price. The bar takes the level itself, not a fraction of
// a maximum.
void UImanager::loadatherimg(const ObjRef& img, int valuelv, int valueprice) {
  if (!img) return;
  if (engine::GameObject* bar = img->find_child("Slider")) jetpackslider = bar->get<engine::Slider>();
  if (engine::GameObject* price = img->find_child("txtseo")) gettx = price->get<engine::Text>();
  if (jetpackslider) jetpackslider->set_value(static_cast<float>(valuelv));
  put(gettx, valueprice);
  // What the level gives, for the card's open face: seconds of the power-up now and next.
  if (engine::GameObject* info = img->find_child("Info")) {
    if (auto* t = info->get<engine::Text>()) {
      // Getvalueslider counts ticks of 0.1 s, so ten make a second. The division drops the
      // remainder: 155 ticks would read as 15 s.
      const auto secs = [](int lv) { return std::to_string(Getvalueslider(lv) / 10); };
      t->text = "Lasts " + secs(valuelv) + " s, next level " + secs(valuelv + 1) + " s";
    }
  }
  // Buying an upgrade relies on this call to show the reduced balance, as buy_upgrade refreshes no
  // counts itself.
  refresh_shop_counts();
}

// Shared by the four upgrade buttons. The current level sets the price, the purchase adds one
// level, and only that card is redrawn.
void UImanager::buy_upgrade(Upgrade which) {
  managerdata* d = data();
  if (!d) return;
  int level = 0;
  ObjRef card;
  switch (which) {
    case Upgrade::jetpack:
      level = d->GetDataItemFly(), card = imgjetpack;
      break;
    case Upgrade::sneakers:
      level = d->GetDataItemGiay(), card = imgSuperSneakers;
      break;
    case Upgrade::magnet:
      level = d->GetDataItemMagnet(), card = imgSuperMagnet;
      break;
    case Upgrade::x2:
      level = d->GetDataItemX2(), card = imgX2Coin;
      break;
  }
  // The price and the level step go to the store of player data together. A refused purchase
  // returns false and the card keeps its old level and price.
  const bool bought = d->buy(managerdata::Getprice(level), [d, which] {
    switch (which) {
      case Upgrade::jetpack:
        d->SaveDataItemFly(1);
        break;
      case Upgrade::sneakers:
        d->SaveDataItemGiay(1);
        break;
      case Upgrade::magnet:
        d->SaveDataItemMagnet(1);
        break;
      case Upgrade::x2:
        d->SaveDataItemX2(1);
        break;
    }
  });
  if (!bought) return;
  // `level` was read before the purchase, so the new one is one higher. Going from 2 to 3 redraws
  // the card with level 3 and the price of the step after it.
  loadatherimg(card, level + 1, managerdata::Getprice(level + 1));
}

void UImanager::BuyitemJetpack() { buy_upgrade(Upgrade::jetpack); }
void UImanager::BuyitemSuperSneakers() { buy_upgrade(Upgrade::sneakers); }
void UImanager::BuyitemSuperMagnet() { buy_upgrade(Upgrade::magnet); }
void UImanager::BuyitemX2() { buy_upgrade(Upgrade::x2); }

// Keeps at most one card expanded: the previous one is told to close before the new one opens.
// Tapping the card already open sets its flags to closed and straight back to open, so it stays
// open. A null card only closes the previous one.
void UImanager::setanimation(const ObjRef& img) {
  if (layoutamin) {
    layoutamin->set_bool("close", true);
    layoutamin->set_bool("open", false);
  }
  layoutamin = img ? img->get<engine::Animator>() : nullptr;
  if (layoutamin) {
    layoutamin->set_bool("open", true);
    layoutamin->set_bool("close", false);
  }
}

void UImanager::ClicItemJetpack() { setanimation(imgjetpack); }
void UImanager::ClicItemSuperSneakers() { setanimation(imgSuperSneakers); }
void UImanager::ClicItemSuperMagnet() { setanimation(imgSuperMagnet); }
void UImanager::ClicItemX2() { setanimation(imgX2Coin); }
void UImanager::OpenBigMenuHoverboard() { setanimation(imgHoverboard); }
void UImanager::OpenBigMenuMysteryBox() { setanimation(MysteryBox); }
void UImanager::OpenBigMenuHeadstart() { setanimation(imgheadstart); }

// ---------------------------------------------------------------------------------------------
// Consumables

void UImanager::ClicBuyHoverboardInShop() {
  managerdata* d = data();
  if (!d || !d->buy(kHoverboardPrice, [d] { d->savevan(1); })) return;
  refresh_shop_counts();
  put(counHoverboard, "You have : " + std::to_string(d->getvan()));
}

void UImanager::ClicBuyMysteryBox() {
  managerdata* d = data();
  // The purchase counts the box as unopened rather than paying a prize. If the game ends before
  // the tap, open_unopened_box can still show it later.
  if (!d || !d->buy(kMysteryBoxPrice, [d] { d->add_unopened_boxes(1); })) return;
  refresh_shop_counts();
  // Makes tabtoclosebox return to the shop instead of starting the end-of-run tally.
  buyitemboxintheshop = true;
  // Tells randumiteminthebox to take this box off the unopened count when it pays the prize. It
  // must be set before the box can be tapped.
  box_owed = true;
  openbox();
}

void UImanager::ClicBuyHesdstart() {
  managerdata* d = data();
  if (!d || !d->buy(kHeadstartPrice, [d] { d->SaveFly(1); })) return;
  refresh_shop_counts();
  put(showyouhaveHeadstar, "You have : " + std::to_string(d->GetFly()));
}

// ---------------------------------------------------------------------------------------------
// The main menu's hoverboard popup

void UImanager::openbuyvan() {
  show(buyvanpopup, true);
  if (managerdata* d = data()) put(popupvancount, "You have " + std::to_string(d->getvan()));
}

void UImanager::clicthebtnbuyvan() {
  managerdata* d = data();
  if (!d || !d->buy(kHoverboardPrice, [d] { d->savevan(1); })) return;
  // Written directly, without the main menu check of refresh_menu_counts, because this popup
  // belongs to that menu.
  put(showvan, d->getvan());
  put(showvan1, d->getvan());
  put(showcoin, d->Getcoin());
  put(showkey, d->getkey());
  put(popupvancount, "You have " + std::to_string(d->getvan()));
}

void UImanager::closebuyvan() { show(buyvanpopup, false); }

// Null when the menu, the object or its button component is absent. show_shop uses that to leave
// out the character tab.
engine::Button* UImanager::character_shop_button() const {
  if (!panelmain) return nullptr;
  engine::GameObject* b = panelmain->find_descendant(kCharacterShopButton);
  return b ? b->get<engine::Button>() : nullptr;
}

void UImanager::open_character_shop() {
  // Closing first brings the menu's counts up to date before the home screen's own button takes
  // over.
  CloseShop();
  if (engine::Button* b = character_shop_button()) b->click();
}

// ---------------------------------------------------------------------------------------------
// The earn-coins page

void UImanager::earn(std::string_view operation) {
  // An entry holding an empty function is treated like a missing one, since calling it would
  // throw.
  if (auto it = earn_operations.find(operation); it != earn_operations.end() && it->second) {
    it->second();
    return;
  }
  not_built_yet(operation, std::string(operation) + ": the online services behind this button are not set up");
}

}  // namespace game
