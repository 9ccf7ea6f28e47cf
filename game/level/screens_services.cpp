// The online services' objects and their panels: the ads, remote configuration and back-key
// controllers that live for the whole program, the coin-pack controller, the earn panel's
// pop-up and no-internet notice, the more-games menu and the two full-screen promotions.
#include "engine/anim/animator.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/level/screens_parts.h"
#include "game/screens/UImanager.h"
#include "game/services/BuyADS.h"
#include "game/services/FirebaseControl.h"
#include "game/services/GoogleAdsController.h"
#include "game/services/IAPManager.h"
#include "game/services/LinkGameFullAds.h"
#include "game/services/MoreGameControl.h"
#include "game/services/NotificationManager.h"
#include "game/services/promotion.h"

namespace game::level {

using engine::GameObject;
using engine::Text;
using engine::ui::Place;

void build_program_services() {
  if (!GoogleAdsController::instance) {
    GameObject* ads = GameObject::create("GoogleAdsController");
    ads->keep_across_loads();
    ads->add<GoogleAdsController>();
  }
  if (!FirebaseControl::instance) {
    GameObject* fb = GameObject::create("FirebaseControl");
    fb->keep_across_loads();
    fb->add<FirebaseControl>();
  }
}

void build_launch_services() {
  build_program_services();
  GameObject::create("NotificationManager")->add<NotificationManager>();
}

namespace {

// A short notice card in the middle of the screen, seen while its animation runs.
engine::Animator* notice(GameObject* canvas, const std::string& name, const std::string& caption, Text** body) {
  GameObject* layer = engine::ui::widget(canvas, name, Place::fill());
  GameObject* card = engine::ui::panel(layer, "Card", Place::at({0.5f, 0.5f}, {0, 0}, {860, 420}), kCard, 48);
  text(card, "Caption", Place::at({0.5f, 1}, {0, -100}, {760, 110}), caption, 72, kGold, true);
  Text* t = text(card, "Information", Place::at({0.5f, 0}, {0, 130}, {760, 160}), "", 52, glm::vec4(1));
  if (body) *body = t;
  auto* a = layer->add<engine::Animator>();
  layer->set_active(false);
  return a;
}

// A game of the catalogue as an icon: a coloured tile with its initial.
GameObject* game_icon(GameObject* parent, const std::string& name, const Place& p, int row, const promotion::Game& g) {
  static constexpr glm::vec4 kTones[] = {{0.93f, 0.33f, 0.3f, 1},  {0.2f, 0.6f, 0.95f, 1}, {0.25f, 0.75f, 0.4f, 1},
                                         {0.95f, 0.65f, 0.15f, 1}, {0.6f, 0.4f, 0.9f, 1},  {0.15f, 0.75f, 0.75f, 1}};
  GameObject* tile = engine::ui::panel(parent, name, p, kTones[row % 6], p.size.y * 0.22f);
  text(tile, "Initial", Place::fill(10), g.title.empty() ? "?" : g.title.substr(0, 1), p.size.y * 0.6f, glm::vec4(1),
       true);
  return tile;
}

GameObject* build_more_games(ScreensContext& s, GameObject* holder) {
  const std::vector<promotion::Game> rows = promotion::catalogue();
  GameObject* card = nullptr;
  GameObject* menu = dialog(s.canvas, "MoreGameMenu", {900, 1000}, &card);
  text(card, "Caption", Place::at({0.5f, 1}, {0, -100}, {800, 110}), "More games", 84, kGold, true);
  // The icons of every row, kept out of sight: the tile copies the chosen one.
  GameObject* icons = engine::ui::widget(holder, "GameIcons", Place::fill());
  icons->set_active(false);
  auto* more = holder->add<MoreGameControl>();
  for (int i = 0; i < promotion::kCatalogueRows; ++i) {
    GameObject* icon = game_icon(icons, "GameIcon" + std::to_string(i), Place::at({0.5f, 0.5f}, {}, {200, 200}), i,
                                 rows[static_cast<size_t>(i)]);
    more->_imageGameToLink.emplace_back(icon->get<engine::Image>());
  }
  GameObject* shown = game_icon(card, "imageGame", Place::at({0.5f, 1}, {0, -330}, {260, 260}), 0, {"?", "", ""});
  more->_imageGame = shown->get<engine::Image>();
  if (GameObject* initial = shown->find_child("Initial")) {
    // The initial follows the chosen game too.
    initial->set_active(false);
  }
  more->_nameGame = text(card, "nameGame", Place::at({0.5f, 1}, {0, -540}, {800, 100}), "", 68, glm::vec4(1), true);
  more->_desGame = text(card, "desGame", Place::at({0.5f, 1}, {0, -680}, {800, 160}), "", 46, kSoft);
  more->_MoreGameMenu = menu;
  engine::Ref<MoreGameControl> m = more;
  engine::Button* close =
      engine::ui::button(card, "btnclosemoregames", Place::at({0.5f, 0}, {0, 70}, {420, 150}), "Close", kBlue);
  on_tap(close, "CloseMoreGamePanelBtn", [m] {
    if (m) m->CloseMoreGamePanelBtn();
  });
  s.hidden.push_back(menu);
  return menu;
}

void build_full_promotions(GameObject* parent, GameObject* holder) {
  struct Promo {
    const char* name;
    const char* title;
    const char* text;
    glm::vec4 tone;
  };
  const Promo promos[] = {{"linkStorePanel",
                           "Brakmor Run",
                           "Race the canyon rails on a rocket cart. Free to play.",
                           {0.85f, 0.4f, 0.2f, 1}},
                          {"linkStorePanel2",
                           "Dellquist Skies",
                           "Fly a paper glider over a city of roofs. Free to play.",
                           {0.25f, 0.5f, 0.9f, 1}}};
  auto* link = holder->add<LinkGameFullAds>();
  engine::Ref<LinkGameFullAds> l = link;
  for (int n = 0; n < 2; ++n) {
    const Promo& p = promos[n];
    GameObject* panel = engine::ui::panel(parent, p.name, Place::fill(), glm::vec4(0.04f, 0.05f, 0.12f, 0.97f));
    panel->get<engine::Image>()->blocks_pointer = true;
    engine::ui::panel(panel, "Art", Place::at({0.5f, 0.5f}, {0, 330}, {820, 620}), p.tone, 60);
    text(panel, "Title", Place::at({0.5f, 0.5f}, {0, -90}, {960, 150}), p.title, 110, kGold, true);
    text(panel, "About", Place::at({0.5f, 0.5f}, {0, -230}, {900, 130}), p.text, 50, kSoft);
    engine::Button* get = engine::ui::button(panel, "btndownload" + std::to_string(n),
                                             Place::at({0.5f, 0}, {0, 330}, {700, 200}), "Download", kGreen);
    on_tap(get, "DownLoadBtn", [l, n] {
      if (l) l->DownLoadBtn(n);
    });
    engine::Button* close = engine::ui::button(panel, "btnclosepromotion" + std::to_string(n),
                                               Place::at({1, 1}, {-40, -40}, {220, 120}, {1, 1}), "Close", kBlue);
    on_tap(close, "ClosePanel", [l, n] {
      if (l) l->ClosePanel(n);
    });
    (n == 0 ? link->linkStorePanel : link->linkStorePanel2) = panel;
    // Hidden in the scene: the controller decides which one shows.
    panel->set_active(false);
  }
}

// The shop's earn page (its buttons name their operations; the shop asks for them here), its
// counters and its login row.
void bind_earn_page(ScreensContext& s, const ServicesParts& parts) {
  UImanager* ui = s.ui;
  BuyADS* b = parts.buyads;
  b->shopearm = ui->panel_Earm_Coin;
  b->GetEarm = ui->showtextog_facebook;
  b->textkey = ui->txtkeyinshop;
  b->texcoin = ui->txtcoininshop;
  if (ui->panel_Earm_Coin) b->showbtn = ui->panel_Earm_Coin->find_child("LoginRow");
  parts.iap->cointxt = ui->txtcoininshop;
  parts.iap->keytxt = ui->txtkeyinshop;
  engine::Ref<BuyADS> r = b;
  engine::Ref<MoreGameControl> m = parts.more;
  auto& ops = UImanager::earn_operations;
  ops["Earm_tovide"] = [r] {
    if (r) r->Earm_tovide();
  };
  // The login-for-coins offer itself is not part of the game: the pop-up says so.
  ops["StartAddcoinToLogFacebook"] = [r] {
    if (r) r->StartAddcoinToLogFacebook("Logging in for coins is not available yet");
  };
  ops["GameBtn"] = [m] {
    if (m) m->GameBtn();
  };
  const std::pair<const char*, void (BuyADS::*)()> packs[] = {
      {"Buy_15k_coins", &BuyADS::Buy_15k_coins},   {"Buy_65k_coins", &BuyADS::Buy_65k_coins},
      {"Buy_165k_coins", &BuyADS::Buy_165k_coins}, {"Buy_275k_coins", &BuyADS::Buy_275k_coins},
      {"Buy_725k_coins", &BuyADS::Buy_725k_coins}, {"Buy_1600k_coins", &BuyADS::Buy_1600k_coins}};
  for (const auto& [op, buy] : packs) {
    ops[op] = [r, buy = buy] {
      if (r) (r.get()->*buy)();
    };
  }
}

}  // namespace

ServicesParts build_services(ScreensContext& s) {
  build_program_services();
  ServicesParts parts;
  GameObject* iap = GameObject::create("IAPManager");
  parts.iap = iap->add<IAPManager>();

  GameObject* holder = engine::ui::widget(s.canvas, "BuyADS", Place::fill());
  Text* info = nullptr;
  engine::Animator* popup = notice(s.canvas, "PopupInformation", "Good news", &info);
  engine::Animator* offline = notice(s.canvas, "NotInternet", "No internet", nullptr);
  if (GameObject* card = offline->game_object()->find_child("Card")) {
    text(card, "Hint", Place::at({0.5f, 0}, {0, 130}, {760, 160}), "Connect to the internet and try again", 48,
         glm::vec4(1));
  }
  // Seen only on their moments; the controller's awake must find them as the scene has them.
  auto* ads = holder->add<BuyADS>();
  ads->amin = popup;
  ads->Information = info;
  ads->showbtnss = popup->game_object();
  ads->aminnotinternet = offline;
  ads->showbtnssnotinternet = offline->game_object();
  parts.buyads = ads;

  GameObject* menu = build_more_games(s, holder);
  parts.more = holder->get<MoreGameControl>();
  // The publisher's two games first, over the menu, until each was closed or followed.
  build_full_promotions(menu, holder);
  parts.link = holder->get<LinkGameFullAds>();
  bind_earn_page(s, parts);
  return parts;
}

}  // namespace game::level
