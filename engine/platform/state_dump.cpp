/*
 * Reads the engine's state in two forms: JSON for a chosen list of objects, and a 64-bit hash over
 * all live objects. Both include the clock and the store, and both take the store through the same
 * JSON conversion. The hash feeds values to one running hasher in a fixed sequence, so that
 * sequence is part of the result. Nothing here changes the engine.
 */
#include "engine/platform/state_dump.h"

#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/store.h"

namespace engine {

namespace {

// FNV-1a: simple, and any changed byte changes the result.
struct Hasher {
  // Running value, carried from one call to the next, so the order of the calls matters as much as
  // the data.
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  template <typename T>
  void pod(const T& v) {
    // Hashes the raw memory of the value, so it suits only types without padding or pointers and
    // with the same size on every platform. Values that compare equal but differ in bits, such as
    // 0.0 and -0.0, hash differently.
    bytes(&v, sizeof v);
  }
  // The length goes in first; without it "ab" then "c" would hash the same as "a" then "bc".
  void text(const std::string& s) {
    // As 64 bits everywhere: size_t is 32 bits in a page (wasm32), and the same game must give
    // the same hash there as on the desktop.
    pod(static_cast<uint64_t>(s.size()));
    bytes(s.data(), s.size());
  }
};

// nlohmann's default object sorts its keys, so the text made from it does not depend on the order
// keys() returns. The hash relies on that.
nlohmann::json store_json(Store& s) {
  nlohmann::json out = nlohmann::json::object();
  for (const std::string& k : s.keys()) {
    if (s.is_int(k)) {
      out[k] = s.get_int(k);
    } else {
      out[k] = s.get_string(k);
    }
  }
  return out;
}

}  // namespace

// `name` is the name that was asked for, which may be a field's and so differ from the object's
// own.
nlohmann::json describe_object(GameObject& o, const std::string& name) {
  const glm::vec3 p = o.transform.position();
  const glm::vec3 e = o.transform.euler_angles();
  nlohmann::json j = {{"name", name},
                      {"active", o.active_self()},
                      {"active_in_hierarchy", o.active_in_hierarchy()},
                      {"x", p.x},
                      {"y", p.y},
                      {"z", p.z},
                      {"euler", {e.x, e.y, e.z}}};
  nlohmann::json children = nlohmann::json::array();
  for (const GameObject* c : o.children()) children.push_back({{"name", c->name()}, {"active", c->active_self()}});
  j["children"] = std::move(children);
  if (const Animator* a = o.get<Animator>()) {
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [flag, on] : a->flags()) params[flag] = on;
    nlohmann::json states = nlohmann::json::array();
    // One entry per layer, so the index in the list is the layer number.
    for (int l = 0; l < a->layer_count(); ++l) states.push_back(a->current_state(l));
    j["animator"] = {{"enabled", a->enabled()}, {"parameters", std::move(params)}, {"states", std::move(states)}};
  }
  return j;
}

GameObject* object_by_name(Engine& eng, const std::string& name,
                           const std::function<GameObject*(const std::string&)>& field_object) {
  // An empty std::function throws when called, so the hook is tested before use.
  if (field_object) {
    if (GameObject* o = field_object(name)) return o;
  }
  for (const auto& o : eng.objects()) {
    // Null entries and objects being destroyed are passed over; the hook's answer is returned
    // without that test.
    if (o && !o->destroying() && o->name() == name) return o.get();
  }
  return nullptr;
}

// Sets its own keys in `out` and leaves others already there in place.
void dump_engine_state(Engine& eng, nlohmann::json& out, const std::vector<std::string>& objects,
                       const std::function<GameObject*(const std::string&)>& field_object) {
  out["frame"] = eng.time().frame;
  out["time"] = eng.time().time;
  out["time_scale"] = eng.time().scale;
  out["store"] = store_json(store());
  nlohmann::json list = nlohmann::json::array();
  for (const std::string& name : objects) {
    GameObject* o = object_by_name(eng, name, field_object);
    // An unknown name is logged and skipped, so the list can be shorter than the request; match
    // entries by name, not by position.
    if (!o) {
      log::warn("dump: no object or field named '{}'", name);
      continue;
    }
    list.push_back(describe_object(*o, name));
  }
  out["objects"] = std::move(list);
}

// Reordering, adding or removing a value changes every hash, and those stored in earlier
// recordings then no longer match.
uint64_t state_hash(Engine& eng, const nlohmann::json& game_state) {
  Hasher h;
  h.pod(eng.time().frame);
  h.pod(eng.time().time);
  h.pod(eng.time().scale);
  h.pod(eng.random().state_hash());
  for (const auto& o : eng.objects()) {
    if (!o || o->destroying()) continue;
    h.text(o->name());
    h.text(o->tag());
    h.pod(o->active_self());
    const glm::vec3 p = o->transform.position();
    const glm::quat q = o->transform.rotation();
    h.pod(p);
    h.pod(q);
    // Bodies add their velocity; objects without one add nothing in its place.
    if (const Rigidbody* rb = o->get<Rigidbody>()) h.pod(rb->velocity());
  }
  // Compact output, with invalid UTF-8 replaced instead of throwing, so odd text in a saved value
  // cannot stop the hash.
  h.text(store_json(store()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  h.text(game_state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  return h.h;
}

std::string hash_text(uint64_t h) {
  // Sixteen hex digits and the terminator. Zero padding keeps the width fixed: 255 gives
  // 00000000000000ff.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

}  // namespace engine
