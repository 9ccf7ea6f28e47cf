// The widgets every screen of the game is made of.
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/data/Soundmanager.h"
#include "game/level/screens_parts.h"

namespace game::level {

using engine::GameObject;
using engine::Text;
using engine::ui::Place;

// Thin wrappers over the engine's UI builders that give labels, counters and dialogs one shared
// style and buttons one shared click sound. A screen starts from the canvas, hangs the other
// widgets under it and then wires its buttons. The named on_tap stores the operation and hands
// over to the plain one, and counter builds its number with text.
GameObject* screen_canvas(const std::string& name, int sort_order) {
  GameObject* c = engine::ui::canvas(name, sort_order);
  c->get<engine::Canvas>()->fit = true;
  return c;
}

// Each call adds two listeners, the sound and then the action, so wiring a button twice doubles
// both. A null button is ignored.
void on_tap(engine::Button* b, std::function<void()> action) {
  if (!b) return;
  // One line per button: a long word shrinks instead of breaking in two.
  if (engine::GameObject* l = b->game_object()->find_child("Label")) {
    if (auto* t = l->get<engine::Text>()) {
      t->wrap = false;
      t->shrink_to_fit = true;
    }
  }
  // The sound manager is looked up at the tap, not here, so a button can be wired before it
  // exists.
  b->add_listener([] {
    if (Soundmanager::soundmanager) Soundmanager::soundmanager->OpenSoundClic();
  });
  b->add_listener(std::move(action));
}

void on_tap(engine::Button* b, const std::string& operation, std::function<void()> action) {
  if (!b) return;
  b->operation = operation;
  on_tap(b, std::move(action));
}

Text* text(GameObject* parent, const std::string& name, const Place& p, const std::string& s, float size, glm::vec4 c,
           bool bold) {
  Text* t = engine::ui::label(parent, name, p, s, size, c);
  t->outline = 3.0f;
  t->bold = bold;
  t->shrink_to_fit = true;
  return t;
}

Text* counter(GameObject* parent, const std::string& name, const Place& p, const char* icon) {
  // Everything scales from the height in `p`: at 80, the icon is 64 and the digits 49.6.
  GameObject* pill = engine::ui::panel(parent, name + "Pill", p, glm::vec4(0, 0, 0, 0.45f), p.size.y * 0.5f);
  engine::ui::icon(pill, name + "Icon", Place::at({0, 0.5f}, {p.size.y * 0.55f, 0}, glm::vec2(p.size.y * 0.8f)), icon);
  Text* t = text(pill, name, {{0, 0}, {1, 1}, {p.size.y * 0.5f, 0}, {-p.size.y * 1.3f, -10}}, "0", p.size.y * 0.62f,
                 glm::vec4(1), true);
  t->align = Text::Align::left;
  t->wrap = false;  // a long count shrinks rather than breaking in two
  return t;
}

// Returns the full-size dimming layer and hands back the card for the content through `card`,
// which must not be null.
GameObject* dialog(GameObject* parent, const std::string& name, glm::vec2 card_size, GameObject** card) {
  GameObject* layer = engine::ui::panel(parent, name, Place::fill(), glm::vec4(0, 0, 0, 0.55f));
  layer->get<engine::Image>()->blocks_pointer = true;
  *card = engine::ui::panel(layer, "Card", Place::at({0.5f, 0.5f}, {0, 0}, card_size), kCard, 48);
  return layer;
}

}  // namespace game::level
