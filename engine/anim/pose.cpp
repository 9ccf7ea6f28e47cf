/*
 * Turns bone names into small ids, finds the object an id stands for, and reads, blends and writes
 * local transforms. One mutex-guarded name table serves the whole program and only grows, so ids
 * and name references handed out stay good while it lives.
 */
#include "engine/anim/pose.h"

#include <deque>
#include <mutex>
#include <unordered_map>

#include "engine/scene/game_object.h"

namespace engine {

namespace {
struct Names {
  std::mutex m;
  std::deque<std::string> names{""};  // a deque: references handed out stay valid as it grows
  // The keys view strings held in the deque, so names must be declared, and therefore built,
  // before ids.
  std::unordered_map<std::string_view, BoneId> ids{{std::string_view(names.front()), kRootBone}};
};
Names& names() {
  static Names n;
  return n;
}
}  // namespace

BoneId bone_id(std::string_view name) {
  Names& n = names();
  std::lock_guard lock(n.m);
  if (auto it = n.ids.find(name); it != n.ids.end()) return it->second;
  n.names.emplace_back(name);
  // An id is an index into names: with only "" stored, the first new name gets 1.
  const auto id = static_cast<BoneId>(n.names.size() - 1);
  n.ids.emplace(std::string_view(n.names.back()), id);
  return id;
}

const std::string& bone_name(BoneId id) {
  Names& n = names();
  std::lock_guard lock(n.m);
  static const std::string none = "?";
  return id < n.names.size() ? n.names[id] : none;
}

GameObject* find_bone(GameObject& root, BoneId id) {
  if (id == kRootBone) return &root;
  const std::string& name = bone_name(id);
  // A child path wins over the search of all descendants, and a name with a slash never falls back
  // to that search.
  if (GameObject* o = root.find_child(name)) return o;
  if (name.find('/') == std::string::npos) return root.find_descendant(name);
  return nullptr;
}

LocalPose blend(const LocalPose& a, const LocalPose& b, float w) {
  // The ends return exact copies, free of mix and slerp rounding.
  if (w <= 0) return a;
  if (w >= 1) return b;
  LocalPose r;
  r.position = glm::mix(a.position, b.position, w);
  r.rotation = glm::slerp(a.rotation, b.rotation, w);
  r.scale = glm::mix(a.scale, b.scale, w);
  return r;
}

LocalPose read_local(const GameObject& o) {
  return {o.transform.local_position(), o.transform.local_rotation(), o.transform.local_scale()};
}

void write_local(GameObject& o, const LocalPose& p, bool position, bool rotation, bool scale) {
  Transform& t = o.transform;
  if (position && t.local_position() != p.position) t.set_local_position(p.position);
  if (rotation) {
    // set_local_rotation normalises, so compare with what it would store.
    const glm::quat q = glm::normalize(p.rotation);
    if (t.local_rotation() != q) t.set_local_rotation(q);
  }
  if (scale && t.local_scale() != p.scale) t.set_local_scale(p.scale);
}

}  // namespace engine
