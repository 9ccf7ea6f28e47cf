// The character and board shop, a screen of its own over the home screen: the counts and the
// way back along the top, the two page tabs, the stage with the centred card's model, the
// carousel of cards with a small model on each, and the buy button whose label is the price,
// "SELECT" or "SELECTED". The models are drawn by orthographic overlay cameras that look at the
// canvas itself, so each stands exactly on its card wherever the carousel is.
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "game/chase/Camerafolow.h"
#include "game/effects/Showandhide.h"
#include "game/level/boards.h"
#include "game/level/characters.h"
#include "game/level/model_kit.h"
#include "game/level/runner_anim.h"
#include "game/level/screens_parts.h"
#include "game/screens/Canvatbuyshop.h"
#include "game/screens/PanelModels.h"
#include "game/screens/UImanager.h"
#include "game/screens/rotaychilditem.h"

namespace game::level {

using engine::GameObject;
using engine::Text;
using engine::ui::Place;

namespace {

// Only the shop's cameras draw this layer, and its models are shown only while the shop is.
constexpr int kShopLayer = 29;

// The carousel, in reference units.
constexpr float kPitch = 310.0f;
constexpr glm::vec2 kCardSize{240.0f, 300.0f};
constexpr float kCarouselHeight = 480.0f;
constexpr float kCarouselY = 560.0f;  // its middle, from the bottom of the screen

constexpr glm::vec4 kBackdrop{0.09f, 0.11f, 0.25f, 1.0f};
constexpr glm::vec4 kTabOff{0.2f, 0.24f, 0.45f, 1.0f};

glm::quat euler(glm::vec3 degrees) { return engine::quat_from_euler(degrees); }
glm::quat about_x(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

// A card's spinning item points its forward axis up the screen, so turning it about that axis
// turns the model about its own height; it leans back a little, as if seen from above.
const glm::quat kUp = about_x(-90.0f);
const glm::quat kItemRest = about_x(8.0f) * kUp;

// Characters face the viewer, turned a little toward the light.
const glm::quat kCharacterFacing = euler({0, 200, 0});
// Boards lie across, their deck toward the viewer.
const glm::quat kBoardFacing = about_x(-55.0f) * euler({0, 90, 0});

void to_shop_layer(GameObject* o) {
  o->set_layer(kShopLayer);
  if (auto* r = o->get<engine::MeshRenderer>()) {
    r->cast_shadow = false;
    // The camera stands thousands of pixel-units away: the track's fog must not reach them.
    r->material.fog = false;
  }
  for (GameObject* c : o->children()) to_shop_layer(c);
}

GameObject* shop_character(std::string_view key, GameObject* parent) {
  GameObject* m = build_character(key, parent);
  if (GameObject* props = m->find_descendant("props")) props->set_active(false);
  m->add<engine::Animator>(runner_controller());
  to_shop_layer(m);
  return m;
}

GameObject* shop_board(std::string_view key, GameObject* parent) {
  GameObject* holder = GameObject::create(std::string(key), parent);
  build_board(key, holder);
  to_shop_layer(holder);
  return holder;
}

struct View {
  GameObject* content = nullptr;
  PanelModels* models = nullptr;
};

View make_view(const std::string& name, GameObject* slot, int depth) {
  GameObject* root = GameObject::create(name);
  GameObject* content = GameObject::create("view", root);
  GameObject* eye = GameObject::create("Camera", content);
  auto* cam = eye->add<engine::Camera>();
  cam->overlay = true;
  cam->orthographic = true;
  cam->culling_mask = 1u << kShopLayer;
  cam->depth = depth;
  auto* pm = root->add<PanelModels>();
  pm->camera = cam;
  pm->slot = slot;
  pm->content = content;
  content->set_active(false);
  return {content, pm};
}

// A card of the carousel: its button, the tag with its price, and the item its model stands on.
GameObject* make_card(GameObject* page, std::string_view key, int i, bool board) {
  engine::Button* b = engine::ui::button(
      page, std::string(key), Place::at({0.5f, 0.5f}, {kPitch * static_cast<float>(i), 0}, kCardSize), "", kCard);
  GameObject* card = b->game_object();
  card->get<engine::Image>()->corner_radius = 36;
  // The feet stand just above the tag.
  GameObject* item = GameObject::create("item", card);
  item->transform.set_local_position({0, board ? 30.0f : -kCardSize.y * 0.5f + 76, 0});
  item->transform.set_local_rotation(kItemRest);
  card->add<rotaychilditem>()->child = item;
  Text* tag = text(card, "Tag", Place::at({0.5f, 0}, {20, 34}, {170, 52}), "", 40, kGold, true);
  tag->align = Text::Align::center;
  engine::ui::icon(card, "TagCoin", Place::at({0.5f, 0}, {-80, 34}, {46, 46}), "coin");
  return card;
}

}  // namespace

void build_character_shop(ScreensContext& s, const MenuParts& menu) {
  GameObject* canvas = screen_canvas("Canvatbuyshop", 20);
  engine::Ref<UImanager> u = s.u;
  GameObject* back = engine::ui::panel(canvas, "Backdrop", Place::fill(), kBackdrop);
  back->get<engine::Image>()->blocks_pointer = true;

  // The counts and the way home.
  engine::Button* home =
      engine::ui::button(canvas, "gotothemain", Place::at({0, 1}, {40, -40}, {240, 120}, {0, 1}), "Back", kBlue);
  Text* coins = counter(canvas, "ShopCoins", Place::at({1, 1}, {-340, -45}, {300, 110}, {1, 1}), "coin");
  Text* keys = counter(canvas, "ShopKeys", Place::at({1, 1}, {-40, -45}, {260, 110}, {1, 1}), "key");

  // The page tabs.
  engine::Button* tab_characters = engine::ui::button(
      canvas, "BTNbuyCharacter", Place::at({0.5f, 1}, {-230, -200}, {440, 130}, {0.5f, 1}), "Characters", kOrange);
  engine::Button* tab_boards = engine::ui::button(
      canvas, "BTNbuyvan", Place::at({0.5f, 1}, {230, -200}, {440, 130}, {0.5f, 1}), "Boards", kTabOff);

  // The stage: the centred card's model, large.
  GameObject* slot = engine::ui::panel(canvas, "CharacterSlot", Place::at({0.5f, 1}, {0, -360}, {900, 720}, {0.5f, 1}),
                                       glm::vec4(1, 1, 1, 0.07f), 60);
  GameObject* stand = GameObject::create("stand", slot);
  stand->transform.set_local_position({0, -720 + 60, 0});
  GameObject* board_stand = GameObject::create("boardstand", slot);
  board_stand->transform.set_local_position({0, -400, 0});

  // The carousel: one scroll view, a content per page, the marker under the centred card.
  GameObject* view =
      engine::ui::widget(canvas, "panebuyall", {{0, 0}, {1, 0}, {0, kCarouselY}, {0, kCarouselHeight}, {0.5f, 0.5f}});
  GameObject* marker = engine::ui::panel(view, "Objectcheck", Place::at({0.5f, 0.5f}, {0, 0}, kCardSize * 1.5f + 24.0f),
                                         glm::vec4(glm::vec3(kGold), 0.9f), 54);
  const engine::ui::Place page_place{{0.5f, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}};
  GameObject* characters_page = engine::ui::widget(view, "panebuycharacter", page_place);
  GameObject* boards_page = engine::ui::widget(view, "panebuyvan", page_place);
  auto* sv = view->add<engine::ScrollView>();
  sv->content = characters_page->get<engine::UIRect>();
  sv->centre_marker = marker->get<engine::UIRect>();

  // The price, "SELECT" or "SELECTED", on the button that buys or selects.
  engine::Button* buy =
      engine::ui::button(canvas, "ClicBuyvan", Place::at({0.5f, 0}, {0, 185}, {620, 170}), "SELECTED", kGreen);
  GameObject* price_coin =
      engine::ui::icon(buy->game_object(), "CostCoin", Place::at({0, 0.5f}, {80, 0}, {100, 100}), "coin");

  auto* shop = canvas->add<Canvatbuyshop>();
  Canvatbuyshop::instance = shop;
  shop->tranformlistcharacter = characters_page;
  shop->tranformlist = boards_page;
  shop->panebuycharacter = characters_page;
  shop->panebuyvan = boards_page;
  shop->panebuyall = sv;
  shop->Objectcheck = marker;
  shop->cost = buy->game_object()->find_child("Label")->get<Text>();
  shop->costcoin = price_coin;
  shop->cointxt = coins;
  shop->keytxt = keys;
  shop->tabcharacter = tab_characters->game_object();
  shop->tabvan = tab_boards->game_object();

  // The cards, each with its model following it.
  View cards = make_view("Shop3DCards", view, 1);
  GameObject* card_models = GameObject::create("models", cards.content);
  const auto add_cards = [&](GameObject* page, auto keys_of, bool board) {
    int i = 0;
    for (std::string_view key : keys_of) {
      GameObject* card = make_card(page, key, i++, board);
      GameObject* m = board ? shop_board(key, card_models) : shop_character(key, card_models);
      PanelModels::Pin pin;
      pin.anchor = card->find_child("item");
      pin.model = m;
      pin.turn = glm::inverse(kUp) * (board ? kBoardFacing : kCharacterFacing);
      pin.size = board ? 120.0f : 112.0f;
      cards.models->pins.push_back(pin);
      engine::Ref<Canvatbuyshop> sr = shop;
      engine::Ref<GameObject> cr = card;
      if (!board) {
        on_tap(card->get<engine::Button>(), "GetCharacTerOnClic", [sr, cr] {
          if (sr && cr) sr->GetCharacTerOnClic(cr.get());
        });
      } else {
        // The same look at a board that is not centred.
        on_tap(card->get<engine::Button>(), [sr, cr] {
          if (!sr || !cr) return;
          sr->GetCost(cr->name());
          sr->Showiteminplayer(cr->name());
        });
      }
    }
  };
  add_cards(characters_page, kCharacterKeys, false);
  std::array<std::string_view, 3> board_keys{};
  for (size_t i = 0; i < board_keys.size(); ++i) board_keys[i] = Canvatbuyshop::kBoardPrices[i].key;
  add_cards(boards_page, board_keys, true);

  // The stage's models, one page each.
  View stage = make_view("Shop3DStage", slot, 2);
  GameObject* character_stage = GameObject::create("characterselecshow", stage.content);
  GameObject* character_models = GameObject::create("playeritemCharacter", character_stage);
  for (std::string_view key : kCharacterKeys) shop_character(key, character_models);
  GameObject* board_stage = GameObject::create("charactershowvan", stage.content);
  GameObject* board_models = GameObject::create("playeritem", board_stage);
  for (std::string_view key : board_keys) shop_board(key, board_models);
  PanelModels::Pin on_stand;
  on_stand.anchor = stand;
  on_stand.model = character_models;
  on_stand.turn = about_x(10.0f) * kCharacterFacing;
  on_stand.size = 300.0f;
  on_stand.follow_shown = false;
  stage.models->pins.push_back(on_stand);
  PanelModels::Pin on_board_stand = on_stand;
  on_board_stand.anchor = board_stand;
  on_board_stand.model = board_models;
  on_board_stand.turn = about_x(-35.0f) * euler({0, 110, 0});
  on_board_stand.size = 420.0f;
  stage.models->pins.push_back(on_board_stand);
  shop->playeritemCharacter = character_models;
  shop->playeritem = board_models;
  shop->characterselecshow = character_stage;
  shop->charactershowvan = board_stage;
  shop->views = {cards.models, stage.models};

  engine::Ref<Canvatbuyshop> sr = shop;
  sv->on_value_changed.push_back([sr](float) {
    if (sr) sr->CheckiteminTheList();
  });
  on_tap(buy, "ClicBuyvan", [sr] {
    if (sr) sr->ClicBuyvan();
  });
  on_tap(tab_characters, "BTNbuyCharacter", [sr] {
    if (sr) sr->BTNbuyCharacter();
  });
  on_tap(tab_boards, "BTNbuyvan", [sr] {
    if (sr) sr->BTNbuyvan();
  });

  // In from the home screen, back to it.
  GameObject* switcher = GameObject::create("Showandhide");
  auto* sh = switcher->add<Showandhide>();
  sh->MEnubuy = canvas;
  sh->thismenu = menu.panel;
  engine::Ref<Showandhide> shr = sh;
  on_tap(menu.characters, "ShowShop3D", [shr] {
    if (Camerafolow* c = Camerafolow::camfolowplayer.get()) c->ShowShop3D();
    if (shr) shr->backcameratobehigh();
  });
  on_tap(home, "HideShop3D", [shr, u] {
    if (shr) shr->gotothemain();
    if (Camerafolow* c = Camerafolow::camfolowplayer.get()) c->HideShop3D();
    if (u) u->awakemainmenu();
  });
  canvas->set_active(false);
}

}  // namespace game::level
