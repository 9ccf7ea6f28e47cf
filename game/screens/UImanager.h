#pragma once
// The game level's screen controller: the loading bar, the main menu, the run start, the in-run
// display and its speed-up, the revival offer paid in keys, the end of a run with its tally and
// the new-best display, play again and home, the settings panel and its sound switch. Its
// class-level values are read and written all over the run.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"
#include "game/not_built_yet.h"

namespace engine {
class Animator;
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

struct UImanagerShared {
  static inline int coinmuving = 0;      // score of the run
  static inline int coin_ = 0;           // coins of the run
  static inline bool getvan = false;     // the hoverboard may be activated by input
  static inline bool selectkey = false;  // use-keys tapped
  static inline int coinforuplv = 5000;  // speed-up threshold
};

class UImanager : public engine::Behaviour, public UImanagerShared {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  using TextRef = engine::Ref<engine::Text>;

  static inline engine::Ref<UImanager> instance;   // the first controller ever created
  static inline engine::Ref<UImanager> uimanager;  // the current one
  // The frame-rate label is a developer's aid (--show-fps): players never see it.
  static inline bool show_fps = false;

  // Keys a revival costs for the n-th death of a run: 1, 2, then 2 to the n (8, 16, 32 ...).
  static int keys_for_death(int n);

  // --- scene references ---
  int frameRate = 60;
  ObjRef paneloading;
  engine::Ref<engine::Slider> Ontheloading;
  ObjRef panelmain;
  TextRef showvan, showvan1, showcoin, showkey;
  TextRef ShowHighscor3D;
  ObjRef btnplay;
  ObjRef panelcoin;
  TextRef cointxt, coinmain, gettex, SHOW;
  ObjRef tobestrow;  // "to best" and `gettex`
  ObjRef BtnPause;
  ObjRef panellost, panelseleckey, newcoinmaxmung, panelbox, showPlayeronlost, Playagainshowhide;
  engine::Ref<engine::Slider> timeriteam, timeriteamhut, timeriteamx2, timeritemgun, timeriteamgiay, timeriteambay;
  ObjRef panelslidervan, panelsliderhut, panelsliderx2, panelslidergun, panelslidergiay, panelsliderbay;
  ObjRef btnitemfly;
  TextRef CountItemFly;
  ObjRef panelshowitem;  // the headstart button's holder and its animation ("clic")
  ObjRef UIHowToPlay;
  ObjRef camerafolow;
  engine::Ref<engine::Animator> amin;
  engine::Ref<engine::Slider> timer;
  ObjRef buyvanpopup;  // the buy-hoverboard popup of the main menu

  // Revival offer and end of the run.
  engine::Ref<engine::Slider> timerforkey;
  TextRef yourkey, yourkeyneed;
  ObjRef notinapkey;
  TextRef showhighscoreinpanellost;
  TextRef yourcoinmuving, yourcoinmuvingnow;
  TextRef yourcoin, yourcoinnow, yourkeytxt;
  TextRef newsoccoretxt;
  ObjRef opennewHideSocore;
  ObjRef Lischaracter;
  std::vector<ObjRef> showlisChaRacTer;

  // Settings.
  ObjRef showsetting;
  ObjRef notshowsound;
  TextRef showsown;

  // --- state ---
  float Slidertimerdowload = 0;
  bool calll = true;
  bool alowcall = true;
  bool showthenewsocore = false;
  float cahe = 0;
  float deltaTime = 0;
  bool Closebox = true, alowopen = true;
  bool alowdelay = true;
  bool delayforgetitemfly = true;
  int valuex2 = 0;  // the magnet bar's tick count
  // Bumped by DeleteAllSlider: a timer begun before it leaves its bar where it stands.
  unsigned slider_epoch = 0;
  // The game time each power-up's clock runs out (the long flight's 3 s after its full bar
  // included), kept by the timers for the trace and the dump; 0 while none runs.
  struct PowerUpClock {
    double ends_at = 0;
    // Routines of this power-up counting ticks, and restarts waiting out their 0.2 s: what the
    // trace shows of them, so a clock running on with its flag off is seen.
    int ticking = 0, restarting = 0;
    // The newest routine of this clock: one that finds itself no longer the newest leaves bar,
    // flag and effect to it.
    unsigned generation = 0;
  };
  // Counts a routine in for as long as its frame lives, however it ends.
  struct CountIn {
    int& n;
    explicit CountIn(int& c) : n(c) { ++n; }
    ~CountIn() { --n; }
    CountIn(const CountIn&) = delete;
    CountIn& operator=(const CountIn&) = delete;
  };
  PowerUpClock clock_van, clock_hut, clock_x2, clock_gun, clock_giay, clock_bay;
  bool buyitemboxintheshop = false;
  int checkthedie = 0;
  int needkey = 0;
  int showbane = 0;
  // Coins of this run already added to the balance: a death reported twice, or a run ended
  // after a revive, must not pay the same coins again.
  int coins_banked = 0;
  // The follow camera's far plane before the end of a run shortened it.
  std::optional<float> saved_far_plane;
  // Play again waits for the end of the run to play out: the runner's `playagain`, the tally
  // (`playopenmenumainsocore` or `taptocontinuedinthenewsocore`) and the count-up. A tap in
  // the middle of them would let them act in the new run.
  bool play_again_pending = false;
  engine::RoutineHandle runner_playagain, tally, countup;
  bool play_again_ready() const;

  void awake() override;
  void start() override;
  void update() override;
  void on_application_pause(bool paused) override;
  // The scene going (home) or the game ending (quit, the back key, the window closed) ends the
  // run too: its coins not yet banked are banked now.
  void on_destroy() override;

  // Screens and the run (bound to buttons).
  void SetingInStart();
  engine::Routine Loadingonthestart();
  void awakemainmenu();
  void play();
  engine::Routine Playdelay();
  void playAgain();
  engine::Routine playagain();
  void Again();
  void gotohome();
  void Ontherchangetimer();
  void OpenStore(const std::string& URL);
  void OpenSenceGame(const std::string& SenceGame);
  void ExitGame();
  void Geetcoin();

  // Game over, revival, new best.
  void Lost();
  engine::Routine delayforAgain();
  engine::Routine Delayvankey();
  engine::Routine playnowintheseleckey();
  engine::Routine playopenmenumainsocore();
  void LoaDingcharacterOnshowNewHideSocore();
  void tabtabcontinued();
  engine::Routine taptocontinuedinthenewsocore();
  engine::Routine delayforcoinmuving(int value, int value1);
  void ontheseleckey();
  void showNorinnapkey();
  void Hidenotinnapkey();
  void GetAllValueToPanelCoinLost();
  void ShowCharacterLost(bool value);
  void DeleteAllSlider();

  // Settings and the sound switch.
  void cliconthesetting();
  void closeonthesetting();
  void changesound();
  void LoadDataSound();

  // Power-up timers: each one is its power-up's clock and fills its bar as it goes.
  engine::Routine delayslideritem();      // hoverboard
  engine::Routine delayslideritemhut();   // magnet
  engine::Routine delayslideritemx2();    // double coins
  engine::Routine delayslideritemgun();   // gun
  engine::Routine delayslideritemgiay();  // super sneakers
  engine::Routine delayslideritembay();   // long flight
  // Ticks of 0.1 s a power-up lasts at an upgrade level.
  static int Getvalueslider(int value);

  // The headstart button.
  void showitembuyflylong();
  void ClicOnFly();
  engine::Routine GetFlyItem();
  void OnOpenFlyAgain();
  engine::Routine timerforshowbtnitem();

  // --- the item shop (UImanager_shop.cpp) ---
  ObjRef shoppanel, panel_main_shop, panel_Earm_Coin;
  TextRef txtkeyinshop, txtcoininshop;
  ObjRef imgjetpack, imgSuperSneakers, imgSuperMagnet, imgX2Coin;  // upgrade cards: "Slider", "txtseo"
  engine::Ref<engine::Slider> jetpackslider;                       // the card last refreshed
  TextRef gettx;
  ObjRef imgHoverboard, MysteryBox, imgheadstart;
  TextRef counHoverboard, showyouhaveHeadstar;
  TextRef showtextog_facebook;
  engine::Ref<engine::Animator> layoutamin;  // the card expanded, if any
  TextRef popupvancount;                     // "You have" of the menu's hoverboard popup (`buyvanpopup`)

  void onpenshop();
  void onpenshopEarm();
  void CloseShop();
  void ClicItemJetpack();
  void ClicItemSuperSneakers();
  void ClicItemSuperMagnet();
  void ClicItemX2();
  void OpenBigMenuHoverboard();
  void OpenBigMenuMysteryBox();
  void OpenBigMenuHeadstart();
  void BuyitemJetpack();
  void BuyitemSuperSneakers();
  void BuyitemSuperMagnet();
  void BuyitemX2();
  void ClicBuyHoverboardInShop();
  void ClicBuyMysteryBox();
  void ClicBuyHesdstart();
  void openbuyvan();
  void clicthebtnbuyvan();
  void closebuyvan();
  void loaditem();
  void loadatherimg(const ObjRef& img, int valuelv, int valueprice);
  void setanimation(const ObjRef& img);
  static constexpr int kHoverboardPrice = 300, kMysteryBoxPrice = 500, kHeadstartPrice = 2000;
  // The earn-coins page's buttons, by the name of their operation ("Earm_tovide", "Buy_15k_coins"
  // ...): the online services put what each does here. A button with nothing here says so in
  // the log.
  static inline std::map<std::string, std::function<void()>, std::less<>> earn_operations;
  void earn(std::string_view operation);
  // Closes the shop and goes on to the character and board shop of the home screen.
  void open_character_shop();
  static constexpr const char* kCharacterShopButton = "btnMe";  // the home screen's way in

  // --- the mystery box (UImanager_box.cpp) ---
  ObjRef showieffcts;
  TextRef yourrandumitembox, showtexbox;
  ObjRef btnclosebox;  // shown with the prize: the tap that closes the box
  void openbox();
  void tabtothebox();
  void tabtoclosebox();
  void randumiteminthebox();
  engine::Routine DelayforOpen();
  engine::Routine delayOpen();
  // A box paid for in a game that ended before it was opened: it opens over the menu.
  void open_unopened_box();
  // This box has paid its prize: later taps on it pay nothing until the next box is shown.
  bool box_paid = false;
  // The box on screen was paid for and is counted among the unopened ones until it opens.
  bool box_owed = false;

 private:
  void reset_screens(bool from_scene_start);
  void show(const ObjRef& o, bool on);
  void show(const TextRef& t, bool on);
  void put(const TextRef& t, const std::string& s);
  void put(const TextRef& t, int v);
  void bank_run_coins();
  void restore_far_plane();

  enum class Timed { magnet, x2coin, gun, giay };
  engine::Routine timed_power_up(Timed which);
  void show_bar(const engine::Ref<engine::Slider>& bar, const ObjRef& panel, bool on);
  void set_headstart_enabled(bool on);

  // The shop's own steps.
  enum class Upgrade { jetpack, sneakers, magnet, x2 };
  void buy_upgrade(Upgrade which);
  void refresh_shop_counts();
  void refresh_menu_counts();
  engine::Button* character_shop_button() const;
  void show_shop(bool earn_page);
  // Taps on the box so far: each one holds the closing back for 2 s from itself.
  unsigned box_taps = 0;
};

}  // namespace game
