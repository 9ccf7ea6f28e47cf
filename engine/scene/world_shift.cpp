#include "engine/scene/world_shift.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {
// Never destroyed: a listener may outlive the statics of this file at exit.
std::vector<WorldShiftListener*>& listeners() {
  static auto* list = new std::vector<WorldShiftListener*>;
  return *list;
}
// The copy a shift walks, with its room from the start of the process: the first shift comes in
// the middle of a run, where nothing allocates.
std::vector<WorldShiftListener*>* const walk = [] {
  auto* v = new std::vector<WorldShiftListener*>;
  v->reserve(1024);
  return v;
}();
uint64_t shift_count = 0;
glm::dvec3 shift_total{0.0};
}  // namespace

WorldShiftListener::WorldShiftListener() { listeners().push_back(this); }
WorldShiftListener::WorldShiftListener(const WorldShiftListener&) { listeners().push_back(this); }
WorldShiftListener::~WorldShiftListener() {
  auto& l = listeners();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void shift_world(const glm::vec3& offset, const std::function<bool(const GameObject&)>& stays) {
  if (Engine* eng = Engine::current()) {
    for (const auto& o : eng->objects()) {
      if (o->parent() || (stays && stays(*o))) continue;
      o->transform.set_local_position(o->transform.local_position() + offset);
    }
  }
  ++shift_count;
  shift_total += glm::dvec3(offset);
  // A listener may make or end others while it moves its own (a routine resuming, say): walk a
  // copy, and skip those gone meanwhile.
  std::vector<WorldShiftListener*>& now = *walk;
  now = listeners();
  for (WorldShiftListener* l : now) {
    const auto& live = listeners();
    if (std::find(live.begin(), live.end(), l) != live.end()) l->on_world_shift(offset);
  }
}

uint64_t world_shift_count() { return shift_count; }
glm::dvec3 world_shift_total() { return shift_total; }

}  // namespace engine
