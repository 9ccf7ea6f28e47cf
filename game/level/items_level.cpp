// The power-ups of the game level and the sensor volumes that wake and clear the track around
// the runner.
//
// An item is a trigger sphere carrying its tag and the item behaviour (asleep), with one child,
// "conitem": a glowing token that shows the power-up's own icon on both faces inside a ring,
// hidden until the items' sensor shows it. The token is baked from the icon's pixels, so the
// thing on the track is the same picture as the timer bar and the shop. All tokens of a kind
// share one mesh and are drawn as one instanced call, whatever their number.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/icons.h"
#include "game/chase/GoddCPUshow.h"
#include "game/chase/goodCPU.h"
#include "game/level/icons.h"
#include "game/level/items_level.h"
#include "game/level/mainlv.h"
#include "game/level/model_kit.h"
#include "game/runner/Playermuving.h"
#include "game/track/Intheitem.h"
#include "game/track/Makesupway.h"
#include "game/track/Manageritem.h"

namespace game::level {

namespace {

using engine::GameObject;
using engine::MeshHandle;
using glm::vec3;
using glm::vec4;

// The token's picture, edge to edge, and the ring around it.
constexpr float kTokenSize = 1.3f;
constexpr float kRingRadius = 0.78f;
constexpr float kRingTube = 0.055f;
// Icon cells across the picture up close, and far away where a few pixels suffice.
constexpr int kNearCells = 40;
constexpr int kFarCells = 14;
constexpr float kFarFrom = 45.0f;
constexpr float kPickupRadius = 0.7f;

struct ItemKind {
  const char* drawname;  // the track generator's name for it
  const char* tag;       // what the runner reads on touching it
  const char* icon;      // its picture, the one of its timer bar where it has one
  unsigned ring;         // the ring's colour
};
constexpr std::array<ItemKind, 9> kKinds = {{
    {"x2coin", "x2coin", "double_coins", 0xF7C948},
    {"giay", "iteamgiay", "sneakers", 0x4BD8FF},
    {"hutcoin", "namcham", "magnet", 0xFF5A5A},
    {"baycoin", "bay", "jetpack", 0xFF9A3C},
    {"baylongcoin", "baycao", "long_flight", 0x8CF06A},
    {"key", "key", "key", 0x6FA8FF},
    {"box", "hopqua", "mystery_box", 0xC77DFF},
    {"van", "van", "hoverboard", 0x5CF2C0},
    {"gun", "gun", "gun", 0xB0B8C4},
}};

// An icon's pixels averaged over `cells` x `cells` squares, as straight-alpha colours, rows from
// the top. Empty when the icon has no picture.
std::vector<vec4> icon_cells(const char* icon, int cells) {
  std::vector<vec4> out;
  const engine::TextureHandle tex = engine::icon_texture(icon);
  if (!tex) return out;
  const engine::Texture* base = tex->base();
  if (base->channels() != 4 || base->pixels().empty()) return out;
  const vec4 uv = tex->uv_rect();
  const int x0 = static_cast<int>(std::lround(uv.x * static_cast<float>(base->width())));
  const int y0 = static_cast<int>(std::lround(uv.y * static_cast<float>(base->height())));
  const int w = tex->width(), h = tex->height();
  const auto& px = base->pixels();
  out.assign(static_cast<size_t>(cells * cells), vec4(0.0f));
  for (int cy = 0; cy < cells; ++cy) {
    for (int cx = 0; cx < cells; ++cx) {
      const int ax = cx * w / cells, bx = std::max(ax + 1, (cx + 1) * w / cells);
      const int ay = cy * h / cells, by = std::max(ay + 1, (cy + 1) * h / cells);
      vec3 rgb(0.0f);
      float alpha = 0;
      int n = 0;
      for (int y = ay; y < by; ++y) {
        for (int x = ax; x < bx; ++x) {
          const size_t i =
              (static_cast<size_t>(y0 + y) * static_cast<size_t>(base->width()) + static_cast<size_t>(x0 + x)) * 4;
          const float a = static_cast<float>(px[i + 3]) / 255.0f;
          rgb += vec3(px[i], px[i + 1], px[i + 2]) / 255.0f * a;
          alpha += a;
          ++n;
        }
      }
      vec4& c = out[static_cast<size_t>(cy * cells + cx)];
      c.w = alpha / static_cast<float>(n);
      if (alpha > 0) c = vec4(rgb / alpha, c.w);
    }
  }
  return out;
}

// Every triangle counter-clockwise seen from the side its normal faces, as the engine winds its
// own shapes, so the faces survive back-face culling.
struct Faces {
  std::vector<engine::Vertex> v;
  std::vector<uint32_t> i;
  void quad(vec3 a, vec3 b, vec3 c, vec3 d, vec3 n, vec4 col) {
    const uint32_t k = static_cast<uint32_t>(v.size());
    for (const vec3& p : {a, b, c, d}) v.push_back({p, n, col});
    const bool ccw = glm::dot(glm::cross(b - a, c - a), n) > 0;
    if (ccw) {
      i.insert(i.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
    } else {
      i.insert(i.end(), {k, k + 2, k + 1, k, k + 3, k + 2});
    }
  }
};

// The picture in the token's plane: across +x, up +z, facing +y at the front and -y at the
// back, where it is mirrored so that it reads the right way round from behind as well. Runs of
// cells of nearly one colour along a row become one quad.
MeshHandle icon_plate(const char* icon, int cells, const std::string& name) {
  const std::vector<vec4> c = icon_cells(icon, cells);
  Faces f;
  if (!c.empty()) {
    const float cell = kTokenSize / static_cast<float>(cells);
    const float half = kTokenSize * 0.5f;
    const float lift = 0.004f;  // the two faces a hair apart, so neither shows through the other
    auto close = [](vec4 a, vec4 b) {
      const vec3 d = glm::abs(vec3(a) - vec3(b));
      return std::max({d.x, d.y, d.z}) < 0.05f;
    };
    for (int row = 0; row < cells; ++row) {
      const float top = half - static_cast<float>(row) * cell, bottom = top - cell;
      int x = 0;
      while (x < cells) {
        const vec4 first = c[static_cast<size_t>(row * cells + x)];
        if (first.w < 0.5f) {
          ++x;
          continue;
        }
        int end = x + 1;
        vec3 sum = vec3(first);
        while (end < cells) {
          const vec4 next = c[static_cast<size_t>(row * cells + end)];
          if (next.w < 0.5f || !close(first, next)) break;
          sum += vec3(next);
          ++end;
        }
        const vec4 col(sum / static_cast<float>(end - x), 1.0f);
        const float l = -half + static_cast<float>(x) * cell, r = -half + static_cast<float>(end) * cell;
        f.quad({l, lift, bottom}, {r, lift, bottom}, {r, lift, top}, {l, lift, top}, {0, 1, 0}, col);
        f.quad({-l, -lift, bottom}, {-l, -lift, top}, {-r, -lift, top}, {-r, -lift, bottom}, {0, -1, 0}, col);
        x = end;
      }
    }
  }
  if (f.v.empty()) engine::log::warn("item token: icon \"{}\" has no picture; the token shows only its ring", icon);
  return std::make_shared<engine::Mesh>(std::move(f.v), std::move(f.i), name);
}

MeshHandle token_mesh(const ItemKind& k) {
  const std::string key = std::string("items/token/") + k.drawname;
  return kit::cached(key, [&] {
    auto token = [&](int cells, int ring_segments, const std::string& name) {
      const MeshHandle ring = engine::mesh::torus(kRingRadius, kRingTube, vec4(1.0f), ring_segments, 6);
      return engine::mesh::merge({{icon_plate(k.icon, cells, name + "/picture")},
                                  {ring, vec3(0.0f), vec3(0.0f), vec3(1.0f), kit::rgb(k.ring)}},
                                 name);
    };
    return engine::mesh::with_lod(token(kNearCells, 24, key), token(kFarCells, 12, key + "/far"), kFarFrom);
  });
}

GameObject* build_item(const ItemKind& k) {
  GameObject* item = GameObject::create(std::string("item_") + k.drawname);
  item->set_tag(k.tag);
  item->add<engine::SphereCollider>(kPickupRadius)->set_trigger(true);
  // Asleep until the runner's sensor comes near.
  item->add<Intheitem>()->set_enabled(false);
  GameObject* con = GameObject::create("conitem", item);
  // Its own z axis points up, so the turn about it spins the token like a coin on a table.
  con->transform.set_local_euler_angles({-90, 0, 0});
  con->add<engine::MeshRenderer>(token_mesh(k), engine::Material::emissive(vec4(1.0f), 0.5f));
  con->set_active(false);
  return item;
}

// Keeps the sensor volumes on the runner's z; they span every lane and every height a flight
// reaches, whatever the runner does.
class SensorRig : public engine::Behaviour {
 public:
  engine::Ref<GameObject> runner;
  void late_update() override {
    if (runner) transform().set_position({0, 0, runner->transform.position().z});
  }
};

}  // namespace

std::string item_template_name(std::string_view drawname) { return "items/" + std::string(drawname); }

const char* item_tag(std::string_view drawname) {
  for (const ItemKind& k : kKinds) {
    if (drawname == k.drawname) return k.tag;
  }
  return nullptr;
}

std::vector<std::string> item_draw_names() {
  std::vector<std::string> out;
  for (const ItemKind& k : kKinds) out.emplace_back(k.drawname);
  return out;
}

void register_item_templates(engine::Engine& eng) {
  // The tokens are baked from the icons: without them they would be bare rings.
  register_icons();
  // Laid at most placements and taken or swept soon after: pooled like the coins, so steady play
  // builds no meshes or bodies for them. The pool restores poses and flags; start finds the model again.
  for (const ItemKind& k : kKinds) {
    eng.register_pooled_template(
        item_template_name(k.drawname), [&k] { return build_item(k); },
        [](GameObject* o) {
          if (auto* b = o->get<Intheitem>()) b->con = nullptr;
        });
    // Built at the level's load with the kind's token mesh: ten-minute runs had at most six of
    // one kind out at once.
    eng.reserve_copies(item_template_name(k.drawname), 8);
  }
}

GameObject* build_sensors(GameObject* runner) {
  GameObject* rig = GameObject::create("sensors");
  rig->transform.set_position({0, 0, runner ? runner->transform.position().z : 0.0f});
  auto* body = rig->add<engine::Rigidbody>();
  body->set_kinematic(true);
  body->set_use_gravity(false);
  rig->add<SensorRig>()->runner = runner;
  const vec3 size{kSensorHalfWidth * 2.0f, kSensorTop - kSensorBottom, kSensorAhead + kSensorBehind};
  const vec3 centre{0, (kSensorTop + kSensorBottom) * 0.5f, (kSensorAhead - kSensorBehind) * 0.5f};

  GameObject* main = GameObject::create("goodCPU", rig);
  main->add<engine::BoxCollider>(size, centre)->set_trigger(true);
  auto* sensor = main->add<goodCPU>();
  // The lane markers: where the latest coin of each lane woke up.
  for (auto [name, marker] : {std::pair{"bumleft", &sensor->bumleft}, std::pair{"bum", &sensor->bum},
                              std::pair{"bumright", &sensor->bumright}}) {
    GameObject* m = GameObject::create(name);
    m->set_active(false);
    *marker = m;
  }

  GameObject* show = GameObject::create("GoddCPUshow", rig);
  show->add<engine::BoxCollider>(size, centre)->set_trigger(true);
  show->add<GoddCPUshow>();
  return rig;
}

void build_item_objects() {
  engine::Engine& eng = *engine::Engine::current();
  register_item_templates(eng);
  engine::GameObject::create("Manageritem")->add<Manageritem>();
  if (GameObject* g = engine::find_object("Makesupway")) {
    if (auto* m = g->get<Makesupway>()) {
      m->makeitemx2coin = eng.find_template(item_template_name("x2coin"));
      m->makeitemnhay = eng.find_template(item_template_name("giay"));
      m->makeitemhutcoin = eng.find_template(item_template_name("hutcoin"));
      m->makeitembay = eng.find_template(item_template_name("baycoin"));
      m->makeitembaylong = eng.find_template(item_template_name("baylongcoin"));
      m->makeitemkey = eng.find_template(item_template_name("key"));
      m->makeitembox = eng.find_template(item_template_name("box"));
      m->makeitemvan = eng.find_template(item_template_name("van"));
      m->makeitemgun = eng.find_template(item_template_name("gun"));
    }
  }
  build_sensors(engine::find_object("player"));
}

}  // namespace game::level
