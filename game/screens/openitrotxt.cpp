#include "game/screens/openitrotxt.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/ui_rect.h"

namespace game {

using engine::Routine;
using engine::wait_seconds;

void openitrotxt::start() {
  amin = game_object()->get<engine::Animator>();
  if (load) {
    for (engine::GameObject* c : load->children()) text.emplace_back(c);
  }
}

void openitrotxt::startopen() { start_routine(Effcts()); }

void openitrotxt::off() { game_object()->set_active(false); }

Routine openitrotxt::Effcts() {
  // Copied: a line started below must not see the list change under it.
  const std::vector<engine::Ref<engine::GameObject>> lines = text;
  for (size_t k = 0; k < lines.size(); ++k) {
    start_routine(Effctsitem(lines[k]));
    if (k + 1 < lines.size()) co_await wait_seconds(0.05);
  }
}

Routine openitrotxt::Effctsitem(engine::Ref<engine::GameObject> line) {
  const int index = x;
  x += 1;
  // Only the routine of the last line leads on to the slide-out, once that line has arrived.
  const bool last = x == static_cast<int>(text.size());
  // The first line stops at 40 % of the height, each next one a line's height lower, landing
  // exactly there: the story reads as a stack, each line clear of the others.
  const float top = static_cast<float>((engine::screen_height() / 10) * 4);
  int counter = 0;
  for (;;) {
    engine::UIRect* r = line ? line->get<engine::UIRect>() : nullptr;
    if (!r) break;
    const float stop = top - static_cast<float>(index) * r->pixel_size().y;
    const float y = r->position().y;
    if (!(y < stop) || counter >= 100) break;
    r->translate({0, std::min(15.0f, stop - y)});
    ++counter;
    co_await wait_seconds(0.001);
  }
  if (!last) co_return;
  co_await wait_seconds(1.5);
  const std::vector<engine::Ref<engine::GameObject>> lines = text;
  for (size_t k = 0; k < lines.size(); ++k) {
    start_routine(Effctsback(lines[k]));
    if (k + 1 < lines.size()) co_await wait_seconds(0.05);
  }
  if (amin) amin->set_bool("exir", true);
}

Routine openitrotxt::Effctsback(engine::Ref<engine::GameObject> line) {
  for (int k = 0; k < 100; ++k) {
    co_await wait_seconds(0.01);
    if (engine::UIRect* r = line ? line->get<engine::UIRect>() : nullptr) r->translate({-10, 0});
  }
}

}  // namespace game
