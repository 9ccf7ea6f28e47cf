// The moment before a run: the story lines over the loading screen and the intro scenery at the
// start line.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/level/characters.h"
#include "game/level/model_kit.h"
#include "game/level/screens_parts.h"
#include "game/screens/NewHighscore.h"
#include "game/screens/ShipMuvinginItro.h"
#include "game/screens/mapitro.h"
#include "game/screens/openitrotxt.h"

namespace game::level {

using engine::ui::Place;

engine::GameObject* build_intro_text(engine::GameObject* parent) {
  engine::GameObject* intro = engine::ui::widget(parent, "Intro", Place::fill());
  engine::GameObject* load = engine::ui::widget(intro, "Lines", Place::fill());
  static const char* kLines[] = {"Night falls on the rail yard.", "Quillo sprays his biggest tag yet...",
                                 "...and the inspector sees it!", "His dog is already running.", "Run, Quillo, run!"};
  float y = -260;
  for (const char* line : kLines) {
    // Each line starts below the screen and rises to its place; a little lower each one, so
    // they stack as a short story.
    auto* t = engine::ui::label(load, "Line", Place::at({0.5f, 0.0f}, {0, y}, {980, 90}), line, 54.0f, kSoft);
    t->outline = 3.0f;
    y -= 110;
  }
  auto* it = intro->add<openitrotxt>();
  it->load = load;
  intro->add<engine::Animator>();
  auto clip = std::make_shared<engine::Clip>("intro");
  clip->event(0.3f, [](engine::GameObject& o) {
    if (auto* b = o.get<openitrotxt>()) b->startopen();
  });
  clip->event(9.0f, [](engine::GameObject& o) {
    if (auto* b = o.get<openitrotxt>()) b->off();
  });
  intro->add<engine::ClipPlayer>(clip, true);
  return intro;
}

namespace {

engine::GameObject* solid(const std::string& name, engine::GameObject* parent,
                          const std::vector<engine::mesh::Part>& parts, const std::string& key) {
  engine::GameObject* o = engine::GameObject::create(name, parent);
  o->add<engine::MeshRenderer>(kit::cached(key, [&] { return engine::mesh::merge(parts, key); }),
                               engine::Material::opaque());
  return o;
}

std::vector<engine::mesh::Part> wagon_parts(glm::vec4 body) {
  using kit::block;
  return {block({0, 1.6f, 0}, {2.6f, 2.8f, 12}, body, 0.25f),
          block({0, 3.05f, 0}, {2.3f, 0.2f, 11.6f}, kit::rgb(0x9aa3b5), 0.08f),
          block({1.31f, 2.2f, 0}, {0.04f, 0.8f, 10}, kit::rgb(0xcfe8ff)),
          block({-1.31f, 2.2f, 0}, {0.04f, 0.8f, 10}, kit::rgb(0xcfe8ff)),
          block({0, 0.25f, 3.5f}, {2.0f, 0.5f, 1.4f}, kit::rgb(0x2a2d36)),
          block({0, 0.25f, -3.5f}, {2.0f, 0.5f, 1.4f}, kit::rgb(0x2a2d36))};
}

// The crossing trains lead with a cab: a windscreen and a lamp on their front (+z) end.
std::vector<engine::mesh::Part> with_cab(std::vector<engine::mesh::Part> parts) {
  using kit::block;
  parts.push_back(block({0, 2.25f, 6.02f}, {2.1f, 0.9f, 0.08f}, kit::rgb(0x1c2433), 0.05f));
  parts.push_back(block({0, 0.95f, 6.03f}, {0.6f, 0.3f, 0.08f}, kit::rgb(0xfff2b0), 0.05f));
  return parts;
}

}  // namespace

void build_intro_scenery() {
  engine::GameObject* root = engine::GameObject::create("MapIntro");
  auto* m = root->add<mapitro>();
  m->mapitroativer = root;

  // The parked train beside the start line; at the start of a run it pulls away down the track.
  engine::GameObject* train = solid("IntroTrain", root, wagon_parts(kit::rgb(0xe8a33a)), "intro_wagon");
  train->transform.set_position({5.2f, 0, 6});
  auto pull = std::make_shared<engine::Clip>("pullaway");
  pull->position("", {{0.0f, {5.2f, 0, 6}}, {1.0f, {5.2f, 0, 14}}, {4.0f, {5.2f, 0, 80}}}, engine::Interp::smooth);
  pull->active("", {{0.0f, true}, {4.0f, false}});
  train->add<engine::ClipPlayer>(pull, false);
  m->muvingship = train;

  // The inspector waits by the train until the run starts.
  engine::GameObject* waiting = build_character("nvchinh", root);
  if (waiting) {
    waiting->set_name("IntroInspector");
    waiting->transform.set_position({3.4f, 0, 1.5f});
    waiting->transform.set_euler_angles({0, -120, 0});
  }
  m->CSSidie = waiting;

  // Two trains cross the far end of the yard, one each way. Both face +x; the right one travels
  // backwards along that axis, so its model is turned round to lead with its cab.
  for (const char* name : {"Shipmuvingleft", "Shipmuvingright"}) {
    const bool left = std::string(name) == "Shipmuvingleft";
    engine::GameObject* t = engine::GameObject::create(name, root);
    engine::GameObject* model = solid("Model", t, with_cab(wagon_parts(left ? kit::rgb(0x4d8de0) : kit::rgb(0xd0504a))),
                                      left ? "intro_wagon_blue" : "intro_wagon_red");
    if (!left) model->transform.set_local_euler_angles({0, 180, 0});
    t->transform.set_position({left ? -40.0f : -10.0f, 0, left ? 60.0f : 75.0f});
    t->transform.set_euler_angles({0, 90, 0});
    t->add<ShipMuvinginItro>();
  }

  // The new-best sign: it slides in toward its mark when a best is beaten. It stands on its own,
  // not with the intro scenery: it stays until the runner has passed it.
  engine::GameObject* sign = solid("NewHighscoreSign", nullptr,
                                   {kit::block({0, 2.4f, 0}, {3.2f, 1.2f, 0.2f}, kit::rgb(0xffd84d), 0.1f),
                                    kit::rod({-1.2f, 0, 0}, 0.08f, 2.0f, kit::rgb(0x7a7f8c)),
                                    kit::rod({1.2f, 0, 0}, 0.08f, 2.0f, kit::rgb(0x7a7f8c))},
                                   "newbest_sign");
  sign->transform.set_position({-5.5f, 0, 12});
  engine::GameObject* mark = engine::GameObject::create("NewHighscoreMark");
  mark->transform.set_position({-5.5f, 0, 9});
  sign->add<NewHighscore>()->getnewPosition = mark;
}

}  // namespace game::level
