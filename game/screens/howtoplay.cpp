#include "game/screens/howtoplay.h"

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/runner/Playermuving.h"
#include "game/track/Makesupway.h"

namespace game {

using engine::Routine;
using engine::wait_seconds;

// The down hint is the slowest and gentlest: it is the last, and the run speeds up after it.
const howtoplay::Hint howtoplay::kRight{7.89f, 0.0f, 0.5f, 0.0f, 20, 0, 0.01f, 0.004, 70};
const howtoplay::Hint howtoplay::kLeft{28.0f, 1.0f, 0.5f, 180.0f, -20, 0, 0.01f, 0.004, 70};
const howtoplay::Hint howtoplay::kUp{40.0f, 0.5f, 0.0f, 90.0f, 0, 20, 0.01f, 0.004, 100};
const howtoplay::Hint howtoplay::kDown{55.0f, 0.5f, 1.0f, -90.0f, 0, -20, 0.005f, 0.0015, 100};

void howtoplay::awake() { Howtoplay = this; }

void howtoplay::start() {
  Howtoplay = this;
  howtostyle = game_object()->find_child("stylemuving");
  if (howtostyle) howtostylerotay = howtostyle->find_child("img");
}

void howtoplay::update() {
  Playermuving* p = PlayermuvingShared::player.get();
  if (Makesupway::isnewgame && PlayermuvingShared::isplay && p) {
    const float z = p->transform().position().z;
    if (rightbol && z > kRight.trigger) {
      rightbol = false;
      start_routine(right());
    }
    if (Leftbol && z > kLeft.trigger) {
      Leftbol = false;
      start_routine(left());
    }
    if (upbol && z > kUp.trigger) {
      upbol = false;
      start_routine(up());
    }
    if (downbol && z > kDown.trigger) {
      downbol = false;
      start_routine(down());
    }
  }
  // The run is over (or never began): the overlay has nothing left to teach.
  if (!PlayermuvingShared::isplay) game_object()->set_active(false);
}

bool howtoplay::place(const Hint& h) {
  engine::UIRect* r = howtostyle ? howtostyle->get<engine::UIRect>() : nullptr;
  if (!r) return false;
  // Integer division, as the hint table is written: the middle of an odd size is the pixel below.
  const int w = engine::screen_width(), hh = engine::screen_height();
  const auto at = [](float f, int size) {
    return f == 0.5f ? static_cast<float>(size / 2) : f * static_cast<float>(size);
  };
  r->set_position({at(h.x, w), at(h.y, hh)});
  // The picture turns to point the way; the hint itself moves along the screen's axes. Turning
  // the hint would send the left, up and down sweeps off the edge they start from at once.
  r->rotation = 0;
  if (engine::UIRect* img = howtostylerotay ? howtostylerotay->get<engine::UIRect>() : nullptr)
    img->rotation = h.rotation;
  return true;
}

void howtoplay::step(const Hint& h) {
  if (engine::UIRect* r = howtostyle ? howtostyle->get<engine::UIRect>() : nullptr) r->translate({h.dx, h.dy});
  alpha_ -= h.fade;
  if (engine::Image* img = howtostylerotay ? howtostylerotay->get<engine::Image>() : nullptr) img->color.w = alpha_;
}

namespace {

void opaque(engine::GameObject* img) {
  if (engine::Image* i = img ? img->get<engine::Image>() : nullptr) i->color = glm::vec4(1.0f);
}

}  // namespace

Routine howtoplay::right() {
  if (!place(kRight)) co_return;
  co_await wait_seconds(0.001);
  opaque(howtostylerotay.get());
  alpha_ = 1;
  // Swept aside by the next hint as soon as that one begins.
  for (int i = 0; i < kRight.steps && Leftbol; ++i) {
    step(kRight);
    co_await wait_seconds(kRight.tick);
  }
}

Routine howtoplay::left() {
  if (!place(kLeft)) co_return;
  co_await wait_seconds(0.001);
  opaque(howtostylerotay.get());
  alpha_ = 1;
  for (int i = 0; i < kLeft.steps && upbol; ++i) {
    step(kLeft);
    co_await wait_seconds(kLeft.tick);
  }
}

Routine howtoplay::up() {
  if (!place(kUp)) co_return;
  co_await wait_seconds(0.001);
  opaque(howtostylerotay.get());
  alpha_ = 1;
  for (int i = 0; i < kUp.steps; ++i) {
    step(kUp);
    co_await wait_seconds(kUp.tick);
  }
}

Routine howtoplay::down() {
  if (!place(kDown)) co_return;
  co_await wait_seconds(0.001);
  opaque(howtostylerotay.get());
  alpha_ = 1;
  for (int i = 0; i < kDown.steps; ++i) {
    step(kDown);
    co_await wait_seconds(kDown.tick);
  }
  // The lesson is over: the usual speed, and the screen to himself.
  engine::time::set_scale(0.8f);
  game_object()->set_active(false);
}

}  // namespace game
