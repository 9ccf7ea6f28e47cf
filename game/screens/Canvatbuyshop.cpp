/*
 * Runs the shop by finding the card on the centre marker, showing its model and label, and
 * selecting or buying it through managerdata. Opening the shop and tapping a tab both go through
 * switch_page(), which ends in CheckiteminTheList(); that sets bettent, the card ClicBuyvan() acts
 * on. The label is part of the logic, not just display: a number, SELECT or SELECTED decides what
 * a tap on the button does. openshopcharacter picks which set of cards, models and saved values
 * the shared steps use.
 */
#include "game/screens/Canvatbuyshop.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/data/managerdata.h"
#include "game/screens/PanelModels.h"
#include "game/screens/rotaychilditem.h"

namespace game {

namespace {

// Can be null, so callers test it before use.
managerdata* data() { return managerdata::manager.get(); }

// The result points into a static table and stays valid; null means the card has no price entry.
template <size_t N>
const Canvatbuyshop::Price* find_price(const std::array<Canvatbuyshop::Price, N>& table, std::string_view key) {
  for (const auto& p : table) {
    if (p.key == key) return &p;
  }
  return nullptr;
}

// An unknown key reads as not owned. A new board needs a branch here and in own_board() as well as
// an entry in kBoardPrices.
int board_owned(managerdata& d, std::string_view key) {
  if (key == "vanchinh") return d.Getvanchinh();
  if (key == "vantron") return d.Getvantron();
  if (key == "vancamap") return d.Getvancamap();
  return 0;
}

void own_board(managerdata& d, std::string_view key) {
  if (key == "vanchinh") d.Savevanchinh(1);
  if (key == "vantron") d.Savevantron(1);
  if (key == "vancamap") d.Savevancamap(1);
}

// Writes only a changed string, so repeated refreshes leave the text object alone.
void put(const Canvatbuyshop::TextRef& t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

// A page's cards: the children of its list, without the spacers named "m".
void gather_cards(const Canvatbuyshop::ObjRef& list, std::vector<Canvatbuyshop::ObjRef>& out) {
  out.clear();
  if (!list) return;
  for (engine::GameObject* c : list->children()) {
    if (c->name() != "m") out.emplace_back(c);
  }
}

void gather_models(const Canvatbuyshop::ObjRef& parent, std::vector<Canvatbuyshop::ObjRef>& out) {
  out.clear();
  if (!parent) return;
  for (engine::GameObject* c : parent->children()) out.emplace_back(c);
}

// The index counts cards without the spacers, which is the numbering on_enable() gives to
// snap_to(); -1 means no such card.
int index_of(const std::vector<Canvatbuyshop::ObjRef>& cards, const std::string& name) {
  for (size_t i = 0; i < cards.size(); ++i) {
    if (cards[i] && cards[i]->name() == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::optional<int> Canvatbuyshop::price_of(std::string_view label) {
  // This comes first because front() below must not be called on an empty view. "750" gives 750,
  // while "SELECT" stops at its first letter. A number too big for int sets an error code and
  // gives none, and the test of the first character is needed because from_chars accepts a minus
  // sign.
  if (label.empty()) return std::nullopt;
  int p = 0;
  const auto r = std::from_chars(label.data(), label.data() + label.size(), p);
  // Digits only: a sign, a space or anything after the number is no price.
  if (r.ec != std::errc() || r.ptr != label.data() + label.size() || label.front() < '0' || label.front() > '9')
    return std::nullopt;
  return p;
}

void Canvatbuyshop::awake() {
  // The flag is static and would otherwise keep the page of an earlier shop. The lists below are
  // filled from the children present now; a card or model added later isn't in them.
  openshopcharacter = true;
  gather_cards(tranformlist, img);
  gather_models(playeritem, item);
  gather_cards(tranformlistcharacter, imgcharacter);
  gather_models(playeritemCharacter, itemcharacter);
  showcointext();
}

void Canvatbuyshop::on_enable() {
  // Each carousel opens on what is in use, and the buy button has a card to act on from the
  // first tap (before any scroll there was none).
  if (engine::ScrollView* sv = panebuyall.get()) {
    managerdata* d = data();
    // Laid out for the screen as it is now: it may have changed while the shop was closed.
    if (Objectcheck) {
      if (auto* r = Objectcheck->get<engine::UIRect>()) r->refresh();
    }
    // snap_to() takes no page, so the scroll view's content is pointed at each page in turn before
    // its snap. That leaves the board or character page set by whichever ran last, and
    // switch_page() below puts the right one back. A chosen name without a card leaves its page
    // where it was.
    const auto on_marker = [&](const ObjRef& page, const std::vector<ObjRef>& cards, const std::string& chosen) {
      engine::UIRect* r = page ? page->get<engine::UIRect>() : nullptr;
      if (!r) return;
      r->refresh();
      sv->content = r;
      const int i = index_of(cards, chosen);
      if (i >= 0) sv->snap_to(i, true);
    };
    if (d) {
      on_marker(panebuyvan, img, d->Getvanuser());
      on_marker(panebuycharacter, imgcharacter, d->Getnowcharacter());
    }
  }
  switch_page(openshopcharacter);
  showcointext();
}

std::optional<float> Canvatbuyshop::distance_to_marker(engine::GameObject* card) const {
  engine::UIRect* m = Objectcheck ? Objectcheck->get<engine::UIRect>() : nullptr;
  engine::UIRect* c = card ? card->get<engine::UIRect>() : nullptr;
  if (!m || !c) return std::nullopt;
  const float ref = m->rect_size().x;
  if (ref <= 0) return std::nullopt;
  // Turns screen pixels into shop units, so the centring test doesn't depend on resolution. A
  // marker 300 reference units wide and drawn 450 pixels wide gives 200 * 450 / 300 = 300 pixels
  // per unit; a card 45 pixels away is then at 0.15 and centred, one 90 pixels away at 0.3 is not.
  const float px_per_unit = kUnit * m->pixel_size().x / ref;
  if (px_per_unit <= 0) return std::nullopt;
  return glm::length(c->centre() - m->centre()) / px_per_unit;
}

void Canvatbuyshop::CheckiteminTheList() {
  const bool characters = openshopcharacter;
  std::vector<ObjRef>& cards = characters ? imgcharacter : img;
  // Found afresh each time: a card that has left the marker is no longer the one to buy.
  bettent = {};
  for (const ObjRef& card : cards) {
    if (!card) continue;
    const std::optional<float> d = distance_to_marker(card.get());
    // A card whose distance can't be measured counts as off the marker.
    const bool centred = d && *d < kCentred;
    if (auto* spin = card->get<rotaychilditem>()) spin->istrue = centred;
    if (engine::UIRect* r = card->get<engine::UIRect>()) {
      const glm::vec2 s(centred ? kCentredScale : 1.0f);
      // The layout is refreshed only when the scale really changes.
      if (r->scale != s) {
        r->scale = s;
        r->refresh();
      }
    }
    if (!centred) continue;
    // Should two cards be within range, the later one in the list is kept.
    bettent = card;
    if (characters) {
      ShowCharacter(card->name());
      showCostCharacter(card->name());
    } else {
      Showiteminplayer(card->name());
      GetCost(card->name());
    }
  }
  // Comes last, because the views follow cards whose scale and models whose visibility were just
  // set.
  place_views();
}

// Rewrites the label for the centred card, then acts on its text: SELECTED does nothing, SELECT
// saves the choice without spending coins, and a number is the price to pay.
void Canvatbuyshop::ClicBuyvan() {
  managerdata* d = data();
  if (!bettent || !d) {
    engine::log::info("shop: no card on the marker, nothing to buy");
    return;
  }
  const std::string n = bettent->name();
  const bool characters = openshopcharacter;
  // The label may show a card that was only tapped; the button acts on the centred card, so it
  // reads that card's own label.
  if (characters) {
    showCostCharacter(n);
    ShowCharacter(n);
  } else {
    GetCost(n);
    Showiteminplayer(n);
  }
  // Without a label object this is empty, which price_of() refuses, so nothing is bought.
  const std::string t = cost ? cost->text : std::string();
  if (t == "SELECTED") return;
  if (t == "SELECT") {
    if (characters) {
      d->Setnowcharacter(n);
    } else {
      d->Savevanuser(n);
    }
    set_cost("SELECTED");
    refresh_tags();
    showcointext();
    return;
  }
  const std::optional<int> p = price_of(t);
  if (!p) {
    engine::log::warn("shop: the label of {} reads \"{}\", which is no price; nothing bought", n, t);
    showcointext();
    return;
  }
  // A balance equal to the price is enough. Ownership and choice are written in the callback
  // handed to buy(), not before it, so when the balance is too small neither changes.
  const bool bought = *p <= d->Getcoin() && d->buy(*p, [&] {
    if (characters) {
      d->Setnowcharacter(n);
      d->set_character(n, 1);
    } else {
      d->Savevanuser(n);
      own_board(*d, n);
    }
  });
  if (bought) {
    engine::log::info("shop: bought {} for {} coins", n, *p);
    set_cost("SELECTED");
    refresh_tags();
  }
  showcointext();
}

void Canvatbuyshop::switch_page(bool characters) {
  openshopcharacter = characters;
  engine::ScrollView* sv = panebuyall.get();
  const ObjRef& page = characters ? panebuycharacter : panebuyvan;
  // The new content must be set before the snap and the centre check below, which work on the page
  // being shown.
  if (sv && page) sv->content = page->get<engine::UIRect>();
  if (panebuycharacter) panebuycharacter->set_active(characters);
  if (characterselecshow) characterselecshow->set_active(characters);
  if (charactershowvan) charactershowvan->set_active(!characters);
  if (panebuyvan) panebuyvan->set_active(!characters);
  const glm::vec4 lit{1.0f, 0.56f, 0.12f, 1.0f}, unlit{0.2f, 0.24f, 0.45f, 1.0f};
  for (const auto& [tab, on] : {std::pair{&tabcharacter, characters}, std::pair{&tabvan, !characters}}) {
    // This img is the tab's picture and hides the member list of board cards with the same name.
    if (auto* img = *tab ? (*tab)->get<engine::Image>() : nullptr) img->color = on ? lit : unlit;
  }
  // The page may have been left mid-glide: it rests on its nearest card at once, and the centre
  // check runs for the new page (before, the board page kept the character in `bettent`).
  if (sv && sv->moving()) sv->snap_to(sv->nearest_card(), true);
  // Both pages' tags are refreshed, then the check picks the card the buy button will act on.
  refresh_tags();
  CheckiteminTheList();
}

void Canvatbuyshop::BTNbuyCharacter() {
  engine::log::info("chọn nv");
  switch_page(true);
}

void Canvatbuyshop::BTNbuyvan() { switch_page(false); }

// A tap previews the card's label and model but leaves bettent alone, so the buy button still acts
// on the card at the marker.
void Canvatbuyshop::GetCharacTerOnClic(engine::GameObject* namecharacter) {
  if (!namecharacter) return;
  engine::log::info("{}", namecharacter->name());
  showCostCharacter(namecharacter->name());
  ShowCharacter(namecharacter->name());
}

// Models are matched by name, so each must be named exactly like its card; a name without a model
// hides them all.
void Canvatbuyshop::ShowCharacter(const std::string& nameitem) {
  for (const ObjRef& o : itemcharacter) {
    if (o) o->set_active(o->name() == nameitem);
  }
}

void Canvatbuyshop::Showiteminplayer(const std::string& nameitem) {
  for (const ObjRef& o : item) {
    if (o) o->set_active(o->name() == nameitem);
  }
}

void Canvatbuyshop::showCostCharacter(const std::string& namecharacter) {
  managerdata* d = data();
  const Price* p = find_price(kCharacterPrices, namecharacter);
  if (!d || !p) return;
  // 0 means not owned, so nvgirl then reads "750". The other two strings must stay exactly as
  // ClicBuyvan() and style_buy() compare them.
  if (d->get_character(namecharacter) == 0) {
    set_cost(std::to_string(p->coins));
  } else {
    set_cost(namecharacter == d->Getnowcharacter() ? "SELECTED" : "SELECT");
  }
}

// The board counterpart of showCostCharacter(), using the board prices and the saved board.
void Canvatbuyshop::GetCost(const std::string& nameitem) {
  managerdata* d = data();
  const Price* p = find_price(kBoardPrices, nameitem);
  if (!d || !p) return;
  if (board_owned(*d, nameitem) == 0) {
    set_cost(std::to_string(p->coins));
  } else {
    set_cost(nameitem == d->Getvanuser() ? "SELECTED" : "SELECT");
  }
}

void Canvatbuyshop::showcointext() {
  managerdata* d = data();
  if (!d) return;
  put(cointxt, std::to_string(d->Getcoin()));
  put(keytxt, std::to_string(d->getkey()));
  // The button's colour depends on the balance, so it is restyled along with the coin count.
  style_buy();
}

void Canvatbuyshop::set_cost(const std::string& s) {
  if (cost && cost->text != s) cost->text = s;
  // Runs even when the text is unchanged, since the balance may have moved.
  style_buy();
}

void Canvatbuyshop::style_buy() {
  const std::optional<int> p = cost ? price_of(cost->text) : std::nullopt;
  // The coin is shown only beside a number, not beside SELECT or SELECTED.
  if (costcoin) costcoin->set_active(p.has_value());
  engine::GameObject* button = cost && cost->game_object()->parent() ? cost->game_object()->parent() : nullptr;
  engine::Image* look = button ? button->get<engine::Image>() : nullptr;
  // Past this line cost is known to be set, because the button was reached through it.
  if (!look) return;
  managerdata* d = data();
  glm::vec4 c{0.18f, 0.74f, 0.36f, 1.0f};  // a price the balance covers, or SELECT
  // A price of 900 with 850 coins gets the muted colour, and so does any price while there is no
  // saved data.
  if (p && (!d || *p > d->Getcoin())) c = {0.55f, 0.42f, 0.45f, 1.0f};
  if (cost->text == "SELECTED") c = {0.32f, 0.36f, 0.55f, 1.0f};
  look->color = c;
}

void Canvatbuyshop::place_views() {
  for (const auto& v : views) {
    if (v) v->place();
  }
}

// Each card's own tag: its price while it is not owned, "IN USE" on the chosen one.
void Canvatbuyshop::refresh_tags() {
  managerdata* d = data();
  if (!d) return;
  const std::string now = d->Getnowcharacter(), board = d->Getvanuser();
  // Both children are optional: a card without a Tag or TagCoin just skips that part.
  const auto tag = [](const ObjRef& card, const std::string& s, bool coin) {
    if (!card) return;
    if (engine::GameObject* t = card->find_child("Tag")) {
      if (auto* text = t->get<engine::Text>(); text && text->text != s) text->text = s;
    }
    if (engine::GameObject* icon = card->find_child("TagCoin")) icon->set_active(coin);
  };
  for (const ObjRef& card : imgcharacter) {
    if (!card) continue;
    const Price* p = find_price(kCharacterPrices, card->name());
    if (!p) continue;
    if (d->get_character(card->name()) == 0) {
      tag(card, std::to_string(p->coins), true);
    } else {
      // An owned card that isn't the chosen one gets an empty tag and no coin, which clears the
      // price left from before it was bought.
      tag(card, card->name() == now ? "IN USE" : "", false);
    }
  }
  for (const ObjRef& card : img) {
    if (!card) continue;
    const Price* p = find_price(kBoardPrices, card->name());
    if (!p) continue;
    if (board_owned(*d, card->name()) == 0) {
      tag(card, std::to_string(p->coins), true);
    } else {
      tag(card, card->name() == board ? "IN USE" : "", false);
    }
  }
}

}  // namespace game
