// Larger text on every panel of the level: each text laid out inside its own box, each text's
// box inside the panel, button or card it is drawn on, and the texts really larger than without
// the setting wherever their boxes leave room.
#include <algorithm>
#include <map>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/data/preferences.h"
#include "tests/game/screens/larger_text_walk.h"

namespace screens_test {
namespace {

constexpr float kSlackUnits = 0.5f;  // reference units of rounding in a layout
constexpr float kSlackPixels = 1.0f;

struct Size {
  const char* name;
  int w, h;
};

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

struct Box {
  glm::vec2 lo, hi;
  bool inside(const Box& o) const {
    return lo.x >= o.lo.x - kSlackPixels && lo.y >= o.lo.y - kSlackPixels && hi.x <= o.hi.x + kSlackPixels &&
           hi.y <= o.hi.y + kSlackPixels;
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

// The nearest ancestor that draws something under the text: its panel, button or card.
engine::GameObject* backing_of(engine::GameObject* o) {
  for (engine::GameObject* q = o->parent(); q; q = q->parent()) {
    if (q->get<engine::ScrollView>()) return nullptr;  // a view clips its cards by design
    if (q->get<engine::Image>() && q->get<engine::UIRect>()) return q;
  }
  return nullptr;
}

bool moving_by_design(engine::GameObject* o, const std::string& panel) {
  for (engine::GameObject* q = o; q; q = q->parent()) {
    if (q->name() == "Intro" && panel != "loading") return true;  // the story lines slide off
    if (q->tag() == "bum") return true;                           // confetti
  }
  return false;
}

// Every shown text of `canvas` that does not fit; fills `grew` with each text's laid-out size
// over its size without larger text, by path.
std::vector<std::string> clipped_texts(engine::GameObject* canvas, const std::string& panel,
                                       std::map<std::string, float>* grew = nullptr) {
  std::vector<std::string> bad;
  each_shown(canvas, [&](engine::GameObject* o) {
    auto* t = o->get<engine::Text>();
    if (!t || t->text.empty() || moving_by_design(o, panel)) return;
    engine::UIRect* r = o->get<engine::UIRect>();
    const engine::TextLayout& l = t->layout();
    const glm::vec2 room = r->rect_size();
    if (l.size.x > room.x + kSlackUnits || l.size.y > room.y + kSlackUnits) {
      bad.push_back(panel + ": '" + t->text + "' (" + path_of(o) + ") needs " + std::to_string(l.size.x) + "x" +
                    std::to_string(l.size.y) + " in " + std::to_string(room.x) + "x" + std::to_string(room.y));
    }
    if (l.cut_word) bad.push_back(panel + ": '" + t->text + "' (" + path_of(o) + ") breaks a word in two");
    if (engine::GameObject* back = backing_of(o); back && !box_of(o).inside(box_of(back))) {
      bad.push_back(panel + ": '" + t->text + "' (" + path_of(o) + ") sticks out of " + path_of(back));
    }
    if (grew) {
      // The same text without the setting, for comparison.
      engine::UISystem* ui = engine::UISystem::find();
      const float scale = ui->text_scale(), larger = l.font_size;
      ui->set_text_scale(1.0f);
      const float normal = t->layout().font_size;
      ui->set_text_scale(scale);
      t->layout();
      if (normal > 0) (*grew)[panel + ":" + path_of(o)] = larger / normal;
    }
  });
  return bad;
}

class LargerText : public ScreensFixture, public ::testing::WithParamInterface<Size> {
 public:
  void seed_store() override { seed_for_every_panel(); }
  void SetUp() override {
    eng.set_screen_size(GetParam().w, GetParam().h);
    ScreensFixture::SetUp();
  }
};

TEST_P(LargerText, NoTextOfAnyPanelIsClipped) {
  ASSERT_FLOAT_EQ(engine::UISystem::find()->text_scale(), game::preferences::kLargeTextScale);
  std::vector<std::string> bad;
  int panels = 0;
  std::map<std::string, float> grew;
  walk_every_panel(*this, [&](engine::GameObject* canvas, const std::string& panel) {
    ++panels;
    for (auto& b : clipped_texts(canvas, panel, &grew)) bad.push_back(b);
  });
  EXPECT_GE(panels, 20);
  for (const std::string& b : bad) ADD_FAILURE() << GetParam().name << " " << b;
  // Larger where there is room: texts that already fill their boxes (titles, captions) stay, the
  // rest gain up to the whole scale; the middle one gains at least a tenth.
  std::vector<float> ratios;
  for (auto& [path, r] : grew) {
    EXPECT_GE(r, 0.999f) << path << " came out smaller than without larger text";
    ratios.push_back(r);
  }
  ASSERT_FALSE(ratios.empty());
  std::sort(ratios.begin(), ratios.end());
  EXPECT_GE(ratios[ratios.size() / 2], 1.1f) << "the median text grew by " << ratios[ratios.size() / 2];
}

INSTANTIATE_TEST_SUITE_P(Screens, LargerText,
                         ::testing::Values(Size{"540x960", 540, 960}, Size{"1280x720", 1280, 720},
                                           Size{"360x640", 360, 640}),
                         [](const auto& i) { return std::string(i.param.name); });

// The check itself: a label made too long for its box fails it, with larger text and without.
using TextCheck = ScreensFixture;
TEST_F(TextCheck, ALabelTooLongForItsBoxIsCaught) {
  to_menu();
  engine::GameObject* canvas = engine::find_object("ScreensCanvas");
  EXPECT_TRUE(clipped_texts(canvas, "menu").empty());
  engine::GameObject* row = engine::ui::widget(canvas, "Probe", engine::ui::Place::at({0.5f, 0.5f}, {0, 0}, {200, 60}));
  auto* t = row->add<engine::Text>("a label far too long to fit", 50.0f);
  t->wrap = false;
  frames(1);
  EXPECT_EQ(clipped_texts(canvas, "menu").size(), 1u);
}

}  // namespace
}  // namespace screens_test
