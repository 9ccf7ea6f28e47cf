// The item shop over the menu or the end of a run: the coins and keys along the top, the pages'
// tabs, the four upgrades as rows (level bar, price, buy), the three consumables as tiles, the
// earn-coins page, Close at thumb height; and the main menu's hoverboard popup.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "game/level/screens_parts.h"
#include "game/screens/UImanager.h"

namespace game::level {

using engine::GameObject;
using engine::Text;
using engine::ui::Place;

namespace {

// Builds the item shop and the hoverboard popup as object trees, and stores in UImanager the
// cards, labels and pages it has to reach later. Taps carry no logic here: each closure tests a
// Ref to UImanager and calls one of its methods. The main page is driven by two tables, one row
// per card, with member pointers saying which method to call and which field receives the card.
// Cards open and close through animator flags, and the two pages fill the same area. The shop and
// the popup are separate entries in s.hidden.
constexpr glm::vec4 kCardOpen{0.2f, 0.25f, 0.5f, 1.0f};
// The top level an upgrade's bar shows: from there on the next level costs nothing.
constexpr float kTopLevel = 6;

// A card's two faces: closed it shows `closed_face`, open it shows "Info" instead and lights up.
std::shared_ptr<const engine::AnimatorController> card_controller(const std::vector<std::string>& closed_face) {
  // Makes one state whose keys all stand at time 0, so a card switches faces at once instead of
  // fading. The closed-face parts get the opposite of Info's visibility, so the two never show
  // together. The empty path in the colour track stands for the card itself, and an object without
  // an Image is passed over.
  auto face = [&](const char* name, bool open, glm::vec4 colour) {
    auto clip = std::make_shared<engine::Clip>(name);
    for (const std::string& part : closed_face) clip->active(part, {{0.0f, !open}});
    clip->active("Info", {{0.0f, open}});
    clip->color("", {{0.0f, colour}}, [](GameObject& o, const glm::vec4& c) {
      if (auto* img = o.get<engine::Image>()) img->color = c;
    });
    clip->set_length(0.1f);
    engine::AnimState st;
    st.name = name;
    st.clip = std::move(clip);
    return st;
  };
  auto c = std::make_shared<engine::AnimatorController>();
  engine::AnimLayer layer;
  layer.states.push_back(face("closed", false, kCard));
  layer.states.push_back(face("open", true, kCardOpen));
  layer.entry = "closed";
  // Opening and closing use two separate flags. Setting "open" back to false does not close a
  // card: leaving that state takes "close" set to true. Both start false, so a new card rests in
  // "closed".
  layer.transitions.push_back({"closed", "open", {{"open", true}}, 0.0f});
  layer.transitions.push_back({"open", "closed", {{"close", true}}, 0.0f});
  c->layers.push_back(std::move(layer));
  c->flags = {{"open", false}, {"close", false}};
  return c;
}

// An invisible button over the part of a card that opens it.
engine::Button* face_button(GameObject* card, const std::string& name, const Place& p) {
  engine::Button* b = engine::ui::button(card, name, p, "", glm::vec4(1, 1, 1, 0));
  // A white tint leaves the colour as it is, so a press on this fully transparent button shows
  // nothing.
  b->pressed_tint = glm::vec4(1);
  return b;
}

// A price drawn over its buy button: [coin] 500. The label is the card's own child "txtseo".
Text* price_on(GameObject* card, engine::Button* buy, const std::string& label_name, const std::string& price) {
  GameObject* b = buy->game_object();
  // The label belongs to the card, not the button, so its place has to be worked out from the
  // button's rect. Only anchor_min is read, which is enough because the buy buttons are anchored
  // to a single point; one stretched between two anchors would put the price in the wrong place.
  auto* r = b->get<engine::UIRect>();
  // The coin at the left of the button, the number beside it.
  const glm::vec2 anchor = r->anchor_min;
  const glm::vec2 left = r->offset - r->size * r->pivot;  // from the anchor to the button's left edge
  // For an upgrade's button, with offset -15, width 360 and pivot x of 1, the left edge is at -15
  // - 360 = -375 from the anchor. The coin's centre then lies at -305 and the number starts at
  // -250. With a width of 360 - 145 = 215 the number ends at -35, 20 units inside the button's
  // right edge.
  const glm::vec2 mid = left + glm::vec2(0, r->size.y * 0.5f);
  engine::ui::icon(card, label_name + "Coin", Place::at(anchor, mid + glm::vec2(70, 0), {80, 80}), "coin");
  Text* t = text(card, label_name, Place::at(anchor, mid + glm::vec2(125, 0), {r->size.x - 145, 100}, {0, 0.5f}), price,
                 58, glm::vec4(1), true);
  t->align = Text::Align::left;
  return t;
}

// One row of the upgrade table. The member pointers let a single loop build every card: field is
// where UImanager keeps the card, open and buy are the methods its two buttons call. There is no
// price here, so the label starts as "0".
struct Upgrade {
  const char* card;
  const char* title;
  const char* icon;
  const char* open_op;
  const char* buy_op;
  engine::Ref<GameObject> UImanager::*field;
  void (UImanager::*open)();
  void (UImanager::*buy)();
};

// As for an upgrade, but with a fixed price and a ready info text. The price is only used to draw
// the label: buy is called without arguments, so the table takes its prices from UImanager's own
// constants to keep the two in step.
struct Consumable {
  const char* card;
  const char* title;
  const char* icon;
  const char* info;
  const char* open_op;
  const char* buy_op;
  int price;
  engine::Ref<GameObject> UImanager::*field;
  engine::Ref<Text> UImanager::*owned;  // null: nothing to count
  void (UImanager::*open)();
  void (UImanager::*buy)();
};

void build_main_page(GameObject* page, UImanager* ui, const engine::Ref<UImanager>& u) {
  text(page, "UpgradesCaption", Place::at({0.5f, 1}, {0, -385}, {1000, 70}), "Power-ups last longer", 48, kSoft);
  const Upgrade upgrades[] = {
      {"imgjetpack", "Jetpack", "jetpack", "ClicItemJetpack", "BuyitemJetpack", &UImanager::imgjetpack,
       &UImanager::ClicItemJetpack, &UImanager::BuyitemJetpack},
      {"imgSuperSneakers", "Super sneakers", "sneakers", "ClicItemSuperSneakers", "BuyitemSuperSneakers",
       &UImanager::imgSuperSneakers, &UImanager::ClicItemSuperSneakers, &UImanager::BuyitemSuperSneakers},
      {"imgSuperMagnet", "Coin magnet", "magnet", "ClicItemSuperMagnet", "BuyitemSuperMagnet",
       &UImanager::imgSuperMagnet, &UImanager::ClicItemSuperMagnet, &UImanager::BuyitemSuperMagnet},
      {"imgX2Coin", "Double coins", "double_coins", "ClicItemX2", "BuyitemX2", &UImanager::imgX2Coin,
       &UImanager::ClicItemX2, &UImanager::BuyitemX2},
  };
  // One controller serves all four cards, which works because their children have the same names.
  // Icon is not in the list, so it stays visible on an open card.
  const auto upgrade_controller = card_controller({"Name", "Slider"});
  // Top edge of the next card, measured down from the page's top. Cards are 170 high and 190
  // apart, leaving gaps of 20. The fourth starts at -995 and ends at -1165, above the next caption
  // at -1215, so another upgrade would mean moving everything below.
  float top = -425;
  for (const Upgrade& up : upgrades) {
    GameObject* card =
        engine::ui::panel(page, up.card, Place::at({0.5f, 1}, {0, top}, {1000, 170}, {0.5f, 1}), kCard, 36);
    top -= 190;
    // Covers 10 to 600 across the card, while the buy button starts at 1000 - 15 - 360 = 625, so a
    // tap on one never lands on the other.
    engine::Button* face =
        face_button(card, std::string(up.card) + "Open", Place::at({0, 0.5f}, {10, 0}, {590, 150}, {0, 0.5f}));
    // The method pointer is copied into the closure because up refers to a row of a local array,
    // which is gone by the time anyone taps. Capturing up by reference would leave it dangling.
    on_tap(face, up.open_op, [u, f = up.open] {
      if (u) (u.get()->*f)();
    });
    engine::ui::icon(card, "Icon", Place::at({0, 0.5f}, {90, 0}, {130, 130}), up.icon);
    Text* name = text(card, "Name", Place::at({0, 1}, {175, -18}, {420, 70}, {0, 1}), up.title, 52, glm::vec4(1), true);
    name->align = Text::Align::left;
    Text* info = text(card, "Info", Place::at({0, 0.5f}, {175, 0}, {420, 140}, {0, 0.5f}), "", 40, kGold);
    info->align = Text::Align::left;
    // Hidden from the start to match the "closed" state, since Info takes up the same space as the
    // name and the level bar.
    info->game_object()->set_active(false);
    engine::Slider* bar =
        engine::ui::slider(card, "Slider", Place::at({0, 0}, {175, 32}, {400, 34}, {0, 0}), 0, kTopLevel, 0, kGold);
    // The bar only displays a level, so it takes no input and its handle is hidden. The lookup is
    // tested because the slider might have no child of that name.
    bar->interactable = false;
    if (GameObject* handle = bar->game_object()->find_child("Handle")) handle->set_active(false);
    engine::Button* buy = engine::ui::button(card, std::string("btn") + up.buy_op,
                                             Place::at({1, 0.5f}, {-15, 0}, {360, 140}, {1, 0.5f}), "", kGreen);
    on_tap(buy, up.buy_op, [u, f = up.buy] {
      if (u) (u.get()->*f)();
    });
    price_on(card, buy, "txtseo", "0");
    // Added once Name, Slider and Info exist, the children that its clips address by name.
    card->add<engine::Animator>(upgrade_controller);
    ui->*up.field = card;
  }

  text(page, "ItemsCaption", Place::at({0.5f, 1}, {0, -1215}, {1000, 70}), "For your runs", 48, kSoft);
  const Consumable items[] = {
      {"imgHoverboard", "Hoverboard", "hoverboard", "Takes one crash for you in a run", "OpenBigMenuHoverboard",
       "ClicBuyHoverboardInShop", UImanager::kHoverboardPrice, &UImanager::imgHoverboard, &UImanager::counHoverboard,
       &UImanager::OpenBigMenuHoverboard, &UImanager::ClicBuyHoverboardInShop},
      {"MysteryBox", "Mystery box", "mystery_box", "Coins, boards or a key, at once", "OpenBigMenuMysteryBox",
       "ClicBuyMysteryBox", UImanager::kMysteryBoxPrice, &UImanager::MysteryBox, nullptr,
       &UImanager::OpenBigMenuMysteryBox, &UImanager::ClicBuyMysteryBox},
      {"imgheadstart", "Headstart", "long_flight", "Tap it in a run to fly far ahead", "OpenBigMenuHeadstart",
       "ClicBuyHesdstart", UImanager::kHeadstartPrice, &UImanager::imgheadstart, &UImanager::showyouhaveHeadstar,
       &UImanager::OpenBigMenuHeadstart, &UImanager::ClicBuyHesdstart},
  };
  const auto tile_controller = card_controller({"Icon", "Name"});
  // Centre of the next tile. Tiles are 320 wide and 340 apart, so the three centres at -340, 0 and
  // 340 span -500 to 500, the same 1000 units as the upgrade cards.
  float x = -340;
  for (const Consumable& it : items) {
    GameObject* tile =
        engine::ui::panel(page, it.card, Place::at({0.5f, 1}, {x, -1255}, {320, 400}, {0.5f, 1}), kCard, 36);
    x += 340;
    // Reaches from 10 to 240 below the tile's top. The buy button takes up 255 to 385, so opening
    // and buying keep separate areas here too.
    engine::Button* face =
        face_button(tile, std::string(it.card) + "Open", Place::at({0.5f, 1}, {0, -10}, {300, 230}, {0.5f, 1}));
    on_tap(face, it.open_op, [u, f = it.open] {
      if (u) (u.get()->*f)();
    });
    engine::ui::icon(tile, "Icon", Place::at({0.5f, 1}, {0, -20}, {140, 140}, {0.5f, 1}), it.icon);
    text(tile, "Name", Place::at({0.5f, 1}, {0, -190}, {300, 60}), it.title, 46, glm::vec4(1), true);
    Text* info = text(tile, "Info", Place::at({0.5f, 1}, {0, -115}, {300, 190}), it.info, 38, kGold);
    info->game_object()->set_active(false);
    Text* owned =
        text(tile, "Owned", Place::at({0.5f, 1}, {0, -238}, {300, 50}), it.owned ? "You have 0" : "", 38, kSoft);
    // The mystery box has a null member pointer here, which must not be applied to ui. Its label
    // is still created, but stays empty and is not stored.
    if (it.owned) ui->*it.owned = owned;
    engine::Button* buy = engine::ui::button(tile, std::string("btn") + it.buy_op,
                                             Place::at({0.5f, 0}, {0, 15}, {290, 130}, {0.5f, 0}), "", kGreen);
    on_tap(buy, it.buy_op, [u, f = it.buy] {
      if (u) (u.get()->*f)();
    });
    price_on(tile, buy, "Price", std::to_string(it.price));
    tile->add<engine::Animator>(tile_controller);
    ui->*it.field = tile;
  }
}

void build_earn_page(GameObject* page, UImanager* ui, const engine::Ref<UImanager>& u) {
  text(page, "EarnCaption", Place::at({0.5f, 1}, {0, -385}, {1000, 70}), "Free keys and coin packs", 48, kSoft);
  auto service = [&](GameObject* parent, const std::string& name, const Place& p, const char* label, glm::vec4 colour,
                     const char* op) {
    engine::Button* b = engine::ui::button(parent, name, p, label, colour);
    // All the page's buttons share one method, earn, and op is the only thing that tells it which
    // was tapped. The string must therefore match what earn expects. The closure keeps its own
    // copy of the string.
    on_tap(b, op, [u, op = std::string(op)] {
      if (u) u->earn(op);
    });
    return b;
  };
  engine::Button* video =
      service(page, "btnvideo", Place::at({0.5f, 1}, {0, -430}, {1000, 170}, {0.5f, 1}), "", kBlue, "Earm_tovide");
  engine::ui::icon(video->game_object(), "Icon", Place::at({0, 0.5f}, {110, 0}, {120, 120}), "key");
  text(video->game_object(), "Label", Place::at({0, 0.5f}, {200, 0}, {760, 120}, {0, 0.5f}), "Watch a video: 3 keys",
       60, glm::vec4(1), true)
      ->align = Text::Align::left;

  GameObject* login =
      engine::ui::panel(page, "LoginRow", Place::at({0.5f, 1}, {0, -620}, {1000, 170}, {0.5f, 1}), kCard, 36);
  ui->showtextog_facebook = text(login, "showtextog_facebook", Place::at({0, 0.5f}, {40, 0}, {560, 110}, {0, 0.5f}),
                                 "Login to get coins", 52);
  ui->showtextog_facebook->align = Text::Align::left;
  service(login, "btnlogin", Place::at({1, 0.5f}, {-15, 0}, {340, 140}, {1, 0.5f}), "Log in", kBlue,
          "StartAddcoinToLogFacebook");

  service(page, "btnmoregames", Place::at({0.5f, 1}, {0, -810}, {1000, 170}, {0.5f, 1}), "More games", kOrange,
          "GameBtn");

  struct Pack {
    const char* op;
    const char* coins;
  };
  constexpr Pack packs[] = {{"Buy_15k_coins", "15 000"},   {"Buy_65k_coins", "65 000"},
                            {"Buy_165k_coins", "165 000"}, {"Buy_275k_coins", "275 000"},
                            {"Buy_725k_coins", "725 000"}, {"Buy_1600k_coins", "1 600 000"}};
  for (int i = 0; i < 6; ++i) {
    // Two columns, filled row by row. The integer division has to happen before the cast, so that
    // both packs of a row get the same height: i = 2 and i = 3 both give row 1 and y = -1210, with
    // x = -255 and 255. The loop's bound of 6 is written out, so it must change together with the
    // table.
    const float px = i % 2 == 0 ? -255.0f : 255.0f, py = -1000.0f - static_cast<float>(i / 2) * 210.0f;
    engine::Button* b = service(page, std::string("btn") + packs[i].op,
                                Place::at({0.5f, 1}, {px, py}, {490, 190}, {0.5f, 1}), "", kGreen, packs[i].op);
    engine::ui::icon(b->game_object(), "Icon", Place::at({0, 0.5f}, {80, 0}, {100, 100}), "coin");
    Text* t = text(b->game_object(), "Label", Place::at({0, 0.5f}, {145, 0}, {320, 110}, {0, 0.5f}), packs[i].coins, 60,
                   glm::vec4(1), true);
    t->align = Text::Align::left;
  }
}

// The popup hangs from the canvas, not from the shop, so it can appear while the shop is closed.
// Its price comes from the same constant as the shop's hoverboard tile, so the two labels agree.
void build_hoverboard_popup(ScreensContext& s) {
  UImanager* ui = s.ui;
  engine::Ref<UImanager> u = s.u;
  GameObject* card = nullptr;
  GameObject* popup = dialog(s.canvas, "buyvanpopup", {860, 1040}, &card);
  ui->buyvanpopup = popup;
  text(card, "Caption", Place::at({0.5f, 1}, {0, -110}, {760, 120}), "Hoverboard", 90, kGold, true);
  engine::ui::icon(card, "Icon", Place::at({0.5f, 1}, {0, -330}, {260, 260}), "hoverboard");
  text(card, "About", Place::at({0.5f, 1}, {0, -555}, {760, 150}),
       "Double-tap in a run to ride it: it takes one crash for you", 44, kSoft);
  ui->popupvancount =
      text(card, "Owned", Place::at({0.5f, 1}, {0, -700}, {600, 70}), "You have 0", 52, glm::vec4(1), true);
  engine::Button* close = engine::ui::button(card, "btnclosebuyvan",
                                             Place::at({0.5f, 0}, {-205, 80}, {370, 160}, {0.5f, 0}), "Close", kBlue);
  on_tap(close, "closebuyvan", [u] {
    if (u) u->closebuyvan();
  });
  engine::Button* buy =
      engine::ui::button(card, "btnbuyvaninpopup", Place::at({0.5f, 0}, {205, 80}, {370, 160}, {0.5f, 0}), "", kGreen);
  on_tap(buy, "clicthebtnbuyvan", [u] {
    if (u) u->clicthebtnbuyvan();
  });
  price_on(card, buy, "Price", std::to_string(UImanager::kHoverboardPrice));
  s.hidden.push_back(popup);
}

}  // namespace

void build_shop(ScreensContext& s) {
  UImanager* ui = s.ui;
  engine::Ref<UImanager> u = s.u;
  GameObject* shop = engine::ui::panel(s.canvas, "shoppanel", Place::fill(), glm::vec4(0.05f, 0.07f, 0.16f, 0.98f));
  // The panel covers the whole canvas, and this keeps taps on its empty areas from reaching the
  // screen beneath.
  shop->get<engine::Image>()->blocks_pointer = true;
  ui->shoppanel = shop;
  ui->txtcoininshop = counter(shop, "ShopCoins", Place::at({0, 1}, {40, -40}, {330, 110}, {0, 1}), "coin");
  ui->txtkeyinshop = counter(shop, "ShopKeys", Place::at({1, 1}, {-40, -40}, {260, 110}, {1, 1}), "key");
  text(shop, "Caption", Place::at({0.5f, 1}, {0, -95}, {300, 110}), "Shop", 90, kGold, true);

  // This page and the earn page both fill the shop, so only one can sensibly be visible at a time.
  // UImanager is given both, and the tabs below call it to change between them.
  GameObject* main_page = engine::ui::widget(shop, "panel_main_shop", Place::fill());
  ui->panel_main_shop = main_page;
  build_main_page(main_page, ui, u);
  GameObject* earn_page = engine::ui::widget(shop, "panel_Earm_Coin", Place::fill());
  ui->panel_Earm_Coin = earn_page;
  build_earn_page(earn_page, ui, u);

  engine::Button* items = engine::ui::button(shop, "btnshopitems",
                                             Place::at({0.5f, 1}, {-255, -190}, {490, 140}, {0.5f, 1}), "Items", kBlue);
  on_tap(items, "onpenshop", [u] {
    if (u) u->onpenshop();
  });
  engine::Button* earn = engine::ui::button(
      shop, "btnshopearn", Place::at({0.5f, 1}, {255, -190}, {490, 140}, {0.5f, 1}), "Get coins", kBlue);
  on_tap(earn, "onpenshopEarm", [u] {
    if (u) u->onpenshopEarm();
  });
  // To the character and board shop, which is entered from the home screen: shown while the
  // shop is open over it.
  engine::Button* characters = engine::ui::button(
      shop, "btnshopcharacters", Place::at({0.5f, 1}, {340, -190}, {320, 140}, {0.5f, 1}), "Characters", kBlue);
  on_tap(characters, "open_character_shop", [u] {
    if (u) u->open_character_shop();
  });
  engine::Button* close =
      engine::ui::button(shop, "btncloseshop", Place::at({0.5f, 0}, {0, 60}, {600, 150}, {0.5f, 0}), "Close", kOrange);
  on_tap(close, "CloseShop", [u] {
    if (u) u->CloseShop();
  });
  s.hidden.push_back(shop);
  build_hoverboard_popup(s);
}

}  // namespace game::level
