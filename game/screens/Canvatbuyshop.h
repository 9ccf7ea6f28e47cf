#pragma once
// The character and board shop: two carousels of cards sharing one scroll view, the card on the
// centre marker enlarged with its model shown on the stage, a price-or-select label and one buy
// button that buys the centred card or selects it when it is owned already. Ownership and the
// choice live in the saved data; the runner reads them again when the shop closes.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"

namespace engine {
class ScrollView;
class Text;
}  // namespace engine

namespace game {

class PanelModels;

class Canvatbuyshop : public engine::Behaviour {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  using TextRef = engine::Ref<engine::Text>;

  struct Price {
    std::string_view key;
    int coins;
  };
  // What each card costs while it is not owned; the label shows it and a purchase reads it back.
  static constexpr std::array<Price, 16> kCharacterPrices = {{
      {"nvchinh", 500},
      {"nvgirl", 750},
      {"nvgau", 890},
      {"nv_quillo_new_01", 600},
      {"nv_captain_01", 800},
      {"nv_stickman_01", 954},
      {"nv_akane", 1100},
      {"nv_congchua", 859},
      {"nv_fall_guy_trice", 869},
      {"nv_seek", 99},
      {"nv_quillo1", 800},
      {"nv_quillo2", 850},
      {"nv_stick1", 800},
      {"nv_stick2", 900},
      {"nv_stick3", 1000},
      {"nv_amongus", 500},
  }};
  static constexpr std::array<Price, 3> kBoardPrices = {{{"vanchinh", 500}, {"vantron", 400}, {"vancamap", 900}}};

  // The shop's space: one unit spans this many reference units of the carousel, and a card is
  // centred while it is nearer than `kCentred` units to the marker (the snap puts it at 0).
  static constexpr float kUnit = 200.0f;
  static constexpr float kCentred = 0.2f;
  static constexpr float kCentredScale = 1.5f;

  // True while the character page is shown, false for the board page.
  static inline bool openshopcharacter = true;
  // The level's shop, shown or not (set when the level builds it).
  static inline engine::Ref<Canvatbuyshop> instance;

  // --- scene values ---
  ObjRef tranformlist, tranformlistcharacter;  // parents of the board cards, of the character cards
  ObjRef playeritem, playeritemCharacter;      // parents of the board models, of the character models
  ObjRef Objectcheck;                          // the carousel's centre marker
  TextRef cost, cointxt, keytxt;
  engine::Ref<engine::ScrollView> panebuyall;
  ObjRef panebuycharacter, panebuyvan;          // the two pages' contents
  ObjRef characterselecshow, charactershowvan;  // the two pages' model stages
  std::vector<engine::Ref<PanelModels>> views;  // the 3D views that follow the cards and the stage
  ObjRef costcoin;                              // the coin beside a price
  ObjRef tabcharacter, tabvan;                  // the page tabs, the shown page's lit

  // --- filled when the shop is first shown ---
  std::vector<ObjRef> img, imgcharacter;    // the cards
  std::vector<ObjRef> item, itemcharacter;  // the models on the stage
  ObjRef bettent;                           // the card on the marker; none while none is

  void awake() override;
  // The shop opens: each carousel on the chosen character and board, the centre check run.
  void on_enable() override;

  void CheckiteminTheList();
  void ClicBuyvan();
  void BTNbuyCharacter();
  void BTNbuyvan();
  void GetCharacTerOnClic(engine::GameObject* namecharacter);
  void ShowCharacter(const std::string& nameitem);
  void Showiteminplayer(const std::string& nameitem);
  void showCostCharacter(const std::string& namecharacter);
  void GetCost(const std::string& nameitem);
  void showcointext();

  // A card's distance to the centre marker in the shop's units (none without a layout).
  std::optional<float> distance_to_marker(engine::GameObject* card) const;
  // The price a label shows, read back: digits only, nothing else (none for any other text).
  static std::optional<int> price_of(std::string_view label);

 private:
  void switch_page(bool characters);
  void set_cost(const std::string& s);
  // The buy button's look follows its label and the balance.
  void style_buy();
  void place_views();
  void refresh_tags();
};

}  // namespace game
