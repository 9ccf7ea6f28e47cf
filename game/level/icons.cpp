// The game's icons: coins, keys, the hoverboard and every power-up, painted in code and
// registered with the engine by name.
#include "game/level/icons.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/icons.h"

namespace game::level {

namespace {

using engine::icon_paint::circle;
using engine::icon_paint::kInk;
using engine::icon_paint::Painter;
using engine::icon_paint::rgb;
using engine::icon_paint::rounded_box;
using engine::icon_paint::segment;
using engine::icon_paint::Shape;
using engine::icon_paint::triangle;

void paint_coin(Painter& p, glm::vec2 c, float r) {
  p.inked([=](glm::vec2 q) { return circle(q, c, r); },
          Painter::vertical(rgb(0xE08A00), rgb(0xFFE066), c.y - r, c.y + r));
  p.fill([=](glm::vec2 q) { return std::abs(circle(q, c, r * 0.68f)) - r * 0.06f; }, rgb(0xC06A00, 0.9f));
  p.fill([=](glm::vec2 q) { return rounded_box(q, c, {r * 0.13f, r * 0.42f}, r * 0.12f); }, rgb(0xFFF2B0));
  // The second term is negative only above c.y + 0.2r, so just the upper arc of this ring is
  // painted, as a shine. For r = 0.42 and c.y = 0.5 that means y above 0.584.
  p.fill([=](glm::vec2 q) { return std::max(std::abs(circle(q, c, r * 0.84f)) - r * 0.05f, -(q.y - c.y - r * 0.2f)); },
         rgb(0xFFFFFF, 0.55f));
}

// Fixes the centre and radius to give the signature register_icon takes. The disc spans 0.08 to
// 0.92, which leaves 0.08 free on each side.
void paint_coin_icon(Painter& p) { paint_coin(p, {0.5f, 0.5f}, 0.42f); }

void paint_key(Painter& p) {
  const glm::vec2 head(0.33f, 0.66f);
  const Shape key = [=](glm::vec2 q) {
    // The hole is cut before the shaft is joined, so a shaft reaching into it would fill it in.
    // The shaft starts 0.17 from the head's centre and its round end comes back 0.065, to 0.105,
    // which stays clear of the 0.085 hole.
    float d = std::max(circle(q, head, 0.21f), -circle(q, head, 0.085f));
    d = std::min(d, segment(q, {0.45f, 0.54f}, {0.82f, 0.17f}, 0.065f));
    // The two teeth sit on opposite sides of the shaft's centre line x + y = 0.99: this one sums
    // to 0.90, the next to 1.10.
    d = std::min(d, rounded_box(q, {0.70f, 0.20f}, {0.055f, 0.09f}, 0.02f, 45.0f));
    d = std::min(d, rounded_box(q, {0.80f, 0.30f}, {0.05f, 0.075f}, 0.02f, 45.0f));
    return d;
  };
  p.inked(key, Painter::vertical(rgb(0x3B47D9), rgb(0x8FA2FF), 0.1f, 0.9f));
  p.fill([=](glm::vec2 q) { return std::max(std::abs(circle(q, head, 0.15f)) - 0.025f, -(q.y - head.y)); },
         rgb(0xFFFFFF, 0.6f));
}

void paint_hoverboard(Painter& p) {
  const glm::vec2 c(0.5f, 0.5f);
  const Shape board = [=](glm::vec2 q) { return rounded_box(q, c, {0.44f, 0.13f}, 0.12f, 25.0f); };
  p.inked(board, Painter::vertical(rgb(0xC2188B), rgb(0xFF6EC7), 0.2f, 0.8f));
  p.fill(
      [=](glm::vec2 q) {
        // Adding 0.035 to the board's distance draws its edge in by that much, so the max keeps
        // the stripe off the rim. The box has no height, so it is a bare line that the 0.03
        // thickens into a band.
        return std::max(board(q) + 0.035f, std::abs(rounded_box(q, c, {0.3f, 0.0f}, 0.0f, 25.0f)) - 0.03f);
      },
      rgb(0xFFE45C));
  p.fill(
      [=](glm::vec2 q) {
        // The 0.09 offset is straight up in the icon, not across the tilted board, where it comes
        // to about 0.082 (0.09 times the cosine of 25 degrees).
        return std::max(board(q) + 0.035f,
                        std::abs(rounded_box(q, c + glm::vec2(0.0f, 0.09f), {0.28f, 0.0f}, 0.0f, 25.0f)) - 0.012f);
      },
      rgb(0xFFFFFF, 0.7f));
}

void paint_jetpack(Painter& p) {
  // Both flames go down before either tank, so the tanks and their nozzle bands cover the flat
  // flame bases at y = 0.26.
  for (float x : {0.36f, 0.64f}) {
    p.fill([=](glm::vec2 q) { return triangle(q, {x - 0.09f, 0.26f}, {x + 0.09f, 0.26f}, {x, 0.04f}); }, rgb(0xFF7A1A));
    p.fill([=](glm::vec2 q) { return triangle(q, {x - 0.05f, 0.26f}, {x + 0.05f, 0.26f}, {x, 0.12f}); }, rgb(0xFFE45C));
  }
  for (float x : {0.36f, 0.64f}) {
    p.inked(
        [=](glm::vec2 q) {
          return rounded_box(q, {x, 0.55f}, {0.12f, 0.29f}, 0.11f);
        },
        Painter::vertical(rgb(0xB71C1C), rgb(0xFF5A4E), 0.3f, 0.8f));
    p.fill([=](glm::vec2 q) { return rounded_box(q, {x, 0.29f}, {0.1f, 0.035f}, 0.02f); }, rgb(0xB0BEC5));
    p.fill(
        [=](glm::vec2 q) {
          return rounded_box(q, {x - 0.045f, 0.6f}, {0.025f, 0.16f}, 0.025f);
        },
        rgb(0xFFFFFF, 0.45f));
  }
  // Drawn last to bridge the tanks: their inner edges are at x = 0.48 and 0.52, and this bar runs
  // from 0.45 to 0.55.
  p.inked([](glm::vec2 q) { return rounded_box(q, {0.5f, 0.58f}, {0.05f, 0.16f}, 0.03f); }, rgb(0x90A4AE));
}

void paint_long_flight(Painter& p) {
  // A rocket trailing a long flame: the flight that lasts.
  p.fill([](glm::vec2 q) { return segment(q, {0.2f, 0.2f}, {0.44f, 0.44f}, 0.09f); }, rgb(0xFF9A3C, 0.85f));
  p.fill([](glm::vec2 q) { return segment(q, {0.1f, 0.1f}, {0.3f, 0.3f}, 0.05f); }, rgb(0xFFE45C, 0.8f));
  const Shape body = [](glm::vec2 q) { return rounded_box(q, {0.6f, 0.6f}, {0.11f, 0.25f}, 0.1f, -45.0f); };
  const Shape fins = [](glm::vec2 q) {
    // The second fin is the first with x and y swapped, a mirror image across the rocket's
    // diagonal. Keep the pair in step.
    return std::min(triangle(q, {0.36f, 0.56f}, {0.46f, 0.42f}, {0.3f, 0.36f}),
                    triangle(q, {0.56f, 0.36f}, {0.42f, 0.46f}, {0.36f, 0.3f}));
  };
  p.inked(fins, rgb(0x1E88E5));
  p.inked(body, Painter::vertical(rgb(0xCFD8DC), rgb(0xFFFFFF), 0.4f, 0.85f));
  p.fill(
      [](glm::vec2 q) {
        // Repeats the numbers of `body`, so change both together. The second term keeps only the
        // part where x + y exceeds 1.48, which colours the tip of the nose.
        return std::max(rounded_box(q, {0.6f, 0.6f}, {0.11f, 0.25f}, 0.1f, -45.0f), -(q.x + q.y - 1.48f));
      },
      rgb(0xE53935));
  p.inked([](glm::vec2 q) { return circle(q, {0.6f, 0.6f}, 0.055f); }, rgb(0x4FC3F7));
}

void paint_sneakers(Painter& p) {
  // A spring under a bright shoe: the super jump.
  p.fill(
      [](glm::vec2 q) {
        // A start value larger than any distance the coil gives within the icon, so the first
        // segment replaces it.
        float d = 1.0f;
        for (int i = 0; i < 3; ++i) {
          // Each turn rises 0.07 and ends where the next begins (0.1, 0.17, 0.24), so the zigzag
          // is unbroken. It tops out at 0.31, just under the sole.
          const float y = 0.1f + 0.07f * static_cast<float>(i);
          d = std::min(d, segment(q, {0.34f, y}, {0.62f, y + 0.035f}, 0.018f));
          d = std::min(d, segment(q, {0.62f, y + 0.035f}, {0.34f, y + 0.07f}, 0.018f));
        }
        return d;
      },
      rgb(0x78909C));
  const Shape shoe = [](glm::vec2 q) {
    float d = rounded_box(q, {0.5f, 0.45f}, {0.36f, 0.12f}, 0.1f);
    d = std::min(d, rounded_box(q, {0.33f, 0.6f}, {0.19f, 0.2f}, 0.12f));
    return d;
  };
  p.inked(shoe, Painter::vertical(rgb(0x2E9E3A), rgb(0x7CFF6B), 0.35f, 0.8f));
  p.fill([](glm::vec2 q) { return rounded_box(q, {0.5f, 0.37f}, {0.36f, 0.045f}, 0.04f); }, rgb(0xFFFFFF));
  for (int i = 0; i < 3; ++i) {
    const float y = 0.52f + 0.07f * static_cast<float>(i);
    p.fill([=](glm::vec2 q) { return segment(q, {0.4f, y}, {0.52f, y - 0.03f}, 0.014f); }, rgb(0xFFFFFF, 0.9f));
  }
}

void paint_magnet(Painter& p) {
  const glm::vec2 c(0.5f, 0.52f);
  const Shape u = [=](glm::vec2 q) {
    const float ring = std::abs(circle(q, c, 0.25f)) - 0.11f;
    // Keeps the lower half of the ring. The arms start at the same height, y = 0.52, and share its
    // 0.14 to 0.36 width on the left, so moving `c` or resizing the ring means moving the arms
    // too.
    const float arc = std::max(ring, q.y - c.y);
    const float arms = std::min(rounded_box(q, {0.25f, 0.7f}, {0.11f, 0.18f}, 0.0f),
                                rounded_box(q, {0.75f, 0.7f}, {0.11f, 0.18f}, 0.0f));
    return std::min(arc, arms);
  };
  p.inked(u, Painter::vertical(rgb(0xB71C1C), rgb(0xFF4D4D), 0.2f, 0.8f));
  for (float x : {0.25f, 0.75f}) {
    p.fill([=](glm::vec2 q) { return rounded_box(q, {x, 0.82f}, {0.11f, 0.065f}, 0.0f); }, rgb(0xE0E6EA));
    // Traces the tip's whole edge, including the side that meets the red arm.
    p.fill([=](glm::vec2 q) { return std::abs(rounded_box(q, {x, 0.82f}, {0.11f, 0.065f}, 0.0f)) - 0.012f; }, kInk);
  }
  p.fill([=](glm::vec2 q) { return std::max(std::abs(circle(q, c, 0.3f)) - 0.02f, q.y - c.y + 0.05f); },
         rgb(0xFFFFFF, 0.45f));
}

void paint_double_coins(Painter& p) {
  paint_coin(p, {0.4f, 0.58f}, 0.3f);
  paint_coin(p, {0.58f, 0.42f}, 0.3f);
  p.text("x2", {0.7f, 0.2f}, 0.42f, rgb(0xFFFFFF));
}

void paint_gun(Painter& p) {
  // The grip comes first so that the body hides its upper end.
  p.inked([](glm::vec2 q) { return rounded_box(q, {0.38f, 0.33f}, {0.085f, 0.17f}, 0.05f, -15.0f); }, rgb(0x5D4037));
  const Shape body = [](glm::vec2 q) {
    return std::min(rounded_box(q, {0.47f, 0.56f}, {0.3f, 0.12f}, 0.08f),
                    rounded_box(q, {0.82f, 0.6f}, {0.1f, 0.05f}, 0.03f));
  };
  p.inked(body, Painter::vertical(rgb(0x455A64), rgb(0x90A4AE), 0.45f, 0.7f));
  p.fill([](glm::vec2 q) { return rounded_box(q, {0.42f, 0.6f}, {0.18f, 0.035f}, 0.03f); }, rgb(0xFF9800));
  p.fill([](glm::vec2 q) { return circle(q, {0.94f, 0.6f}, 0.04f); }, rgb(0x4FC3F7));
}

void paint_mystery_box(Painter& p) {
  const Shape box = [](glm::vec2 q) { return rounded_box(q, {0.5f, 0.47f}, {0.38f, 0.38f}, 0.09f); };
  p.inked(box, Painter::vertical(rgb(0x5E35B1), rgb(0x9575CD), 0.1f, 0.85f));
  p.fill(
      [](glm::vec2 q) {
        return std::abs(rounded_box(q, {0.5f, 0.47f}, {0.31f, 0.31f}, 0.05f)) - 0.02f;
      },
      rgb(0xFFD54F));
  p.fill([](glm::vec2 q) { return rounded_box(q, {0.5f, 0.47f}, {0.04f, 0.38f}, 0.0f); }, rgb(0xFFD54F, 0.9f));
  p.text("?", {0.5f, 0.47f}, 0.62f, rgb(0xFFFFFF));
}

// The tutorial's swipe hint: a white arrow pointing along +x with a fading tail (the hint turns
// it to point the way to swipe).
void paint_swipe_arrow(Painter& p) {
  // Dashes at x = 0.12, 0.24 and 0.36 get opacities 0.35, 0.55 and 0.75, so the tail strengthens
  // toward the arrow.
  for (int i = 0; i < 3; ++i) {
    const float x = 0.12f + 0.12f * static_cast<float>(i);
    p.fill(
        [=](glm::vec2 q) {
          return rounded_box(q, {x, 0.5f}, {0.035f, 0.07f}, 0.03f);
        },
        rgb(0xFFFFFF, 0.35f + 0.2f * static_cast<float>(i)));
  }
  const Shape arrow = [](glm::vec2 q) {
    return std::min(rounded_box(q, {0.55f, 0.5f}, {0.12f, 0.09f}, 0.03f),
                    triangle(q, {0.62f, 0.78f}, {0.92f, 0.5f}, {0.62f, 0.22f}));
  };
  p.inked(arrow, Painter::vertical(rgb(0xE0E6FF), rgb(0xFFFFFF), 0.2f, 0.8f));
}

}  // namespace

void register_icons() {
  // The strings are the names the icons are registered under, so renaming one means changing
  // whatever asks for it.
  engine::register_icon("coin", paint_coin_icon);
  engine::register_icon("key", paint_key);
  engine::register_icon("hoverboard", paint_hoverboard);
  engine::register_icon("jetpack", paint_jetpack);
  engine::register_icon("long_flight", paint_long_flight);
  engine::register_icon("sneakers", paint_sneakers);
  engine::register_icon("magnet", paint_magnet);
  engine::register_icon("double_coins", paint_double_coins);
  engine::register_icon("gun", paint_gun);
  engine::register_icon("mystery_box", paint_mystery_box);
  engine::register_icon("swipe_arrow", paint_swipe_arrow);
}

}  // namespace game::level
