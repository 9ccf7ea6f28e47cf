// Every screen at the sizes players have, read from the laid-out rectangles: no panel cut by an
// edge of the screen, no two buttons of a panel overlapping, no text under 12 pixels high, the
// story lines of the loading screen apart and clear of the loading bar, and the characters in
// view where a 3D model is shown.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "game/level/screens_parts.h"
#include "game/screens/Canvatbuyshop.h"
#include "game/screens/openitrotxt.h"
#include "tests/game/screens/screens_fixture.h"

namespace screens_test {
namespace {

struct Size {
  const char* name;
  int w, h;
};

constexpr float kMinTextPixels = 12.0f;
constexpr float kSlack = 0.5f;  // pixels of rounding

struct Box {
  glm::vec2 lo, hi;
  bool overlaps(const Box& o) const {
    return lo.x < o.hi.x - kSlack && o.lo.x < hi.x - kSlack && lo.y < o.hi.y - kSlack && o.lo.y < hi.y - kSlack;
  }
};

Box box_of(engine::GameObject* o) {
  const auto k = o->get<engine::UIRect>()->corners();
  Box b{k[0], k[0]};
  for (const glm::vec2& p : k) {
    b.lo = glm::min(b.lo, p);
    b.hi = glm::max(b.hi, p);
  }
  return b;
}

std::string path_of(engine::GameObject* o) {
  std::string p = o->name();
  for (engine::GameObject* q = o->parent(); q; q = q->parent()) p = q->name() + "/" + p;
  return p;
}

void each_shown(engine::GameObject* o, const std::function<void(engine::GameObject*)>& f) {
  if (!o->active_in_hierarchy()) return;
  f(o);
  for (engine::GameObject* c : o->children()) each_shown(c, f);
}

// What one screen shows, checked against the rules: `where` names the screen and the size.
void check_screen(engine::GameObject* canvas, const std::string& where) {
  const float w = static_cast<float>(engine::screen_width()), h = static_cast<float>(engine::screen_height());
  const bool intro_moving = where.find("loading") == std::string::npos;
  for (engine::GameObject* top : canvas->children()) {
    std::vector<engine::GameObject*> buttons;
    each_shown(top, [&](engine::GameObject* o) {
      if (!o->get<engine::UIRect>()) return;
      // The story lines come from below the screen and leave to the left: checked at rest.
      for (engine::GameObject* q = o; q; q = q->parent()) {
        if (q->name() == "Intro" && intro_moving) return;
      }
      // The opened box's confetti flies off the screen by design.
      if (o->tag() == "bum") return;
      // Cards of a carousel are cut by its view, which itself must be on the screen.
      bool in_view = false;
      for (engine::GameObject* q = o->parent(); q; q = q->parent()) {
        if (auto* sv = q->get<engine::ScrollView>(); sv && sv->clip) in_view = true;
      }
      const Box b = box_of(o);
      if (auto* sv = o->get<engine::ScrollView>(); sv && sv->clip) {
        EXPECT_TRUE(b.lo.x >= -kSlack && b.lo.y >= -kSlack && b.hi.x <= w + kSlack && b.hi.y <= h + kSlack)
            << where << ": the view " << path_of(o) << " is cut by an edge";
      }
      if (!in_view && (o->get<engine::Image>() || o->get<engine::Text>())) {
        EXPECT_TRUE(b.lo.x >= -kSlack && b.lo.y >= -kSlack && b.hi.x <= w + kSlack && b.hi.y <= h + kSlack)
            << where << ": " << path_of(o) << " is cut by an edge: " << b.lo.x << "," << b.lo.y << " - " << b.hi.x
            << "," << b.hi.y;
      }
      if (o->get<engine::Button>()) {
        buttons.push_back(o);
        // A button on a card stays on it.
        engine::GameObject* card = o->parent();
        if (card && card->get<engine::Image>() && card->get<engine::UIRect>()) {
          const Box c = box_of(card);
          EXPECT_TRUE(b.lo.x >= c.lo.x - kSlack && b.lo.y >= c.lo.y - kSlack && b.hi.x <= c.hi.x + kSlack &&
                      b.hi.y <= c.hi.y + kSlack)
              << where << ": " << path_of(o) << " sticks out of " << path_of(card);
        }
      }
      if (auto* t = o->get<engine::Text>(); t && !t->text.empty()) {
        engine::UIRect* r = o->get<engine::UIRect>();
        const float px_per_unit = r->pixel_size().y / std::max(r->rect_size().y, 1e-3f);
        EXPECT_GE(t->layout().font_size * px_per_unit, kMinTextPixels - 0.01f)
            << where << ": " << path_of(o) << " '" << t->text << "'";
      }
    });
    for (size_t i = 0; i < buttons.size(); ++i) {
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        EXPECT_FALSE(box_of(buttons[i]).overlaps(box_of(buttons[j])))
            << where << ": " << path_of(buttons[i]) << " overlaps " << path_of(buttons[j]);
      }
    }
    // A 3D character stands in a slot of its own: no text or button under it.
    each_shown(top, [&](engine::GameObject* slot) {
      if (slot->name() != "CharacterSlot") return;
      each_shown(top, [&](engine::GameObject* o) {
        if (o == slot ||
            !(o->get<engine::Button>() || (o->get<engine::Text>() && !o->get<engine::Text>()->text.empty())))
          return;
        EXPECT_FALSE(box_of(slot).overlaps(box_of(o))) << where << ": the character covers " << path_of(o);
      });
    });
  }
}

class Layout : public ScreensFixture, public ::testing::WithParamInterface<Size> {
 public:
  void seed_store() override {
    engine::store().set_int("coinmuving", 300);
    engine::store().set_int("key", 0);
    engine::store().set_int("hd", 1);
  }
  void SetUp() override {
    eng.set_screen_size(GetParam().w, GetParam().h);
    ScreensFixture::SetUp();
  }
  std::string at(const char* screen) const { return std::string(screen) + " at " + GetParam().name; }
  engine::GameObject* canvas() const { return engine::find_object("ScreensCanvas"); }
};

TEST_P(Layout, LoadingStoryLinesStandApartAndClearOfTheBar) {
  // The lines begin 0.3 s in and are all at rest well before the slide-out at about 3 s.
  seconds(2.2);
  auto* intro = engine::find_object("Intro")->get<game::openitrotxt>();
  ASSERT_EQ(intro->text.size(), 5u);
  std::vector<Box> lines;
  for (auto& l : intro->text) lines.push_back(box_of(l.get()));
  const Box bar = box_of(ui->Ontheloading->game_object());
  const Box caption = box_of(engine::find_object("paneloading")->find_child("Loading"));
  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t j = i + 1; j < lines.size(); ++j)
      EXPECT_FALSE(lines[i].overlaps(lines[j])) << "lines " << i << ", " << j;
    EXPECT_FALSE(lines[i].overlaps(bar)) << "line " << i << " over the loading bar";
    EXPECT_FALSE(lines[i].overlaps(caption)) << "line " << i << " over \"Loading...\"";
  }
  check_screen(canvas(), at("loading"));
}

TEST_P(Layout, EveryScreenOfTheLevelFits) {
  to_menu();
  check_screen(canvas(), at("menu"));
  ASSERT_TRUE(click("btnsetinginthemain"));
  frames(1);
  check_screen(canvas(), at("settings"));
  ASSERT_TRUE(click("btnclosesetting"));

  // The character and board shop, both pages, over the menu.
  ASSERT_TRUE(click("btnMe"));
  frames(1);
  engine::GameObject* shop = game::Canvatbuyshop::instance->game_object();
  check_screen(shop, at("character shop"));
  ASSERT_TRUE(click("BTNbuyvan"));
  frames(1);
  check_screen(shop, at("board shop"));
  ASSERT_TRUE(click("gotothemain"));
  frames(1);

  ASSERT_TRUE(click("btnplay"));
  seconds(1.0);
  check_screen(canvas(), at("run"));
  game::Playermuving::speedmuving = 16;
  ASSERT_TRUE(click("BtnPause"));
  frames(1);
  check_screen(canvas(), at("pause"));
  ASSERT_TRUE(click("btnpausesettings"));
  frames(1);
  check_screen(canvas(), at("settings from pause"));
  ASSERT_TRUE(click("btnclosesetting"));
  ASSERT_TRUE(click("btnresume"));
  seconds(3.2);

  // A new best: the offer, the not-enough-keys pop-up, the new-best display, the tally.
  game::Playermuving::isplay = false;
  game::UImanager::coinmuving = 640;
  ui->Lost();
  seconds(0.4);
  ASSERT_TRUE(shown(ui->panelseleckey));
  check_screen(canvas(), at("revival offer"));
  ASSERT_TRUE(click("btnusekeys"));
  frames(2);
  ASSERT_TRUE(shown(ui->notinapkey));
  check_screen(canvas(), at("not enough keys"));
  let_offer_run_out();
  seconds(1.5);
  ASSERT_TRUE(shown(ui->opennewHideSocore));
  check_screen(canvas(), at("new best"));
  ASSERT_TRUE(click("btntaptocontinue"));
  seconds(2.5);
  ASSERT_TRUE(shown(ui->panellost));
  check_screen(canvas(), at("end of the run"));
}

TEST_P(Layout, TheShopItsPopupAndTheBoxFit) {
  engine::store().set_int("coin", 123456);
  engine::store().set_int("itemfly", 3);
  to_menu();
  ASSERT_TRUE(engine::press_operation("openbuyvan"));
  frames(1);
  check_screen(canvas(), at("hoverboard popup"));
  ASSERT_TRUE(engine::press_operation("closebuyvan"));
  frames(1);
  ASSERT_TRUE(engine::press_operation("onpenshop"));
  frames(1);
  ASSERT_TRUE(shown(ui->panel_main_shop));
  check_screen(canvas(), at("shop"));
  // Each card open, the longest texts of their open faces.
  for (const char* op : {"ClicItemJetpack", "OpenBigMenuMysteryBox", "OpenBigMenuHeadstart"}) {
    ASSERT_TRUE(engine::press_operation(op)) << op;
    frames(2);
    check_screen(canvas(), at(op));
  }
  ASSERT_TRUE(engine::press_operation("onpenshopEarm"));
  frames(1);
  check_screen(canvas(), at("earn coins"));
  ASSERT_TRUE(engine::press_operation("onpenshop"));
  frames(1);
  ASSERT_TRUE(engine::press_operation("ClicBuyMysteryBox"));
  frames(30);
  check_screen(canvas(), at("closed box"));
  ASSERT_TRUE(engine::press_operation("tabtothebox"));
  // The opening's jump at its largest, then at rest.
  seconds(0.45);
  check_screen(canvas(), at("opening box"));
  seconds(2.0);
  check_screen(canvas(), at("opened box"));
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout,
                         ::testing::Values(Size{"360x640", 360, 640}, Size{"540x960", 540, 960},
                                           Size{"1080x1920", 1080, 1920}, Size{"1280x720", 1280, 720},
                                           Size{"1920x1080", 1920, 1080}),
                         [](const auto& i) { return std::string(i.param.name); });

// The title scene: its buttons and title fit, and the three characters behind them stay in view.
class TitleLayout : public ::testing::TestWithParam<Size> {};

TEST_P(TitleLayout, ButtonsFitAndLeaveTheCharactersInView) {
  testing_support::EngineFixture fx;
  game::reset_class_state();
  fx.engine->set_screen_size(GetParam().w, GetParam().h);
  fx.engine->add_system<engine::PhysicsWorld>();
  fx.engine->add_system<engine::Animation>();
  fx.engine->begin_batch();
  game::level::build_title_scene();
  fx.engine->end_batch();
  fx.frames(2);
  engine::GameObject* canvas = engine::find_object("MainMenuCanvas");
  ASSERT_NE(canvas, nullptr);
  const std::string where = std::string("title at ") + GetParam().name;
  check_screen(canvas, where);
  const engine::Camera* cam = engine::find_object("TitleCamera")->get<engine::Camera>();
  const glm::vec2 screen(static_cast<float>(fx.engine->screen_width()), static_cast<float>(fx.engine->screen_height()));
  for (const char* key : {"nvchinh", "nvgirl", "nv_quillo1"}) {
    engine::GameObject* who = engine::find_object(key);
    ASSERT_NE(who, nullptr) << key;
    // Head and knees: the face and most of the body.
    for (float y : {1.5f, 0.5f}) {
      const glm::vec3 p = cam->world_to_screen(who->transform.position() + glm::vec3(0, y, 0), screen);
      for (const char* hides : {"PlayGameBtn", "ExitBtn", "Title"}) {
        const Box b = box_of(canvas->find_child(hides));
        EXPECT_FALSE(p.x > b.lo.x && p.x < b.hi.x && p.y > b.lo.y && p.y < b.hi.y)
            << where << ": " << hides << " hides " << key << " at height " << y;
      }
    }
  }
  game::reset_class_state();
}

INSTANTIATE_TEST_SUITE_P(Screens, TitleLayout,
                         ::testing::Values(Size{"360x640", 360, 640}, Size{"540x960", 540, 960},
                                           Size{"1080x1920", 1080, 1920}, Size{"1280x720", 1280, 720},
                                           Size{"1920x1080", 1920, 1080}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace screens_test
