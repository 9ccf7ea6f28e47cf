/*
 * Sorts what touches the runner's sensor volume by tag, in two physics callbacks. Entering objects
 * have parts of themselves switched on, and a coin also pulls one of three markers to its
 * position. Leaving objects are destroyed or, for obstacle parts, cause their whole root object to
 * be deactivated. The callbacks keep no state between calls: each decision comes from the other
 * object's tag and position and, on exit, from the player's z.
 */
#include "game/chase/goodCPU.h"

#include <array>
#include <string_view>

#include "engine/physics/collider.h"
#include "game/runner/Playermuving.h"
#include "game/track/Chekdestroi.h"
#include "game/track/Intheitem.h"

namespace game {

namespace {

using engine::GameObject;

// Items whose behaviour this sensor wakes and which it removes once passed.
constexpr std::array<std::string_view, 7> kItems = {tags::bay, tags::baycao,  tags::iteamgiay, tags::hopqua,
                                                    tags::key, tags::namcham, tags::van};
// What an obstacle is made of, as far as the sensor cares.
constexpr std::array<std::string_view, 6> kObstacleParts = {tags::die,       tags::ship, tags::shipnotdie,
                                                            tags::thanhchan, tags::cau,  tags::taucat};

template <size_t N>
bool one_of(const std::array<std::string_view, N>& list, std::string_view tag) {
  for (std::string_view t : list) {
    if (t == tag) return true;
  }
  return false;
}

// An unassigned marker is skipped. Nothing here hides a marker again, so it stays where the last
// coin of its band put it.
void mark(const engine::Ref<GameObject>& marker, const glm::vec3& at) {
  if (!marker) return;
  marker->set_active(true);
  marker->transform.set_position(at);
}

}  // namespace

void goodCPU::awake() { intance = this; }

engine::BoxCollider* goodCPU::volume() const { return game_object()->get<engine::BoxCollider>(); }

void goodCPU::GetStartrotay(bool on) {
  if (engine::BoxCollider* v = volume()) v->set_enabled(on);
}

bool goodCPU::volume_on() const {
  engine::BoxCollider* v = volume();
  return v && v->enabled();
}

// A match on either name or tag is enough to keep the section.
bool goodCPU::keeps_section(const GameObject& section) {
  // The level marks these sections by tag; older levels by name.
  for (std::string_view kept : {tags::map4, tags::mainmap, tags::maphd}) {
    if (section.name() == kept || section.tag() == kept) return true;
  }
  return false;
}

void goodCPU::on_trigger_enter(engine::Collider& other) {
  GameObject& o = *other.game_object();
  const std::string& tag = o.tag();
  if (tag == tags::hidecoin) {
    if (GameObject* first = o.child(0)) first->set_active(true);
  } else if (tag == tags::coin) {
    if (auto* behaviour = o.get<Chekdestroi>()) behaviour->set_enabled(true);
    if (GameObject* first = o.child(0)) first->set_active(true);
    const glm::vec3 at = o.transform.position();
    // Exactly +-0.1 is in no lane's band: no marker moves.
    if (at.x < -0.1f) {
      mark(bumleft, at);
    } else if (at.x > 0.1f) {
      mark(bumright, at);
    } else if (at.x > -0.1f && at.x < 0.1f) {
      mark(bum, at);
    }
  } else if (one_of(kItems, tag)) {
    if (auto* item = o.get<Intheitem>()) item->set_enabled(true);
  }
}

void goodCPU::on_trigger_exit(engine::Collider& other) {
  GameObject& o = *other.game_object();
  const std::string& tag = o.tag();
  // Coins and items end here, so they never reach the section logic below, however far the run has
  // gone.
  if (tag == tags::coin || one_of(kItems, tag)) {
    engine::destroy(&o);
    return;
  }
  if (!one_of(kObstacleParts, tag)) return;
  Playermuving* p = Playermuving::player.get();
  // The comparison is strict: with the player at z 30 the section stays on, at 30.5 it goes off.
  // With no live player nothing is switched off.
  if (!p || !(p->transform().position().z > kSwitchOffFrom)) return;
  // The obstacle part may sit deep in the hierarchy, so the root is taken: one part leaving the
  // volume turns off everything placed with it.
  GameObject* section = o.root();
  if (!keeps_section(*section)) section->set_active(false);
}

}  // namespace game
