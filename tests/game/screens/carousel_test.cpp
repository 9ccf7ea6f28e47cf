// The character and board shop: the centre check, the labels, buying and selecting through the
// buy button, the page switches, the cards' models and the way in from the home screen and back.
#include <optional>

#include "engine/render/camera.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "game/chase/Camerafolow.h"
#include "game/effects/Showandhide.h"
#include "game/screens/Canvatbuyshop.h"
#include "game/screens/PanelModels.h"
#include "game/screens/rotaychilditem.h"
#include "tests/game/screens/screens_fixture.h"

namespace screens_test {
namespace {

using game::Canvatbuyshop;

struct Carousel : ScreensFixture {
  int coins_at_start = 0;
  void seed_store() override {
    engine::store().set_int("hd", 1);
    engine::store().set_int("coin", coins_at_start);
  }
  void SetUp() override {
    ScreensFixture::SetUp();
    to_menu();
    ASSERT_TRUE(click("btnMe"));
    frames(1);
    ASSERT_NE(shop(), nullptr);
  }
  Canvatbuyshop* shop() const { return Canvatbuyshop::instance.get(); }
  engine::ScrollView* view() const { return shop()->panebuyall.get(); }
  std::string label() const { return text_of(shop()->cost); }
  std::string centred() const { return shop()->bettent ? shop()->bettent->name() : "<none>"; }
  const std::vector<Canvatbuyshop::ObjRef>& cards() const {
    return Canvatbuyshop::openshopcharacter ? shop()->imgcharacter : shop()->img;
  }
  engine::GameObject* card(const std::string& key) const {
    for (const auto& c : cards()) {
      if (c && c->name() == key) return c.get();
    }
    return nullptr;
  }
  // The carousel comes to rest with `key` on the marker, as a finger's scroll ends.
  void centre(const std::string& key) {
    for (size_t i = 0; i < cards().size(); ++i) {
      if (cards()[i]->name() == key) view()->snap_to(static_cast<int>(i), true);
    }
    frames(1);
    ASSERT_EQ(centred(), key);
  }
  // The shown model of the stage's page.
  std::string on_stage() const {
    std::string shown;
    const auto& models = Canvatbuyshop::openshopcharacter ? shop()->itemcharacter : shop()->item;
    for (const auto& m : models) {
      if (m && m->active_self()) shown += (shown.empty() ? "" : ",") + m->name();
    }
    return shown;
  }
  // Moves the carousel's content by `units` of the shop's space, and checks the centre again.
  void nudge(float units) {
    engine::UIRect* content = view()->content.get();
    content->offset.x += units * Canvatbuyshop::kUnit;
    content->refresh();
    shop()->CheckiteminTheList();
  }
  // What the file on disk holds now (a fresh reader of it).
  int on_disk(const std::string& key) const {
    engine::Store other;
    EXPECT_TRUE(other.peek(engine::store().path()));
    return other.get_int(key);
  }
};

TEST_F(Carousel, FirstStartLabelsAndTheCardsOnTheMarker) {
  // Open on what is in use: the buy button has a card before any scroll.
  EXPECT_EQ(centred(), "nvgirl");
  EXPECT_EQ(label(), "SELECTED");
  EXPECT_EQ(on_stage(), "nvgirl");
  EXPECT_EQ(card("nvgirl")->get<engine::UIRect>()->scale, glm::vec2(Canvatbuyshop::kCentredScale));
  centre("nvchinh");
  EXPECT_EQ(label(), "500");
  EXPECT_EQ(on_stage(), "nvchinh");
  EXPECT_EQ(card("nvgirl")->get<engine::UIRect>()->scale, glm::vec2(1.0f));
  EXPECT_EQ(card("nvchinh")->get<engine::UIRect>()->scale, glm::vec2(Canvatbuyshop::kCentredScale));
  centre("nv_seek");
  EXPECT_EQ(label(), "99");
  ASSERT_TRUE(click("BTNbuyvan"));
  EXPECT_EQ(centred(), "vanchinh");
  EXPECT_EQ(label(), "SELECTED");
  EXPECT_EQ(on_stage(), "vanchinh");
  centre("vancamap");
  EXPECT_EQ(label(), "900");
}

TEST_F(Carousel, ACardIsCentredOnlyNearerThanTheMarkerDistance) {
  centre("nvchinh");
  struct Case {
    float units;  // from the marker
    bool centred;
  };
  for (Case c : {Case{0.0f, true}, Case{0.19f, true}, Case{0.2f, false}, Case{-0.2f, false}, Case{0.5f, false}}) {
    SCOPED_TRACE(c.units);
    centre("nvchinh");
    nudge(c.units);
    const std::optional<float> d = shop()->distance_to_marker(card("nvchinh"));
    ASSERT_TRUE(d);
    EXPECT_FLOAT_EQ(*d, std::abs(c.units));
    EXPECT_EQ(centred(), c.centred ? "nvchinh" : "<none>");
  }
  // With no card on the marker the button does nothing, whatever the label says.
  ASSERT_EQ(label(), "500");
  data().savecoin(1000);
  ASSERT_TRUE(click("ClicBuyvan"));
  EXPECT_EQ(data().Getcoin(), 1000);
  EXPECT_EQ(data().get_character("nvchinh"), 0);
  EXPECT_EQ(data().Getnowcharacter(), "nvgirl");
}

TEST_F(Carousel, PurchasesAtTheExactPriceAndOneCoinShort) {
  struct Case {
    const char* key;
    int coins;
    bool bought;
  };
  for (Case c : {Case{"nv_seek", 98, false}, Case{"nv_seek", 99, true}, Case{"nvchinh", 499, false},
                 Case{"nvchinh", 500, true}, Case{"nv_akane", 5000, true}}) {
    SCOPED_TRACE(std::string(c.key) + " with " + std::to_string(c.coins));
    data().set_character(c.key, 0);
    data().Setnowcharacter("nvgirl");
    data().savecoin(c.coins - data().Getcoin());
    centre(c.key);
    const std::string price = label();
    ASSERT_TRUE(click("ClicBuyvan"));
    const int paid = c.bought ? std::stoi(price) : 0;
    EXPECT_EQ(data().Getcoin(), c.coins - paid);
    EXPECT_EQ(data().get_character(c.key), c.bought ? 1 : 0);
    // Buying selects at once.
    EXPECT_EQ(data().Getnowcharacter(), c.bought ? c.key : "nvgirl");
    EXPECT_EQ(label(), c.bought ? "SELECTED" : price);
    EXPECT_EQ(text_of(shop()->cointxt), std::to_string(data().Getcoin()));
    // What the screen shows is on disk already.
    EXPECT_EQ(on_disk("coin"), data().Getcoin());
    EXPECT_EQ(on_disk(c.key), c.bought ? 1 : 0);
  }
}

TEST_F(Carousel, AnOwnedCardSelectsWithoutPaying) {
  data().savecoin(1000);
  data().SetCharacternvGau(1);
  data().Savevantron(1);
  centre("nvgau");
  EXPECT_EQ(label(), "SELECT");
  ASSERT_TRUE(click("ClicBuyvan"));
  EXPECT_EQ(label(), "SELECTED");
  EXPECT_EQ(data().Getnowcharacter(), "nvgau");
  // The one in use before is a choice again.
  centre("nvgirl");
  EXPECT_EQ(label(), "SELECT");

  ASSERT_TRUE(click("BTNbuyvan"));
  centre("vantron");
  EXPECT_EQ(label(), "SELECT");
  ASSERT_TRUE(click("ClicBuyvan"));
  EXPECT_EQ(label(), "SELECTED");
  EXPECT_EQ(data().Getvanuser(), "vantron");
  EXPECT_EQ(data().Getcoin(), 1000);
  // SELECTED does nothing at all.
  ASSERT_TRUE(click("ClicBuyvan"));
  EXPECT_EQ(data().Getvanuser(), "vantron");
  EXPECT_EQ(data().Getnowcharacter(), "nvgau");
  EXPECT_EQ(data().Getcoin(), 1000);
}

TEST_F(Carousel, ATappedCardShowsItselfButTheButtonActsOnTheCentredOne) {
  data().savecoin(1000);
  centre("nvchinh");
  ASSERT_TRUE(click("nvgau"));
  EXPECT_EQ(label(), "890");
  EXPECT_EQ(on_stage(), "nvgau");
  EXPECT_EQ(centred(), "nvchinh");
  ASSERT_TRUE(click("ClicBuyvan"));
  // The centred card at its own price, not the tapped card's.
  EXPECT_EQ(data().Getcoin(), 500);
  EXPECT_EQ(data().get_character("nvchinh"), 1);
  EXPECT_EQ(data().get_character("nvgau"), 0);
  EXPECT_EQ(data().Getnowcharacter(), "nvchinh");
  EXPECT_EQ(label(), "SELECTED");
  EXPECT_EQ(on_stage(), "nvchinh");
}

TEST_F(Carousel, APageSwitchThenBuyActsOnTheNewPagesCard) {
  data().savecoin(1000);
  centre("nvchinh");
  ASSERT_EQ(label(), "500");
  ASSERT_TRUE(click("BTNbuyvan"));
  // Before any scroll on the board page: the board on its marker, with its own label.
  EXPECT_EQ(centred(), "vanchinh");
  EXPECT_EQ(label(), "SELECTED");
  centre("vantron");
  ASSERT_TRUE(click("ClicBuyvan"));
  EXPECT_EQ(data().Getcoin(), 600);
  EXPECT_EQ(data().Getvantron(), 1);
  EXPECT_EQ(data().Getvanuser(), "vantron");
  EXPECT_EQ(data().get_character("nvchinh"), 0);
  EXPECT_EQ(data().Getnowcharacter(), "nvgirl");
  // And back: the character page's card again, not the board.
  ASSERT_TRUE(click("BTNbuyCharacter"));
  EXPECT_EQ(centred(), "nvchinh");
  EXPECT_EQ(label(), "500");
  ASSERT_TRUE(click("ClicBuyvan"));
  EXPECT_EQ(data().Getcoin(), 100);
  EXPECT_EQ(data().Getnowcharacter(), "nvchinh");
  EXPECT_EQ(data().Getvanuser(), "vantron");
}

TEST_F(Carousel, APriceLabelThatIsNoNumberBuysNothing) {
  struct Case {
    const char* label;
    std::optional<int> price;
  };
  for (Case c : {Case{"500", 500}, Case{"0", 0}, Case{"99", 99}, Case{"", std::nullopt}, Case{"SELECT", std::nullopt},
                 Case{"-5", std::nullopt}, Case{"+5", std::nullopt}, Case{" 5", std::nullopt},
                 Case{"5 coins", std::nullopt}, Case{"99999999999", std::nullopt}}) {
    EXPECT_EQ(Canvatbuyshop::price_of(c.label), c.price) << '"' << c.label << '"';
  }
  // A card outside the catalogue keeps whatever the label shows.
  data().savecoin(1000);
  engine::GameObject* stranger = engine::GameObject::create("nv_stranger");
  shop()->bettent = stranger;
  shop()->cost->text = "lots";
  shop()->ClicBuyvan();
  EXPECT_EQ(data().Getcoin(), 1000);
  EXPECT_EQ(data().Getnowcharacter(), "nvgirl");
  EXPECT_EQ(label(), "lots");
}

TEST_F(Carousel, TheCardsModelsStandOnTheirCardsAndTheCentredOneSpins) {
  centre("nvchinh");
  game::PanelModels* strip = shop()->views.at(0).get();
  ASSERT_NE(strip, nullptr);
  // After a drag the models are where their cards are, in the same frame.
  nudge(0.5f);
  for (const auto& pin : strip->pins) {
    if (!pin.model || !pin.model->active_self()) continue;
    const glm::vec3 at = pin.anchor->transform.position();
    EXPECT_NEAR(pin.model->transform.position().x, strip->origin.x + at.x * game::PanelModels::kUnitsPerPixel, 1e-3f)
        << pin.model->name();
  }
  // Only the page shown has its models out.
  int shown = 0;
  for (const auto& pin : strip->pins) shown += pin.model && pin.model->active_self() ? 1 : 0;
  EXPECT_EQ(shown, 16);
  struct Case {
    const char* tab;
    const char* key;
    float per_frame;
  };
  for (Case c : {Case{"BTNbuyCharacter", "nvchinh", game::rotaychilditem::kCharacterDegrees},
                 Case{"BTNbuyvan", "vantron", game::rotaychilditem::kBoardDegrees}}) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(click(c.tab));
    centre(c.key);
    auto* spin = card(c.key)->get<game::rotaychilditem>();
    ASSERT_TRUE(spin->istrue);
    const glm::quat before = spin->child->transform.local_rotation();
    frames(10);
    const glm::quat turn = glm::inverse(before) * spin->child->transform.local_rotation();
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 10 * c.per_frame, 0.05f);
    // About the item's own forward axis.
    EXPECT_NEAR(std::abs(glm::axis(turn).z), 1.0f, 1e-4f);
    // A card off the marker stands still.
    for (const auto& other : cards()) {
      if (other.get() == card(c.key)) continue;
      EXPECT_FALSE(other->get<game::rotaychilditem>()->istrue) << other->name();
    }
  }
}

TEST_F(Carousel, AFingerScrollEndsWithACardOnTheMarker) {
  const glm::vec2 from = card("nvgirl")->get<engine::UIRect>()->centre();
  const float pitch = from.x - card("nvchinh")->get<engine::UIRect>()->centre().x;
  ASSERT_GT(pitch, 0);
  // One card to the right, slowly, by the pointer as a person would.
  engine::Input& in = eng.input();
  in.push_pointer_down(from);
  frames(1);
  for (int i = 1; i <= 20; ++i) {
    in.push_pointer_move(from + glm::vec2(pitch * static_cast<float>(i) / 20.0f, 0));
    frames(1);
  }
  in.push_pointer_up();
  seconds(1.0);
  EXPECT_EQ(centred(), "nvchinh");
  EXPECT_EQ(label(), "500");
  EXPECT_EQ(on_stage(), "nvchinh");
  auto d = shop()->distance_to_marker(card("nvchinh"));
  ASSERT_TRUE(d);
  EXPECT_LT(*d, 0.01f);
}

// The way in from the home screen and back, on the whole level, and the run after it.
struct CarouselInTheLevel : Carousel {
  bool whole_level() const override { return true; }
  CarouselInTheLevel() { coins_at_start = 1000; }
};

TEST_F(CarouselInTheLevel, TheShopTakesTheScreenAndTheRunWearsWhatWasChosen) {
  engine::Camera* camera = game::Camerafolow::camfolowplayer->game_object()->get<engine::Camera>();
  EXPECT_FALSE(shown(ui->panelmain));
  EXPECT_TRUE(shop()->game_object()->active_in_hierarchy());
  EXPECT_TRUE(camera->orthographic);
  EXPECT_FLOAT_EQ(camera->far_plane, game::Showandhide::kShopFarPlane);
  centre("nvchinh");
  ASSERT_TRUE(click("ClicBuyvan"));
  ASSERT_TRUE(click("BTNbuyvan"));
  centre("vantron");
  ASSERT_TRUE(click("ClicBuyvan"));
  EXPECT_EQ(data().Getcoin(), 100);
  ASSERT_TRUE(click("gotothemain"));
  frames(1);
  EXPECT_TRUE(shown(ui->panelmain));
  EXPECT_FALSE(shop()->game_object()->active_in_hierarchy());
  EXPECT_FALSE(camera->orthographic);
  EXPECT_GT(camera->far_plane, 50.0f);
  EXPECT_EQ(text_of(ui->showcoin), std::to_string(data().Getcoin()));
  game::Playermuving* runner = game::Playermuving::player.get();
  ASSERT_TRUE(runner->playermodol);
  EXPECT_EQ(runner->playermodol->name(), "nvchinh");
  // His board is the one chosen.
  engine::GameObject* boards = runner->playermodol->find_descendant("board_holder");
  ASSERT_NE(boards, nullptr);
  for (engine::GameObject* b : boards->children()) EXPECT_EQ(b->active_self(), b->name() == "vantron") << b->name();
  ASSERT_TRUE(click("btnplay"));
  seconds(3.0);
  EXPECT_TRUE(game::Playermuving::isplay);
  EXPECT_EQ(runner->playermodol->name(), "nvchinh");
  EXPECT_TRUE(runner->playermodol->active_in_hierarchy());
}

}  // namespace
}  // namespace screens_test
