// The screens of the game level, the title and splash scenes. A portrait phone layout on the
// 1080x1920 reference: counts along the top, the big actions at thumb height, every touch target
// at least 150 units tall.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "game/data/Soundmanager.h"
#include "game/data/managerdata.h"
#include "game/level/characters.h"
#include "game/level/mainlv.h"
#include "game/level/runner_anim.h"
#include "game/level/screens_parts.h"
#include "game/level/testground.h"
#include "game/screens/ButtonControl.h"
#include "game/screens/Delaystart.h"
#include "game/screens/ShowCcterlost.h"
#include "game/screens/SplashControl.h"
#include "game/screens/UImanager.h"
#include "game/screens/inthepanelpause.h"

namespace game::level {

void on_tap(engine::Button* b, std::function<void()> action) {
  if (!b) return;
  // One line per button: a long word shrinks instead of breaking in two.
  if (engine::GameObject* l = b->game_object()->find_child("Label")) {
    if (auto* t = l->get<engine::Text>()) {
      t->wrap = false;
      t->shrink_to_fit = true;
    }
  }
  b->add_listener([] {
    if (Soundmanager::soundmanager) Soundmanager::soundmanager->OpenSoundClic();
  });
  b->add_listener(std::move(action));
}

namespace {

using engine::GameObject;
using engine::Text;
using engine::ui::Place;

Text* text(GameObject* parent, const std::string& name, const Place& p, const std::string& s, float size,
           glm::vec4 c = glm::vec4(1.0f), bool bold = false) {
  Text* t = engine::ui::label(parent, name, p, s, size, c);
  t->outline = 3.0f;
  t->bold = bold;
  t->shrink_to_fit = true;
  return t;
}

// A count with its picture: [icon] 123 on a dark pill.
Text* counter(GameObject* parent, const std::string& name, const Place& p, const char* icon) {
  GameObject* pill = engine::ui::panel(parent, name + "Pill", p, glm::vec4(0, 0, 0, 0.45f), p.size.y * 0.5f);
  engine::ui::icon(pill, name + "Icon", Place::at({0, 0.5f}, {p.size.y * 0.55f, 0}, glm::vec2(p.size.y * 0.8f)), icon);
  Text* t = text(pill, name, {{0, 0}, {1, 1}, {p.size.y * 0.5f, 0}, {-p.size.y * 1.3f, -10}}, "0", p.size.y * 0.62f,
                 glm::vec4(1), true);
  t->align = Text::Align::left;
  return t;
}

// A dimmed full-screen layer with a rounded card in the middle: the dialogs.
GameObject* dialog(GameObject* parent, const std::string& name, glm::vec2 card_size, GameObject** card) {
  GameObject* layer = engine::ui::panel(parent, name, Place::fill(), glm::vec4(0, 0, 0, 0.55f));
  layer->get<engine::Image>()->blocks_pointer = true;
  *card = engine::ui::panel(layer, "Card", Place::at({0.5f, 0.5f}, {0, 0}, card_size), kCard, 48);
  return layer;
}

// A stand-in portrait of each character for the new-best and end-of-run screens.
void portraits(GameObject* parent) {
  static const unsigned kShirts[16] = {0xe8463c, 0xf28fc0, 0x8a5a3c, 0x3cb371, 0x2f5fd0, 0xdddddd, 0xc0392b, 0xf5c542,
                                       0xff7ab8, 0x6c5ce7, 0x1abc9c, 0xe67e22, 0x95a5a6, 0x34495e, 0x16a085, 0xd63031};
  for (size_t k = 0; k < managerdata::kCharacters.size(); ++k) {
    const std::string key(managerdata::kCharacters[k]);
    GameObject* who = engine::ui::widget(parent, key, Place::fill());
    const unsigned c = kShirts[k];
    const glm::vec4 shirt{((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f, 1.0f};
    engine::ui::panel(who, "Body", Place::at({0.5f, 0}, {0, 20}, {240, 260}, {0.5f, 0}), shirt, 90);
    engine::ui::panel(who, "Head", Place::at({0.5f, 0}, {0, 300}, {170, 170}, {0.5f, 0}),
                      glm::vec4(0.98f, 0.82f, 0.66f, 1), 85);
    engine::ui::panel(who, "Cap", Place::at({0.5f, 0}, {0, 420}, {190, 70}, {0.5f, 0}),
                      shirt * 0.8f + glm::vec4(0, 0, 0, 0.2f), 30);
  }
}

void build_game_screens() {
  GameObject* canvas = engine::ui::canvas("ScreensCanvas", 10);
  GameObject* holder = GameObject::create("UImanager");
  UImanager* ui = holder->add<UImanager>();
  engine::Ref<UImanager> u = ui;

  // --- in-run display ---
  GameObject* hud = engine::ui::widget(canvas, "panelcoin", Place::fill());
  ui->panelcoin = hud;
  GameObject* scorebox = engine::ui::panel(hud, "ScoreBox", Place::at({0, 1}, {40, -40}, {430, 190}, {0, 1}),
                                           glm::vec4(0, 0, 0, 0.45f), 40);
  ui->cointxt = text(scorebox, "Score", {{0, 0.4f}, {1, 1}, {0, 0}, {-40, 0}}, "0", 84, glm::vec4(1), true);
  text(scorebox, "ToBestCaption", {{0, 0}, {0.62f, 0.42f}, {10, 4}, {-20, 0}}, "to best", 40, kSoft)->align =
      Text::Align::right;
  ui->gettex = text(scorebox, "ToBest", {{0.62f, 0}, {1, 0.42f}, {0, 4}, {-20, 0}}, "000", 44, kGold, true);
  ui->gettex->align = Text::Align::left;
  ui->coinmain = counter(hud, "Coins", Place::at({1, 1}, {-40, -40}, {330, 110}, {1, 1}), "coin");
  engine::Button* pausebtn =
      engine::ui::button(hud, "BtnPause", Place::at({1, 1}, {-40, -180}, {150, 150}, {1, 1}), "II", kBlue);
  ui->BtnPause = pausebtn->game_object();
  ui->SHOW = text(hud, "Fps", Place::at({0, 0}, {30, 20}, {300, 50}, {0, 0}), "", 30, glm::vec4(1, 1, 1, 0.6f));
  ui->SHOW->align = Text::Align::left;
  GameObject* fly = engine::ui::widget(hud, "panelshowitem", Place::at({0, 0}, {40, 260}, {200, 200}, {0, 0}));
  engine::Button* flybtn = engine::ui::button(fly, "btnitemfly", Place::fill(), "", kOrange);
  engine::ui::icon(flybtn->game_object(), "Icon", Place::fill(20), "long_flight");
  ui->btnitemfly = flybtn->game_object();
  ui->CountItemFly = text(flybtn->game_object(), "Count", Place::at({1, 0}, {-10, 10}, {90, 60}, {1, 0}), "0", 44);
  auto bar = [&](const char* name, const char* icon, float y) {
    engine::Slider* s =
        engine::ui::slider(hud, name, Place::at({0, 0.5f}, {150, y}, {340, 40}, {0, 0.5f}), 0, 100, 100, kGold);
    engine::ui::icon(s->game_object(), "Icon", Place::at({0, 0.5f}, {-60, 0}, {80, 80}), icon);
    s->interactable = false;
    return s;
  };
  ui->timeriteam = bar("timeriteam", "hoverboard", 200);
  ui->timeriteamhut = bar("timeriteamhut", "magnet", 100);
  ui->timeriteamx2 = bar("timeriteamx2", "double_coins", 0);
  ui->timeritemgun = bar("timeritemgun", "gun", -100);
  ui->timeriteamgiay = bar("timeriteamgiay", "sneakers", -200);
  ui->timeriteambay = bar("timeriteambay", "long_flight", -300);

  // --- main menu ---
  GameObject* menu = engine::ui::widget(canvas, "panelmain", Place::fill());
  ui->panelmain = menu;
  ui->showcoin = counter(menu, "MenuCoins", Place::at({0, 1}, {40, -40}, {320, 110}, {0, 1}), "coin");
  ui->showkey = counter(menu, "MenuKeys", Place::at({0.5f, 1}, {0, -40}, {260, 110}, {0.5f, 1}), "key");
  ui->showvan = counter(menu, "MenuBoards", Place::at({1, 1}, {-40, -40}, {260, 110}, {1, 1}), "hoverboard");
  Text* title = text(menu, "Title", Place::at({0.5f, 1}, {0, -260}, {1000, 200}), "QUILLO HERO", 150, kGold, true);
  title->outline = 8;
  GameObject* best =
      engine::ui::panel(menu, "BestBox", Place::at({0.5f, 1}, {0, -440}, {560, 120}), glm::vec4(0, 0, 0, 0.45f), 60);
  ui->ShowHighscor3D = text(best, "Best", Place::fill(10), "High score", 64, glm::vec4(1), true);
  engine::Button* playbtn =
      engine::ui::button(menu, "btnplay", Place::at({0.5f, 0}, {0, 470}, {640, 210}), "PLAY", kGreen);
  ui->btnplay = playbtn->game_object();
  on_tap(playbtn, [u] {
    if (u) u->play();
  });
  engine::Button* shop = engine::ui::button(menu, "btnopenshopinthemain",
                                            Place::at({0, 0}, {60, 180}, {300, 160}, {0, 0}), "Shop", kOrange);
  on_tap(shop, [u] {
    if (u) u->onpenshopEarm();
  });
  engine::Button* boards =
      engine::ui::button(menu, "btnbuyvan", Place::at({0.5f, 0}, {0, 180}, {300, 160}, {0.5f, 0}), "", kBlue);
  engine::ui::icon(boards->game_object(), "Icon", Place::at({0.3f, 0.5f}, {0, 0}, {120, 120}), "hoverboard");
  ui->showvan1 =
      text(boards->game_object(), "Count", {{0.5f, 0}, {1, 1}, {0, 0}, {-20, 0}}, "0", 70, glm::vec4(1), true);
  engine::Button* settings = engine::ui::button(menu, "btnsetinginthemain",
                                                Place::at({1, 0}, {-60, 180}, {300, 160}, {1, 0}), "Settings", kBlue);
  on_tap(settings, [u] {
    if (u) u->cliconthesetting();
  });

  // --- loading ---
  GameObject* loading = engine::ui::panel(canvas, "paneloading", Place::fill(), glm::vec4(0.05f, 0.07f, 0.16f, 1));
  ui->paneloading = loading;
  text(loading, "Title", Place::at({0.5f, 1}, {0, -300}, {1000, 200}), "QUILLO HERO", 150, kGold, true)->outline = 8;
  build_intro_text(loading);
  ui->Ontheloading =
      engine::ui::slider(loading, "Ontheloading", Place::at({0.5f, 0}, {0, 220}, {820, 50}), 0, 99, 0, kGreen);
  ui->Ontheloading->interactable = false;
  text(loading, "Loading", Place::at({0.5f, 0}, {0, 310}, {600, 80}), "Loading...", 56, kSoft);

  // --- revival offer ---
  GameObject* card = nullptr;
  GameObject* offer = dialog(canvas, "panelseleckey", {860, 860}, &card);
  ui->panelseleckey = offer;
  text(card, "Caption", Place::at({0.5f, 1}, {0, -110}, {760, 120}), "Save me!", 96, kGold, true);
  engine::ui::icon(card, "KeyIcon", Place::at({0.5f, 1}, {-90, -280}, {150, 150}), "key");
  ui->yourkeyneed = text(card, "Cost", Place::at({0.5f, 1}, {90, -280}, {200, 150}), "1", 110, glm::vec4(1), true);
  Text* owned_caption =
      text(card, "OwnedCaption", Place::at({0.5f, 1}, {-10, -420}, {400, 80}, {1, 0.5f}), "You have", 52, kSoft);
  owned_caption->align = Text::Align::right;
  ui->yourkey =
      text(card, "Owned", Place::at({0.5f, 1}, {10, -420}, {300, 80}, {0, 0.5f}), "0", 56, glm::vec4(1), true);
  ui->yourkey->align = Text::Align::left;
  ui->timerforkey =
      engine::ui::slider(card, "timerforkey", Place::at({0.5f, 1}, {0, -520}, {700, 50}), 0, 100, 100, kOrange);
  ui->timerforkey->interactable = false;
  engine::Button* usekeys =
      engine::ui::button(card, "btnusekeys", Place::at({0.5f, 0}, {0, 80}, {600, 190}), "Use keys", kGreen);
  on_tap(usekeys, [u] {
    if (u) u->ontheseleckey();
  });

  GameObject* popup_card = nullptr;
  GameObject* notkeys = dialog(canvas, "notinapkey", {800, 560}, &popup_card);
  ui->notinapkey = notkeys;
  text(popup_card, "Caption", Place::at({0.5f, 1}, {0, -120}, {700, 110}), "Not enough keys", 80, kGold, true);
  text(popup_card, "Hint", Place::at({0.5f, 1}, {0, -240}, {700, 90}), "Find keys on the track", 50, kSoft);
  engine::Button* closekeys =
      engine::ui::button(popup_card, "btnclosenotkey", Place::at({0.5f, 0}, {0, 70}, {420, 160}), "OK", kBlue);
  on_tap(closekeys, [u] {
    if (u) u->Hidenotinnapkey();
  });

  // --- end of the run ---
  GameObject* lost_card = nullptr;
  GameObject* lost = dialog(canvas, "panellost", {920, 1200}, &lost_card);
  lost->get<engine::UIRect>()->offset = {0, 0};
  lost_card->get<engine::UIRect>()->offset = {0, -80};
  ui->panellost = lost;
  lost->add<ShowCcterlost>();
  text(lost_card, "Caption", Place::at({0.5f, 1}, {0, -100}, {800, 120}), "Run over", 100, kGold, true);
  text(lost_card, "ScoreCaption", Place::at({0.5f, 1}, {0, -210}, {800, 70}), "Score", 52, kSoft);
  ui->yourcoinmuvingnow =
      text(lost_card, "ScoreNow", Place::at({0.5f, 1}, {0, -310}, {800, 140}), "0", 130, glm::vec4(1), true);
  Text* best_caption =
      text(lost_card, "BestCaption", Place::at({0.5f, 1}, {-10, -430}, {400, 70}, {1, 0.5f}), "Best", 50, kSoft);
  best_caption->align = Text::Align::right;
  ui->yourcoinmuving =
      text(lost_card, "Best", Place::at({0.5f, 1}, {10, -430}, {400, 70}, {0, 0.5f}), "0", 56, kGold, true);
  ui->yourcoinmuving->align = Text::Align::left;
  ui->showhighscoreinpanellost =
      text(lost_card, "BestStored", Place::at({0.5f, 1}, {0, -500}, {600, 50}), "", 1, glm::vec4(0));
  ui->showhighscoreinpanellost->game_object()->set_active(false);
  GameObject* row =
      engine::ui::panel(lost_card, "Tally", Place::at({0.5f, 1}, {0, -600}, {800, 130}), glm::vec4(0, 0, 0, 0.35f), 40);
  engine::ui::icon(row, "CoinIcon", Place::at({0, 0.5f}, {80, 0}, {90, 90}), "coin");
  ui->yourcoinnow = text(row, "CoinsNow", Place::at({0, 0.5f}, {240, 0}, {220, 100}), "0", 70, glm::vec4(1), true);
  text(row, "OwnedCaption", Place::at({0, 0.5f}, {400, 0}, {120, 100}), "total", 36, kSoft);
  ui->yourcoin = text(row, "CoinsOwned", Place::at({0, 0.5f}, {530, 0}, {160, 100}), "0", 44, kSoft);
  engine::ui::icon(row, "KeyIcon", Place::at({1, 0.5f}, {-180, 0}, {90, 90}), "key");
  ui->yourkeytxt = text(row, "Keys", Place::at({1, 0.5f}, {-70, 0}, {120, 100}), "0", 60, glm::vec4(1), true);
  engine::Button* again = engine::ui::button(lost_card, "Playagainshowhide", Place::at({0.5f, 0}, {0, 370}, {700, 200}),
                                             "Play again", kGreen);
  ui->Playagainshowhide = again->game_object();
  on_tap(again, [u] {
    if (u) u->playAgain();
  });
  engine::Button* home =
      engine::ui::button(lost_card, "btnhome", Place::at({0, 0}, {60, 70}, {370, 170}, {0, 0}), "Home", kBlue);
  on_tap(home, [u] {
    if (u) u->gotohome();
  });
  engine::Button* lostshop =
      engine::ui::button(lost_card, "btnshoplost", Place::at({1, 0}, {-60, 70}, {370, 170}, {1, 0}), "Shop", kOrange);
  on_tap(lostshop, [u] {
    if (u) u->onpenshopEarm();
  });
  GameObject* beside =
      engine::ui::widget(canvas, "showPlayeronlost", Place::at({0.5f, 1}, {0, -40}, {300, 500}, {0.5f, 1}));
  ui->showPlayeronlost = beside;
  // Small enough to stand between the score and the coins at the top.
  beside->get<engine::UIRect>()->scale = glm::vec2(0.55f);
  portraits(beside);

  // --- new best ---
  GameObject* banner =
      engine::ui::panel(canvas, "newcoinmaxmung", Place::at({0.5f, 1}, {0, -180}, {900, 260}), kOrange, 60);
  ui->newcoinmaxmung = banner;
  text(banner, "Caption", Place::at({0.5f, 1}, {0, -70}, {800, 100}), "New best!", 88, glm::vec4(1), true);
  ui->newsoccoretxt = text(banner, "Score", Place::at({0.5f, 0}, {0, 70}, {800, 110}), "0", 100, glm::vec4(1), true);
  GameObject* newbest =
      engine::ui::panel(canvas, "opennewHideSocore", Place::fill(), glm::vec4(0.05f, 0.07f, 0.16f, 0.85f));
  ui->opennewHideSocore = newbest;
  GameObject* list = engine::ui::widget(newbest, "Lischaracter", Place::at({0.5f, 0.5f}, {0, -60}, {420, 560}));
  portraits(list);
  ui->Lischaracter = list;
  engine::Button* cont = engine::ui::button(newbest, "btntaptocontinue", Place::at({0.5f, 0}, {0, 200}, {700, 190}),
                                            "Tap to continue", kGreen);
  on_tap(cont, [u] {
    if (u) u->tabtabcontinued();
  });
  // The new-best banner stays above its display.
  banner->set_parent(canvas);

  // --- pause and countdown ---
  GameObject* pcard = nullptr;
  GameObject* pausepanel = dialog(canvas, "panelpause", {800, 980}, &pcard);
  text(pcard, "Caption", Place::at({0.5f, 1}, {0, -120}, {700, 120}), "Paused", 100, kGold, true);
  engine::Button* resume =
      engine::ui::button(pcard, "btnresume", Place::at({0.5f, 1}, {0, -330}, {600, 190}), "Resume", kGreen);
  engine::Button* psettings =
      engine::ui::button(pcard, "btnpausesettings", Place::at({0.5f, 1}, {0, -560}, {600, 170}), "Settings", kBlue);
  engine::Button* phome =
      engine::ui::button(pcard, "btnpausehome", Place::at({0.5f, 1}, {0, -770}, {600, 170}), "Home", kOrange);
  GameObject* countdown = engine::ui::widget(canvas, "showtextwhait", Place::fill());
  Text* digits = text(countdown, "Count", Place::at({0.5f, 0.5f}, {0, 100}, {500, 400}), "3", 360, kGold, true);
  digits->outline = 10;
  auto* ds = countdown->add<Delaystart>();
  ds->delaysecon = digits;
  auto count = std::make_shared<engine::Clip>("delay");
  auto getvalue = [](engine::GameObject& o) {
    if (auto* d = o.get<Delaystart>()) d->Getvalue();
  };
  auto tick = [](engine::GameObject& o) {
    if (auto* d = o.get<Delaystart>()) d->showdelaytext();
  };
  // Each number is shown for a whole second and counted off at its end: 3, 2, 1, go.
  count->event(0.0f, getvalue)
      .event(0.99f, tick)
      .event(1.0f, getvalue)
      .event(1.99f, tick)
      .event(2.0f, getvalue)
      .event(3.0f, tick);
  count->set_length(3.0f);
  auto* player = countdown->add<engine::ClipPlayer>(count, true);
  player->set_time_mode(engine::AnimTime::real);

  GameObject* pauser = GameObject::create("inthepanelpause");
  auto* pp = pauser->add<inthepanelpause>();
  pp->panelpause = pausepanel;
  pp->panelshowitem = fly;
  pp->showtextwhait = countdown;
  pp->delaysecon = digits;
  pp->panelmain = menu;
  pp->btnMe = nullptr;
  pp->btnbuyvan = boards->game_object();
  pp->btnsetinginthemain = settings->game_object();
  pp->btnopenshopinthemain = shop->game_object();
  pp->tabplaymain = playbtn->game_object();
  engine::Ref<inthepanelpause> ppr = pp;
  on_tap(pausebtn, [ppr] {
    if (ppr) ppr->pause();
  });
  on_tap(resume, [ppr] {
    if (ppr) ppr->Resume();
  });
  on_tap(psettings, [u, ppr] {
    if (ppr) ppr->OnenMenuSetting();
    if (u) u->cliconthesetting();
  });
  on_tap(phome, [u] {
    if (u) u->gotohome();
  });

  // --- settings ---
  GameObject* scard = nullptr;
  GameObject* setting = dialog(canvas, "showsetting", {800, 900}, &scard);
  ui->showsetting = setting;
  pp->panelseting = setting;
  text(scard, "Caption", Place::at({0.5f, 1}, {0, -110}, {700, 120}), "Settings", 96, kGold, true);
  engine::Button* soundbtn =
      engine::ui::button(scard, "btnsound", Place::at({0.5f, 1}, {0, -320}, {600, 190}), "", kGreen);
  ui->showsown = text(soundbtn->game_object(), "Label", Place::fill(10), "Sound On", 76, glm::vec4(1), true);
  ui->notshowsound =
      engine::ui::panel(soundbtn->game_object(), "notshowsound", Place::at({0.5f, 0.5f}, {0, 0}, {560, 18}), kRed, 9);
  ui->notshowsound->get<engine::UIRect>()->rotation = 12;
  on_tap(soundbtn, [u] {
    if (u) u->changesound();
  });
  engine::Button* quit =
      engine::ui::button(scard, "btnquit", Place::at({0.5f, 1}, {0, -540}, {600, 170}), "Quit game", kRed);
  on_tap(quit, [u] {
    if (u) u->ExitGame();
  });
  engine::Button* close =
      engine::ui::button(scard, "btnclosesetting", Place::at({0.5f, 0}, {0, 70}, {600, 160}), "Close", kBlue);
  on_tap(close, [u] {
    if (u) u->closeonthesetting();
  });

  // Hidden until their moment (the controller hides the rest at its start).
  for (GameObject* o : {notkeys, beside, banner, newbest, pausepanel, countdown, setting}) o->set_active(false);
}

}  // namespace

void build_screens() {
  build_sound_player();
  build_intro_scenery();
  build_game_screens();
}

void build_splash_scene() {
  GameObject* canvas = engine::ui::canvas("SplashCanvas");
  engine::ui::panel(canvas, "Backdrop", Place::fill(), glm::vec4(0.05f, 0.07f, 0.16f, 1));
  text(canvas, "Title", Place::at({0.5f, 0.5f}, {0, 80}, {1000, 220}), "QUILLO HERO", 160, kGold, true)->outline = 8;
  text(canvas, "Tagline", Place::at({0.5f, 0.5f}, {0, -90}, {900, 90}), "Run the rails. Dodge the inspector.", 50,
       kSoft);
  canvas->add<SplashControl>();
}

// The title screen stands in front of three of the cast on the track, so the first thing a
// player sees is the game itself.
void build_title_backdrop() {
  build_testground();
  struct Pose {
    std::string_view key;
    glm::vec3 at;
    float yaw;
  };
  for (const Pose& p : {Pose{"nvchinh", {-1.4f, 0, 5.5f}, 165.0f}, Pose{"nvgirl", {0, 0, 4.8f}, 180.0f},
                        Pose{"nv_quillo1", {1.4f, 0, 5.5f}, 195.0f}}) {
    GameObject* model = build_character(p.key, nullptr);
    model->transform.set_position(p.at + glm::vec3(0, kGroundTop, 0));
    model->transform.set_euler_angles({0, p.yaw, 0});
    model->add<engine::Animator>(runner_controller());
    if (GameObject* props = model->find_descendant("props")) props->set_active(false);
  }
  GameObject* cam = GameObject::create("TitleCamera");
  cam->transform.set_position({0, 1.9f, -3.2f});
  cam->transform.look_at({0, 0.45f, 5.0f});
  auto* camera = cam->add<engine::Camera>();
  camera->fov = 55;
  camera->far_plane = 300;
}

void build_title_scene() {
  build_title_backdrop();
  GameObject* canvas = engine::ui::canvas("MainMenuCanvas");
  // Shades at the top and the bottom keep the title and the buttons readable over the 3D view.
  engine::ui::panel(canvas, "TopShade", {{0, 1}, {1, 1}, {0, 0}, {0, 560}, {0.5f, 1}},
                    glm::vec4(0.05f, 0.07f, 0.16f, 0.55f));
  engine::ui::panel(canvas, "BottomShade", {{0, 0}, {1, 0}, {0, 0}, {0, 760}, {0.5f, 0}},
                    glm::vec4(0.05f, 0.07f, 0.16f, 0.55f));
  text(canvas, "Title", Place::at({0.5f, 1}, {0, -300}, {1000, 220}), "QUILLO HERO", 160, kGold, true)->outline = 8;
  auto* control = canvas->add<ButtonControl>();
  engine::Ref<ButtonControl> c = control;
  engine::Button* play =
      engine::ui::button(canvas, "PlayGameBtn", Place::at({0.5f, 0}, {0, 480}, {680, 220}), "PLAY", kGreen);
  on_tap(play, [c] {
    if (c) c->PlayGameBtn("mainlv");
  });
  engine::Button* quit =
      engine::ui::button(canvas, "ExitBtn", Place::at({0.5f, 0}, {0, 220}, {520, 170}), "Quit", kRed);
  on_tap(quit, [c] {
    if (c) c->ExitBtn();
  });
}

void register_screen_scenes(engine::Engine& eng) {
  eng.register_scene("Splash", [] { build_splash_scene(); });
  eng.register_scene("MainMenu", [] { build_title_scene(); });
}

}  // namespace game::level
