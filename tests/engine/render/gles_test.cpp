// The renderer through OpenGL ES 3.0 (the path a browser's WebGL 2 takes, here on Mesa's ES
// context) against the desktop's OpenGL 3.3 core: one scene, the same picture within rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"
#include "tests/engine/render/gl_support.h"

namespace {

using engine::GameObject;
using engine::Material;
using gl_support::Rgb;

TEST(ShaderSource, GetsTheVersionLineOfItsContext) {
  struct Case {
    const char* source;
    bool es;
    const char* expected;
  };
  const Case cases[] = {
      {"#version 330 core\nvoid main() {}\n", false, "#version 330 core\nvoid main() {}\n"},
      {"#version 330 core\nvoid main() {}\n", true,
       "#version 300 es\nprecision highp float;\nprecision highp int;\nvoid main() {}\n"},
      {"void main() {}\n", false, "#version 330 core\nvoid main() {}\n"},
      {"#version 330 core", true, "#version 300 es\nprecision highp float;\nprecision highp int;\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::gl::source_for_context(c.source, c.es), c.expected) << c.source;
}

// Lit and see-through meshes, the sky behind them, a rounded panel and outlined text: every
// program the renderer has, each with what differs most between the dialects (precision,
// derivatives for the text's edges, the sky's vertex ids, instancing).
void build_scene() {
  GameObject* cam = GameObject::create("Camera");
  cam->transform.set_euler_angles({-8.0f, 12.0f, 0.0f});
  cam->add<engine::Camera>();
  const struct {
    glm::vec3 at;
    Material material;
    float size;
  } boxes[] = {
      {{0.0f, 0.0f, 8.0f}, Material::opaque({0.9f, 0.1f, 0.1f, 1.0f}), 2.0f},
      {{2.5f, -1.0f, 12.0f}, Material::opaque({0.1f, 0.8f, 0.2f, 1.0f}), 1.5f},
      {{-1.0f, 0.5f, 5.0f}, Material::transparent({0.1f, 0.2f, 0.9f, 0.5f}), 1.0f},
      {{3.0f, 2.0f, 9.0f}, Material::emissive({1.0f, 0.8f, 0.1f, 1.0f}, 1.0f), 0.8f},
  };
  for (const auto& b : boxes) {
    GameObject* o = GameObject::create("Box");
    o->transform.set_position(b.at);
    o->transform.set_euler_angles({20.0f, 35.0f, 0.0f});
    o->add<engine::MeshRenderer>(engine::mesh::box(glm::vec3(b.size)), b.material);
  }
  using engine::ui::Place;
  GameObject* canvas = engine::ui::canvas("Canvas");
  engine::ui::panel(canvas, "Panel", Place::at({0.5f, 0.15f}, {0, 0}, {300, 120}), {0.2f, 0.2f, 0.3f, 0.8f}, 30);
  engine::ui::label(canvas, "Score", Place::at({0.5f, 0.85f}, {0, 0}, {400, 100}), "SCORE 1234", 60);
}

class GlesPath : public gl_support::GlTest {
 protected:
  engine::Picture draw_in(engine::Window& w) {
    w.make_current();
    EXPECT_TRUE(engine::renderer().attach_gl());
    return draw();
  }
  void TearDown() override {
    window->make_current();
    GlTest::TearDown();
  }
};

TEST_F(GlesPath, EsContextDrawsWhatTheCoreContextDraws) {
  EXPECT_FALSE(engine::gl::context_is_es());
  engine::Window es;
  engine::WindowConfig cfg;
  cfg.hidden = true;
  cfg.samples = 0;
  cfg.gles = true;
  ASSERT_TRUE(es.open(cfg)) << es.error();
  EXPECT_TRUE(engine::gl::context_is_es());

  build_scene();
  const engine::Picture desktop = draw_in(*window);
  const engine::Picture web = draw_in(es);
  ASSERT_EQ(desktop.width, web.width);
  ASSERT_EQ(desktop.height, web.height);
  ASSERT_EQ(desktop.rgba.size(), web.rgba.size());
  int red = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) red += reddish(at(web, x, y)) ? 1 : 0;
  }
  EXPECT_GT(red, kWidth * kHeight / 20) << "the red box is drawn";

  // Rounding may differ by a step or two where the dialects compute in other orders; a wrong
  // precision or a missing program differs by far more, over whole areas.
  int max_diff = 0;
  size_t off = 0;
  for (size_t i = 0; i < desktop.rgba.size(); i += 4) {
    int d = 0;
    for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(desktop.rgba[i + c] - web.rgba[i + c]));
    max_diff = std::max(max_diff, d);
    if (d > 6) ++off;
  }
  const size_t pixels = desktop.rgba.size() / 4;
  EXPECT_LE(off, pixels / 500) << off << " of " << pixels << " pixels differ by more than 6; the most is " << max_diff;
}

}  // namespace
