/*
 * Supplies the shared pieces the cast is assembled from: body parts, hand-held and worn gear, and
 * home screen props. The add_ functions append to the Look of the joint a part belongs to, in that
 * joint's own space, so limbs start at the origin and hang down -y. Their sizes come from the
 * model's Frame and head radius, which must be set before they are called. Gear and props instead
 * return a finished Look with fixed sizes. Optional parts are left out through flags, a zero smile
 * or a colour with zero alpha.
 */
#include "game/level/character_parts.h"

namespace game::level::cast {

// ---- faces and bodies shared by the people of the cast --------------------------------------

void add_face(Model& m, glm::vec4 skin, const Face& fc) {
  Look& h = m.head();
  // Feature sizes are written for a head of radius 0.24 and scaled from there: a radius of 0.12
  // gives k = 0.5 and halves them.
  const float k = m.head_r / 0.24f;
  for (int s : kSides) {
    // Multiplying the yaw by s mirrors the feature to the other half of the face.
    const float yaw = fc.eye_yaw * static_cast<float>(s);
    h.solid.push_back(
        m.on_head_part(yaw, fc.eye_pitch, glm::vec3(0.040f, 0.056f, 0.022f) * k * fc.eye_size, fc.eye, -0.006f));
    if (fc.highlight) {
      // Moved outward and up from the eye's middle, and lifted so it is not buried. At k and
      // eye_size 1 its front is at 0.012 + 0.008 = 0.020 from the head, against -0.006 + 0.022 =
      // 0.016 for the eye.
      h.solid.push_back(
          m.on_head_part(yaw + 3.2f * static_cast<float>(s) * fc.eye_size, fc.eye_pitch + 3.5f * fc.eye_size,
                         glm::vec3(0.012f, 0.014f, 0.008f) * k * fc.eye_size, rgb(0xFFFFFF), 0.012f * k * fc.eye_size));
    }
    if (fc.brows) {
      // The gap above the eye grows with eye_size so that large eyes do not swallow the brow; the
      // brow's own size follows the head alone. The last value tilts the two brows in opposite
      // directions.
      h.solid.push_back(m.on_head_part(yaw, fc.eye_pitch + 19.0f * fc.eye_size, glm::vec3(0.038f, 0.010f, 0.010f) * k,
                                       fc.brow, 0.0f, 5.0f * static_cast<float>(s)));
    }
    if (fc.cheeks) {
      // The blush is mixed from the skin, 55 percent of the way to pink, so it suits any skin
      // colour.
      h.solid.push_back(m.on_head_part(yaw * 1.75f, fc.eye_pitch - 15.0f, glm::vec3(0.034f, 0.020f, 0.008f) * k,
                                       mix(skin, rgb(0xFF6F7D), 0.55f), -0.001f));
    }
    // The ear's centre lies at 0.97 of the head radius, just under the surface, so its inner half
    // is sunk into the head and no seam shows.
    if (fc.ears)
      h.solid.push_back(ball(m.head_c + glm::vec3(0.97f * m.head_r * static_cast<float>(s), -0.015f, -0.01f),
                             glm::vec3(0.03f, 0.05f, 0.04f) * k, skin));
  }
  if (fc.nose)
    h.solid.push_back(ball(m.on_head(0.0f, fc.eye_pitch - 10.0f, 0.004f), 0.02f * k, mix(skin, rgb(0xC46A4E), 0.25f)));
  // A smile of zero or less draws no mouth. Above zero it widens the curve but leaves the tube's
  // thickness alone, which follows only the head.
  if (fc.smile > 0.0f) {
    // A U of tube, stood up in the plane of the face and tipped down with it.
    const float r = 0.045f * k * fc.smile;
    const float pitch = fc.eye_pitch - 23.0f;
    const glm::vec3 lip = m.on_head(0.0f, pitch, 0.004f);
    h.solid.push_back(shape(arc(r, 0.0085f * k, 120.0f),
                            lip + glm::vec3(0.0f, r * std::cos(pitch * kDeg), r * std::sin(pitch * kDeg)), fc.mouth,
                            {90.0f - pitch, 0.0f, 0.0f}));
  }
}

// Uses the same centre and radius that add_face places its features by, so the two stay in
// contact.
void add_head_ball(Model& m, glm::vec4 skin) { m.head().solid.push_back(ball(m.head_c, m.head_r, skin)); }

void add_neck(Model& m, glm::vec4 c, float r) {
  // The extra 0.09 of length sinks 0.045 into the torso below and the head above, which hides the
  // joints when they bend.
  m.neck().solid.push_back(rod({0.0f, m.f.neck * 0.5f, 0.0f}, r, m.f.neck + 0.09f, c));
}

// The chest and belly: a turned outline pressed flat front to back.
void add_torso(Model& m, glm::vec4 c, float widen) {
  // The outline is given as radius and height in units of the body: 1.0 at 0.78 is the full chest
  // half-width at 78 percent of the torso's height. It starts and ends at radius 0, which closes
  // the shape.
  const auto shape_mesh = lathe("torso", {{0.0f, -0.02f},
                                          {0.80f, -0.02f},
                                          {0.86f, 0.06f},
                                          {0.87f, 0.30f},
                                          {0.93f, 0.55f},
                                          {1.0f, 0.78f},
                                          {0.96f, 0.90f},
                                          {0.74f, 0.99f},
                                          {0.30f, 1.04f},
                                          {0.0f, 1.05f}});
  // `widen` acts on width and depth but not on height, so a stout character keeps the neck and
  // shoulders where the Frame has them.
  m.torso().solid.push_back(shape(shape_mesh, {}, c, {}, {m.f.chest_half * widen, m.f.torso, m.f.chest_depth * widen}));
}

void add_pelvis(Model& m, glm::vec4 c) {
  const auto shape_mesh = lathe(
      "pelvis",
      {{0.0f, -1.0f}, {0.55f, -0.96f}, {0.88f, -0.72f}, {1.0f, -0.3f}, {1.0f, 0.45f}, {1.0f, 0.45f}, {0.0f, 0.45f}});
  // The hip joint's offset plus most of a leg's radius, so the pelvis covers the tops of both
  // thighs. add_belt repeats this sum and has to change with it.
  const float half = m.f.hip_half + m.f.leg_r * 0.95f;
  // The outline's -1.0 to 0.45 is scaled by 0.12 and lowered by 0.02, so the pelvis runs from
  // -0.14 to 0.034.
  m.hips().solid.push_back(shape(shape_mesh, {0.0f, -0.02f, 0.0f}, c, {}, {half, 0.12f, m.f.chest_depth * 0.92f}));
}

void add_belt(Model& m, glm::vec4 c, glm::vec4 buckle) {
  const float half = m.f.hip_half + m.f.leg_r * 0.95f;
  // A rod takes a single radius, so it is made with radius 1 and its scale is then replaced to
  // give the oval of the waist. That line reaches the rod through back(), so nothing may be pushed
  // in between.
  m.hips().solid.push_back(rod({0.0f, 0.02f, 0.0f}, 1.0f, 0.045f, c));
  m.hips().solid.back().scale = {half * 1.04f, 0.045f, m.f.chest_depth * 0.96f};
  // Centred on the belt's front edge, so half of its 0.02 depth stands out.
  m.hips().solid.push_back(block({0.0f, 0.02f, m.f.chest_depth * 0.96f}, {0.07f, 0.05f, 0.02f}, buckle, 0.008f));
}

void add_arms(Model& m, const Sleeves& s) {
  const Frame& f = m.f;
  for (int side : kSides) {
    Look& a = m.arm(side);
    // The ball fills the shoulder joint, so no gap opens as the arm swings; a puffed sleeve only
    // enlarges it from 1.2 to 1.9 arm radii.
    a.solid.push_back(ball({0.0f, -0.01f, 0.0f}, f.arm_r * (s.puff ? 1.9f : 1.2f), s.upper));
    a.solid.push_back(limb({0.0f, 0.0f, 0.0f}, {0.0f, -f.upper_arm, 0.0f}, f.arm_r, s.upper));
    Look& fa = m.forearm(side);
    // Stops 0.02 short of the wrist, where the hand takes over, and is a tenth thinner than the
    // upper arm.
    fa.solid.push_back(limb({0.0f, 0.0f, 0.0f}, {0.0f, -f.forearm + 0.02f, 0.0f}, f.arm_r * 0.9f, s.lower));
    // Zero alpha means no cuff. Otherwise it is wider than the forearm, 1.08 against 0.9 arm
    // radii, and ends just above the wrist.
    if (s.cuff.w > 0.0f) fa.solid.push_back(rod({0.0f, -f.forearm + 0.035f, 0.0f}, f.arm_r * 1.08f, 0.045f, s.cuff));
    Look& h = m.hand(side);
    // The hand is drawn for an arm radius of 0.058 and grows with the arm: a radius of 0.087 with
    // hand_size 1 gives k = 1.5.
    const float k = s.hand_size * f.arm_r / 0.058f;
    h.solid.push_back(ball({0.0f, -0.052f * k, 0.0f}, glm::vec3(0.046f, 0.058f, 0.05f) * k, s.hand));
    h.solid.push_back(ball({0.0f, -0.032f * k, 0.038f * k}, 0.022f * k, s.hand));
  }
}

void add_shoe(Look& l, float ankle, const Shoe& s) {
  // The foot's origin is the ankle, so the ground lies at -ankle and the heights below are
  // measured up from there.
  const float y0 = -ankle;
  l.solid.push_back(
      block({0.0f, y0 + s.height * 0.42f, 0.03f}, {s.width, s.height * 0.66f, s.length * 0.84f}, s.body, 0.035f));
  l.solid.push_back(ball({0.0f, y0 + 0.045f, 0.03f + s.length * 0.30f}, {s.width * 0.5f, 0.046f, 0.075f}, s.body));
  l.solid.push_back(block({0.0f, y0 + s.height * 0.72f, -0.035f}, {s.width * 0.92f, s.height * 0.55f, s.length * 0.42f},
                          s.body, 0.035f));
  // Centred 0.014 up and 0.028 thick, so its underside is exactly at ground level. It is a little
  // wider and longer than the body and shows as a rim.
  l.solid.push_back(block({0.0f, y0 + 0.014f, 0.03f}, {s.width * 1.05f, 0.028f, s.length * 1.02f}, s.sole, 0.012f));
  if (s.accent.w > 0.0f) {
    // Wider than the shoe by 3 percent, so the stripe comes through on both sides.
    l.solid.push_back(block({0.0f, y0 + 0.05f, 0.0f}, {s.width * 1.03f, 0.02f, s.length * 0.55f}, s.accent, 0.006f));
    l.solid.push_back(block({0.0f, y0 + s.height * 0.9f, 0.075f}, {s.width * 0.5f, 0.015f, 0.05f}, s.accent, 0.005f,
                            {-20.0f, 0.0f, 0.0f}));
  }
}

void add_legs(Model& m, const Legs& g) {
  const Frame& f = m.f;
  for (int side : kSides) {
    m.leg(side).solid.push_back(limb({0.0f, 0.0f, 0.0f}, {0.0f, -f.thigh, 0.0f}, f.leg_r, g.thigh));
    // shin_end is given the same 0.86 of the leg radius that the limb is drawn with; change the
    // two together.
    m.shin(side).solid.push_back(limb({0.0f, 0.0f, 0.0f}, shin_end(f, f.leg_r * 0.86f), f.leg_r * 0.86f, g.shin));
    if (g.sock.w > 0.0f) {
      // The sock begins 0.02 below the ankle joint and rises from there: a sock_height of 0.10
      // reaches 0.08 above it. Its radius of 0.9 against the shin's 0.86 keeps it outside the leg.
      m.shin(side).solid.push_back(
          rod({0.0f, -f.shin + g.sock_height * 0.5f - 0.02f, 0.0f}, f.leg_r * 0.9f, g.sock_height, g.sock));
    }
    add_shoe(m.foot(side), f.ankle, g.shoe);
  }
}

// Hair that covers the crown and the back and leaves the face: a sphere a little behind and above.
void add_hair_cap(Model& m, glm::vec4 c, float grow, float back, float up) {
  // The face stays clear only while the enlarged ball, moved back, ends behind the head's front.
  // With a radius of 0.24, grow 1.08, back 0.04 and up 0, hair reaches 0.219 in front and 0.299
  // behind.
  m.head().solid.push_back(ball(m.head_c + glm::vec3(0.0f, up, -back), m.head_r * grow, c));
}

void add_bangs(Model& m, glm::vec4 c, int count, float pitch, float spread) {
  for (int i = 0; i < count; ++i) {
    // t runs from -0.5 to 0.5 across the fringe. A single lock gets 0, which also avoids dividing
    // by count - 1 = 0; a count of zero skips the loop.
    const float t = count == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(count - 1) - 0.5f;
    // The outer locks hang lower and lean apart. Three locks with a spread of 60 sit at yaw -30, 0
    // and 30, the outer two 4 degrees lower and rolled by 15 degrees either way.
    m.head().solid.push_back(m.on_head_part(t * spread, pitch - std::abs(t) * 8.0f,
                                            glm::vec3(0.065f, 0.05f, 0.03f) * (m.head_r / 0.24f), c, 0.0f, t * 30.0f));
  }
}

// ---- the gear every character carries -------------------------------------------------------

Look toy_blaster() {
  Look l;
  constexpr glm::vec4 orange = rgb(0xFF7A1A), white = rgb(0xF4F6FA), blue = rgb(0x2F7BFF), dark = rgb(0x30343C);
  // The grip is centred close to the origin, so the blaster sits in the fist when attached to a
  // hand; the barrel runs ahead along +z.
  l.solid.push_back(block({0.0f, -0.005f, -0.01f}, {0.038f, 0.11f, 0.05f}, dark, 0.012f, {-12.0f, 0.0f, 0.0f}));
  l.solid.push_back(block({0.0f, 0.045f, 0.06f}, {0.06f, 0.07f, 0.22f}, orange, 0.022f));
  l.solid.push_back(block({0.0f, 0.085f, 0.03f}, {0.04f, 0.03f, 0.12f}, white, 0.01f));
  // Rods stand along y, so the quarter turn about x is what lays the barrel and its rings along z.
  l.solid.push_back(rod({0.0f, 0.045f, 0.2f}, 0.022f, 0.09f, blue, {90.0f, 0.0f, 0.0f}));
  l.solid.push_back(rod({0.0f, 0.045f, 0.14f}, 0.036f, 0.02f, white, {90.0f, 0.0f, 0.0f}));
  l.solid.push_back(rod({0.0f, 0.045f, 0.1f}, 0.036f, 0.02f, white, {90.0f, 0.0f, 0.0f}));
  l.solid.push_back(shape(arc(0.028f, 0.006f, 180.0f), {0.0f, 0.01f, 0.03f}, dark, {90.0f, 90.0f, 0.0f}));
  // The barrel ends at 0.245 and this disc at 0.251, so the lit muzzle stands just clear of it.
  l.glow.push_back(rod({0.0f, 0.045f, 0.247f}, 0.016f, 0.008f, rgb(0x6BFF7A), {90.0f, 0.0f, 0.0f}));
  return l;
}

Look horseshoe_magnet() {
  Look l;
  constexpr glm::vec4 red = rgb(0xE8302A), silver = rgb(0xDDE4EC);
  // The radius of the bend's centre line, the thickness of the tube, and the length of the
  // straight arms. The parts below are placed from these three, so the shape holds together when
  // one changes.
  const float r = 0.085f, tube = 0.038f, reach = 0.1f;
  // The bend faces the wrist and the poles point ahead of the fist.
  l.solid.push_back(shape(arc(r, tube, 180.0f), {0.0f, 0.0f, r}, red, {0.0f, 180.0f, 0.0f}));
  for (int s : kSides) {
    const float x = r * static_cast<float>(s);
    l.solid.push_back(limb({x, 0.0f, r}, {x, 0.0f, r + reach}, tube, red));
    // The silver tip starts 0.005 before the arm ends and is 12 percent thicker, so it closes over
    // the end like a cap.
    l.solid.push_back(rod({x, 0.0f, r + reach + 0.03f}, tube * 1.12f, 0.07f, silver, {90.0f, 0.0f, 0.0f}));
  }
  return l;
}

Look flight_pack() {
  Look l;
  constexpr glm::vec4 white = rgb(0xF3F5F8), red = rgb(0xE8392E), steel = rgb(0x9EB3C8), dark = rgb(0x2F3542),
                      blue = rgb(0x3C7DFF);
  l.solid.push_back(block({0.0f, 0.0f, -0.03f}, {0.32f, 0.36f, 0.06f}, dark, 0.025f));
  const auto body = lathe("rocket_body", {{0.0f, -0.30f},
                                          {0.10f, -0.30f},
                                          {0.12f, -0.25f},
                                          {0.125f, 0.18f},
                                          {0.11f, 0.28f},
                                          {0.07f, 0.38f},
                                          {0.0f, 0.44f}});
  l.solid.push_back(shape(body, {0.0f, 0.04f, -0.18f}, white));
  l.solid.push_back(cone({0.0f, 0.35f, -0.18f}, 0.085f, 0.13f, red));
  // The hull is at most 0.125 in radius, so a band of 0.128 stays visible around it.
  l.solid.push_back(rod({0.0f, 0.12f, -0.18f}, 0.128f, 0.05f, red));
  l.solid.push_back(ball({0.0f, 0.05f, -0.30f}, {0.045f, 0.045f, 0.01f}, blue));
  l.solid.push_back(cone({0.0f, -0.42f, -0.18f}, 0.09f, 0.17f, dark));
  for (int k = 0; k < 3; ++k) {
    // The three fins stand at 180, 300 and 60 degrees: one straight back, two forward at the
    // sides. The block's own turn leaves out the 180, as a fin turned by half a circle looks the
    // same, and so each one lies along its radius.
    const float a = (static_cast<float>(k) * 120.0f + 180.0f) * kDeg;
    l.solid.push_back(block({std::sin(a) * 0.13f, -0.2f, -0.18f + std::cos(a) * 0.13f}, {0.02f, 0.16f, 0.1f}, red,
                            0.008f, {0.0f, static_cast<float>(k) * 120.0f, 0.0f}));
  }
  // Swept wings, a booster at each root.
  for (int s : kSides) {
    const float fs = static_cast<float>(s);
    l.solid.push_back(
        block({fs * 0.38f, 0.06f, -0.1f}, {0.56f, 0.035f, 0.2f}, steel, 0.015f, {fs * 12.0f, -fs * 18.0f, 0.0f}));
    l.solid.push_back(ball({fs * 0.64f, 0.12f, -0.19f}, {0.05f, 0.02f, 0.1f}, red, {0.0f, -fs * 18.0f, fs * 12.0f}));
    l.solid.push_back({capsule(0.055f, 0.3f), {fs * 0.17f, -0.02f, -0.1f}, {}, glm::vec3(1.0f), white});
    l.solid.push_back(cone({fs * 0.17f, -0.2f, -0.1f}, 0.05f, 0.06f, dark));
    // Takes the wing's own angles to stay parallel with it and sits 0.022 higher, just over the
    // wing's surface. A change to the wing's tilt has to be made here too.
    l.glow.push_back(block({fs * 0.38f, 0.082f, -0.1f}, {0.44f, 0.012f, 0.03f}, rgb(0x5CD6FF), 0.0f,
                           {fs * 12.0f, -fs * 18.0f, 0.0f}));
    l.glow.push_back(cone({fs * 0.17f, -0.205f, -0.1f}, 0.042f, 0.22f, rgb(0xFF8A1F), {180.0f, 0.0f, 0.0f}));
    // Shares the booster's axis with the orange flame but is shorter and wider, so yellow shows at
    // the nozzle and orange beyond it.
    l.glow.push_back(cone({fs * 0.17f, -0.2f, -0.1f}, 0.05f, 0.08f, rgb(0xFFE45C), {180.0f, 0.0f, 0.0f}));
  }
  // A white-hot collar at the nozzle, then the long orange tongue.
  l.glow.push_back(cone({0.0f, -0.43f, -0.18f}, 0.08f, 0.5f, rgb(0xFF7A1A), {180.0f, 0.0f, 0.0f}));
  l.glow.push_back(cone({0.0f, -0.425f, -0.18f}, 0.095f, 0.2f, rgb(0xFFE45C), {180.0f, 0.0f, 0.0f}));
  l.glow_strength = 1.0f;
  return l;
}

// ---- the home screen props ------------------------------------------------------------------

Look prop_skateboard() {
  // The board is modelled lying flat in a Look of its own and then added to the result as one
  // piece, so deck, trucks and wheels tip together. Tipped by 72 degrees, a half-length of about
  // 0.40 needs a lift of 0.40 * sin 72 = 0.38 for the tail to rest near the ground.
  Look deck;
  deck.solid.push_back(block({0.0f, 0.0f, 0.0f}, {0.22f, 0.025f, 0.62f}, rgb(0x2ECC71), 0.012f));
  // Nose and tail are tilted by 18 degrees in opposite directions, so both ends curl upward.
  deck.solid.push_back(
      block({0.0f, 0.026f, 0.34f}, {0.22f, 0.025f, 0.12f}, rgb(0x2ECC71), 0.012f, {-18.0f, 0.0f, 0.0f}));
  deck.solid.push_back(
      block({0.0f, 0.026f, -0.34f}, {0.22f, 0.025f, 0.12f}, rgb(0x2ECC71), 0.012f, {18.0f, 0.0f, 0.0f}));
  deck.solid.push_back(block({0.0f, -0.013f, 0.0f}, {0.18f, 0.004f, 0.4f}, rgb(0xFFD23F)));
  // Placed 0.001 lower than the yellow panel, which would otherwise cover it when seen from below.
  deck.solid.push_back(block({0.0f, -0.014f, 0.0f}, {0.06f, 0.004f, 0.2f}, rgb(0xE53935)));
  for (float z : {0.24f, -0.24f}) {
    deck.solid.push_back(block({0.0f, -0.03f, z}, {0.14f, 0.03f, 0.05f}, rgb(0xB0BEC5)));
    for (float x : {0.09f, -0.09f})
      deck.solid.push_back(rod({x, -0.055f, z}, 0.03f, 0.035f, rgb(0xFFF3C4), {0.0f, 0.0f, 90.0f}));
  }
  Look l;
  // Stood on its tail, leaning back on nothing in particular.
  l.add(deck, {0.0f, 0.38f, -0.08f}, {-72.0f, 0.0f, 0.0f});
  return l;
}

Look prop_balloon(glm::vec4 c) {
  Look l;
  l.solid.push_back(ball({0.0f, 1.62f, 0.0f}, {0.2f, 0.24f, 0.2f}, c));
  l.solid.push_back(
      ball({-0.07f, 1.7f, 0.13f}, {0.04f, 0.06f, 0.03f}, mix(c, rgb(0xFFFFFF), 0.7f), {0.0f, -25.0f, 0.0f}));
  l.solid.push_back(cone({0.0f, 1.355f, 0.0f}, 0.03f, 0.04f, c, {}));
  // Runs from 0.01 to 1.35, from inside the weight on the floor up to the knot, so neither end
  // hangs free.
  l.solid.push_back(rod({0.0f, 0.68f, 0.0f}, 0.005f, 1.34f, rgb(0xFAFAFA)));
  l.solid.push_back(block({0.0f, 0.025f, 0.0f}, {0.08f, 0.05f, 0.08f}, rgb(0x7E57C2), 0.012f));
  return l;
}

Look prop_honey_pot() {
  Look l;
  // This outline is in the prop's real size, not in units to be scaled, and starts at y = 0 so
  // that the pot stands on the ground.
  const auto pot = lathe("honey_pot", {{0.0f, 0.0f},
                                       {0.12f, 0.0f},
                                       {0.17f, 0.06f},
                                       {0.19f, 0.16f},
                                       {0.16f, 0.26f},
                                       {0.12f, 0.3f},
                                       {0.13f, 0.33f},
                                       {0.13f, 0.33f},
                                       {0.0f, 0.33f}});
  l.solid.push_back(shape(pot, {}, rgb(0xD98A2B)));
  l.solid.push_back(rod({0.0f, 0.16f, 0.0f}, 0.192f, 0.07f, rgb(0xF4E3B5)));
  // Centred on the rim at 0.33, so only its upper half rises out of the pot as a mound.
  l.solid.push_back(ball({0.0f, 0.33f, 0.0f}, {0.12f, 0.04f, 0.12f}, rgb(0xFFC21A)));
  l.solid.push_back(ball({0.07f, 0.29f, 0.1f}, {0.03f, 0.07f, 0.03f}, rgb(0xFFC21A)));
  l.solid.push_back(ball({-0.1f, 0.3f, 0.06f}, {0.025f, 0.05f, 0.025f}, rgb(0xFFC21A)));
  l.solid.push_back(limb({0.02f, 0.3f, 0.0f}, {0.09f, 0.48f, -0.04f}, 0.012f, rgb(0xA1887F)));
  l.solid.push_back(ball({0.09f, 0.49f, -0.04f}, {0.035f, 0.03f, 0.035f}, rgb(0xA1887F)));
  return l;
}

Look prop_gift() {
  Look l;
  constexpr glm::vec4 box = rgb(0x29C5C5), ribbon = rgb(0xFF4F9A);
  l.solid.push_back(block({0.0f, 0.17f, 0.0f}, glm::vec3(0.34f), box, 0.02f));
  l.solid.push_back(block({0.0f, 0.35f, 0.0f}, {0.37f, 0.06f, 0.37f}, mix(box, rgb(0x0E6F8F), 0.3f), 0.015f));
  // The two ribbons are 0.355 long against the box's 0.34, so they stand out 0.0075 on each face
  // while staying inside the wider lid.
  l.solid.push_back(block({0.0f, 0.19f, 0.0f}, {0.355f, 0.38f, 0.07f}, ribbon));
  l.solid.push_back(block({0.0f, 0.19f, 0.0f}, {0.07f, 0.38f, 0.355f}, ribbon));
  // The loops are tilted 25 degrees to either side of upright, 65 and 115 degrees, and so fall
  // apart as a bow.
  for (int s : kSides)
    l.solid.push_back({ring(0.06f, 0.022f),
                       {static_cast<float>(s) * 0.06f, 0.42f, 0.0f},
                       {0.0f, 0.0f, 90.0f - 25.0f * static_cast<float>(s)},
                       glm::vec3(1.0f),
                       ribbon});
  l.solid.push_back(ball({0.0f, 0.4f, 0.0f}, 0.03f, ribbon));
  return l;
}

Look prop_flag() {
  Look l;
  l.solid.push_back(rod({0.0f, 0.6f, 0.0f}, 0.015f, 1.2f, rgb(0xB0BEC5)));
  l.solid.push_back(ball({0.0f, 1.22f, 0.0f}, 0.035f, rgb(0xFFD23F)));
  l.solid.push_back(rod({0.0f, 0.02f, 0.0f}, 0.09f, 0.04f, rgb(0x546E7A)));
  for (int k = 0; k < 5; ++k) {
    // Five stripes of 0.06 follow each other without a gap from 1.15 down to 0.85. Even ones are
    // red, so red is both first and last.
    l.solid.push_back(block({0.24f, 1.12f - static_cast<float>(k) * 0.06f, 0.0f}, {0.44f, 0.06f, 0.012f},
                            k % 2 ? rgb(0xF4F6FA) : rgb(0xD62B35)));
  }
  // 0.18 is three stripes high and centred at 1.06, which covers the top three exactly. Its extra
  // thickness keeps it in front of them on both sides of the flag.
  l.solid.push_back(block({0.1f, 1.06f, 0.0f}, {0.18f, 0.18f, 0.016f}, rgb(0x2453C7)));
  l.solid.push_back(
      shape(unit_star(), {0.1f, 1.06f, 0.01f}, rgb(0xFFFFFF), {90.0f, 0.0f, 0.0f}, {0.06f, 0.01f, 0.06f}));
  return l;
}

Look prop_basketball() {
  Look l;
  l.solid.push_back(ball({0.0f, 0.13f, 0.0f}, 0.13f, rgb(0xF57C1F)));
  // The turn about z stands a ring upright and the angle `a` sets the second at right angles to
  // the first. With the level ring that follows they make the three seams.
  for (float a : {0.0f, 90.0f})
    l.solid.push_back({ring(0.131f, 0.005f), {0.0f, 0.13f, 0.0f}, {0.0f, a, 90.0f}, glm::vec3(1.0f), rgb(0x3A1F0E)});
  l.solid.push_back({ring(0.131f, 0.005f), {0.0f, 0.13f, 0.0f}, {}, glm::vec3(1.0f), rgb(0x3A1F0E)});
  return l;
}

Look prop_school_bag() {
  Look l;
  constexpr glm::vec4 leather = rgb(0x7B4A2A);
  l.solid.push_back(block({0.0f, 0.16f, 0.0f}, {0.34f, 0.3f, 0.12f}, leather, 0.04f));
  // The flap reaches z = 0.072 and the clasp after it 0.079, each a little ahead of the part
  // beneath.
  l.solid.push_back(block({0.0f, 0.24f, 0.062f}, {0.34f, 0.16f, 0.02f}, mix(leather, rgb(0x000000), 0.2f), 0.01f));
  l.solid.push_back(block({0.0f, 0.18f, 0.074f}, {0.06f, 0.05f, 0.01f}, rgb(0xFFD54F), 0.005f));
  l.solid.push_back(shape(arc(0.1f, 0.014f, 180.0f), {0.0f, 0.3f, 0.0f}, leather, {-90.0f, 0.0f, 0.0f}));
  return l;
}

Look prop_flower_pot() {
  Look l;
  const auto pot =
      lathe("flower_pot",
            {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.14f, 0.2f}, {0.16f, 0.2f}, {0.16f, 0.25f}, {0.16f, 0.25f}, {0.0f, 0.25f}});
  l.solid.push_back(shape(pot, {}, rgb(0xD9774B)));
  // Soil a hair above the rim, 0.256 against 0.25, and narrower than the pot, so the rim shows
  // around it.
  l.solid.push_back(rod({0.0f, 0.251f, 0.0f}, 0.14f, 0.01f, rgb(0x5D4037)));
  struct Bloom {
    glm::vec3 at;
    glm::vec4 c;
  };
  const Bloom blooms[] = {{{0.0f, 0.62f, 0.0f}, rgb(0xFF4F7B)},
                          {{0.1f, 0.5f, 0.04f}, rgb(0xFF9EC4)},
                          {{-0.09f, 0.54f, -0.03f}, rgb(0xFFE066)}};
  for (const Bloom& b : blooms) {
    // The stems share one foot in the middle of the soil and fan out to their blooms, so moving a
    // bloom takes its stem along.
    l.solid.push_back(limb({0.0f, 0.25f, 0.0f}, b.at, 0.008f, rgb(0x3FA34D)));
    for (int p = 0; p < 5; ++p) {
      // Five petals 72 degrees apart close the circle. Neighbours are about 0.041 apart and 0.03
      // in radius, so they overlap into one flower.
      const float a = static_cast<float>(p) * 72.0f * kDeg;
      l.solid.push_back(
          ball(b.at + glm::vec3(std::sin(a) * 0.035f, 0.0f, std::cos(a) * 0.035f), {0.03f, 0.015f, 0.03f}, b.c));
    }
    l.solid.push_back(ball(b.at + glm::vec3(0.0f, 0.01f, 0.0f), 0.02f, rgb(0xFFF3B0)));
  }
  l.solid.push_back(ball({0.05f, 0.36f, 0.02f}, {0.05f, 0.012f, 0.025f}, rgb(0x4CAF50), {0.0f, 30.0f, 25.0f}));
  l.solid.push_back(ball({-0.05f, 0.4f, 0.0f}, {0.05f, 0.012f, 0.025f}, rgb(0x4CAF50), {0.0f, -30.0f, -25.0f}));
  return l;
}

Look prop_beach_ball() {
  Look l;
  l.solid.push_back(ball({0.0f, 0.21f, 0.0f}, 0.2f, rgb(0xFFFFFF)));
  const glm::vec4 bands[] = {rgb(0xFF5A5F), rgb(0xFFD23F), rgb(0x3FA9F5)};
  // A ring crosses both sides of the ball, so three of them 60 degrees apart are enough to space
  // the bands evenly all the way round.
  for (int k = 0; k < 3; ++k) {
    l.solid.push_back({ring(0.19f, 0.04f),
                       {0.0f, 0.21f, 0.0f},
                       {0.0f, static_cast<float>(k) * 60.0f, 90.0f},
                       glm::vec3(1.0f),
                       bands[k]});
  }
  l.solid.push_back(ball({0.0f, 0.41f, 0.0f}, {0.04f, 0.012f, 0.04f}, rgb(0xFFFFFF)));
  return l;
}

Look prop_lantern() {
  Look l;
  constexpr glm::vec4 iron = rgb(0x2B2F3A);
  l.solid.push_back(rod({0.0f, 0.02f, 0.0f}, 0.11f, 0.04f, iron));
  l.solid.push_back(cone({0.0f, 0.36f, 0.0f}, 0.12f, 0.1f, iron));
  l.solid.push_back({ring(0.04f, 0.01f), {0.0f, 0.49f, 0.0f}, {0.0f, 0.0f, 90.0f}, glm::vec3(1.0f), iron});
  for (int k = 0; k < 4; ++k) {
    const float a = (45.0f + static_cast<float>(k) * 90.0f) * kDeg;
    // The posts run from 0.04 to 0.36, exactly from the top of the base to the underside of the
    // roof. Their inner edge is at 0.085, clear of the lit glass with its radius of 0.075.
    l.solid.push_back(rod({std::sin(a) * 0.095f, 0.2f, std::cos(a) * 0.095f}, 0.01f, 0.32f, iron));
  }
  l.glow.push_back({capsule(0.075f, 0.26f), {0.0f, 0.19f, 0.0f}, {}, glm::vec3(1.0f), rgb(0x7CF9FF)});
  l.glow_strength = 1.0f;
  return l;
}

Look prop_soccer_ball() {
  Look l;
  l.solid.push_back(ball({0.0f, 0.14f, 0.0f}, 0.14f, rgb(0xFAFAFA)));
  // The black patches sit on the twelve corners of an icosahedron.
  const float g = 1.618034f;
  const glm::vec3 corners[] = {{-1, g, 0},  {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
                               {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1}};
  for (glm::vec3 c : corners) {
    // The corners are about 1.9 from the middle and only their direction matters: (-1, g, 0)
    // becomes about (-0.53, 0.85, 0). The patch then sits 0.133 out, slightly sunk into the ball,
    // with `facing` turning it to lie along the surface.
    const glm::vec3 d = glm::normalize(c);
    l.solid.push_back(
        ball(glm::vec3(0.0f, 0.14f, 0.0f) + d * 0.133f, {0.045f, 0.045f, 0.012f}, rgb(0x1F1F24), facing(d)));
  }
  return l;
}

Look prop_trophy() {
  Look l;
  constexpr glm::vec4 gold = rgb(0xFFC629), wood = rgb(0x6D4C41);
  l.solid.push_back(block({0.0f, 0.05f, 0.0f}, {0.2f, 0.1f, 0.2f}, wood, 0.015f));
  // The last two points lead back inward and down to 0.36 on the axis, below the lip at 0.44,
  // which hollows the cup instead of capping it.
  const auto cup = lathe("trophy_cup", {{0.0f, 0.1f},
                                        {0.07f, 0.1f},
                                        {0.07f, 0.12f},
                                        {0.02f, 0.14f},
                                        {0.02f, 0.24f},
                                        {0.1f, 0.32f},
                                        {0.12f, 0.44f},
                                        {0.12f, 0.44f},
                                        {0.1f, 0.44f},
                                        {0.0f, 0.36f}});
  l.solid.push_back(shape(cup, {}, gold));
  for (int s : kSides) {
    // The opposite turns about z make the handles mirror images, one on each side of the cup.
    l.solid.push_back(shape(arc(0.05f, 0.012f, 200.0f), {static_cast<float>(s) * 0.12f, 0.38f, 0.0f}, gold,
                            {90.0f, 0.0f, static_cast<float>(s) * -90.0f}));
  }
  l.solid.push_back(
      shape(unit_star(), {0.0f, 0.35f, 0.115f}, rgb(0xFFF3B0), {90.0f, 0.0f, 0.0f}, {0.04f, 0.01f, 0.04f}));
  return l;
}

Look prop_traffic_cone() {
  Look l;
  l.solid.push_back(block({0.0f, 0.015f, 0.0f}, {0.3f, 0.03f, 0.3f}, rgb(0x263238), 0.01f));
  // Starts at 0.03, the top of the base plate, and is closed by a radius of 0 at both ends.
  const auto body = lathe("traffic_cone", {{0.0f, 0.03f}, {0.12f, 0.03f}, {0.03f, 0.5f}, {0.0f, 0.5f}});
  l.solid.push_back(shape(body, {}, rgb(0xFF6D1F)));
  l.solid.push_back(shape(lathe("traffic_band_low", {{0.1f, 0.12f}, {0.08f, 0.2f}}), {}, rgb(0xFAFAFA), {},
                          glm::vec3(1.04f, 1.0f, 1.04f)));
  l.solid.push_back(shape(lathe("traffic_band_high", {{0.066f, 0.28f}, {0.05f, 0.34f}}), {}, rgb(0xFAFAFA), {},
                          glm::vec3(1.06f, 1.0f, 1.06f)));
  return l;
}

Look prop_boom_box() {
  Look l;
  l.solid.push_back(block({0.0f, 0.12f, 0.0f}, {0.42f, 0.22f, 0.12f}, rgb(0x37474F), 0.03f));
  for (int s : kSides) {
    const float x = static_cast<float>(s) * 0.12f;
    l.solid.push_back(rod({x, 0.12f, 0.06f}, 0.075f, 0.02f, rgb(0x90A4AE), {90.0f, 0.0f, 0.0f}));
    // Centred 0.01 further forward than the grey disc behind it; at the same depth the two faces
    // would coincide.
    l.solid.push_back(rod({x, 0.12f, 0.07f}, 0.04f, 0.02f, rgb(0x212121), {90.0f, 0.0f, 0.0f}));
  }
  l.solid.push_back(block({0.0f, 0.17f, 0.062f}, {0.08f, 0.05f, 0.01f}, rgb(0x80DEEA)));
  // Halving the scale along the arc's own z, before it is stood up, lowers the handle: still 0.16
  // to either side, but only 0.08 high above the body's top at 0.23.
  l.solid.push_back(
      shape(arc(0.16f, 0.012f, 180.0f), {0.0f, 0.23f, 0.0f}, rgb(0xB0BEC5), {-90.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.5f}));
  return l;
}

Look prop_cactus() {
  Look l;
  const auto pot =
      lathe("cactus_pot",
            {{0.0f, 0.0f}, {0.09f, 0.0f}, {0.12f, 0.16f}, {0.13f, 0.16f}, {0.13f, 0.2f}, {0.13f, 0.2f}, {0.0f, 0.2f}});
  l.solid.push_back(shape(pot, {}, rgb(0x4FC3F7)));
  constexpr glm::vec4 green = rgb(0x43A047);
  l.solid.push_back({capsule(0.07f, 0.42f), {0.0f, 0.38f, 0.0f}, {}, glm::vec3(1.0f), green});
  // Each arm is two limbs that share the point of the elbow, (0.13, 0.38) here, so both must be
  // edited together to keep the bend closed.
  l.solid.push_back(limb({0.05f, 0.36f, 0.0f}, {0.13f, 0.38f, 0.0f}, 0.035f, green));
  l.solid.push_back(limb({0.13f, 0.38f, 0.0f}, {0.13f, 0.48f, 0.0f}, 0.035f, green));
  l.solid.push_back(limb({-0.05f, 0.42f, 0.0f}, {-0.12f, 0.44f, 0.0f}, 0.03f, green));
  l.solid.push_back(limb({-0.12f, 0.44f, 0.0f}, {-0.12f, 0.52f, 0.0f}, 0.03f, green));
  l.solid.push_back(ball({0.0f, 0.6f, 0.0f}, {0.045f, 0.025f, 0.045f}, rgb(0xFF4F9A)));
  return l;
}

}  // namespace game::level::cast
