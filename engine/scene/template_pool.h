#pragma once
// A template whose copies are recycled. Things made and destroyed all the time (coins, pickup
// sparkles) would otherwise cost a heap allocation for every object, component and name; a
// pool keeps destroyed copies and hands them out again from instantiate().
//
// A recycled copy is indistinguishable from a fresh one to game code:
// - every Ref taken to the old copy (its objects and components) reads empty from the moment
//   it was destroyed, exactly as after a real destroy, because the copy comes back under new
//   generations;
// - names, tags, layers, active flags and local poses of its whole tree, the components it was
//   built with and the enabled flags of its behaviours are put back as the builder left them;
//   components added later are removed; awake, on_enable and start run again;
// - what else game code may change inside a component (a behaviour's fields, a collider's
//   centre) the template's reset function puts back before the copy is handed out.
// A copy whose tree lost or gained objects is not recycled: it is freed as usual.
//
// A pool may keep a reserve: copies built ahead, at the end of a scene's load, so that play
// reaches its busiest stretch without building (and allocating) a single one.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Engine;
class GameObject;

class TemplatePool {
 public:
  using Build = std::function<GameObject*()>;
  using Reset = std::function<void(GameObject*)>;

  TemplatePool(std::string name, Build build, Reset reset);
  ~TemplatePool();
  TemplatePool(const TemplatePool&) = delete;
  TemplatePool& operator=(const TemplatePool&) = delete;

  const std::string& name() const { return name_; }
  // A recycled copy when one is idle, otherwise a new one from the builder. Called by the
  // template's build function, that is by instantiate().
  GameObject* acquire();

  size_t idle() const { return idle_count_; }
  // How many copies are built ahead and kept idle (see Engine::reserve_copies).
  size_t reserve() const { return reserve_; }
  size_t built() const { return built_; }        // copies the builder made
  size_t recycled() const { return recycled_; }  // copies handed out again
  size_t freed() const { return freed_; }        // copies that could not be recycled

 private:
  friend class Engine;

  // How a fresh copy looks, object by object in depth-first order.
  struct Node {
    std::string name, tag;
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f}, scale{1.0f};
    glm::quat rotation{1, 0, 0, 0};
    size_t children = 0;
    size_t components = 0;
    std::vector<bool> enabled;  // per component: a behaviour's enabled flag (true otherwise)
  };
  struct Idle {
    GameObject* root = nullptr;
    std::vector<std::unique_ptr<GameObject>> owned;
  };

  void replace(Build build, Reset reset);
  // A new copy from the builder, whatever is idle.
  GameObject* build_copy();
  void take_shape(GameObject* root);
  // Destroyed copy `root`: true when its tree still has the shape of a fresh copy, in which case
  // its objects are marked to be taken by retire().
  bool claim(GameObject* root);
  // Takes one object of a claimed copy from the engine's list of the dead.
  void retire(std::unique_ptr<GameObject> o);
  // Every claimed copy has all its objects here: put them back to their fresh state.
  void finish_claims();
  void settle(Idle& e);

  std::string name_;
  Build build_;
  Reset reset_;
  std::vector<Node> shape_;
  std::vector<Idle> idle_;
  size_t idle_count_ = 0;
  size_t claimed_ = 0;  // entries after the idle ones, being filled by retire()
  size_t reserve_ = 0;
  std::vector<GameObject*> walk_;
  size_t built_ = 0, recycled_ = 0, freed_ = 0;
};

}  // namespace engine
