/*
 * Gives each test a fresh engine and canvas and drops the engine afterwards. The pointer helpers
 * only queue events; widgets respond when frame() runs the engine, so a press and release queued
 * together fall into the same frame. A fixture with its own SetUp must call this one first, since
 * fx and canvas are null until then.
 */
#pragma once
// A headless engine with one canvas at 540x960 (half the reference size), and pointer helpers.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "tests/support/support.h"

namespace ui_support {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fx = std::make_unique<testing_support::EngineFixture>();
    fx->add_view();
    canvas = engine::ui::canvas("Canvas");
  }
  void TearDown() override { fx.reset(); }

  engine::Input& input() { return fx->engine->input(); }
  void frame() { fx->frames(1); }
  void down(glm::vec2 p) { input().push_pointer_down(p); }
  void move(glm::vec2 p) { input().push_pointer_move(p); }
  void up(glm::vec2 p) { input().push_pointer_up(p); }
  // A button counting its clicks.
  engine::Button* counted_button(const std::string& name, const engine::ui::Place& place, int& clicks,
                                 engine::GameObject* parent = nullptr) {
    engine::Button* b = engine::ui::button(parent ? parent : canvas, name, place, name, {0.2f, 0.6f, 0.2f, 1.0f});
    // The counter is held by reference, so it must still exist whenever the button is clicked.
    b->add_listener([&clicks] { ++clicks; });
    return b;
  }
  static glm::vec2 centre_of(engine::Component* c) { return c->game_object()->get<engine::UIRect>()->centre(); }

  std::unique_ptr<testing_support::EngineFixture> fx;
  engine::GameObject* canvas = nullptr;
};

}  // namespace ui_support
