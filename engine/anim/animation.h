#pragma once
// The animation pass (step 4 of the frame): every active animator and clip player advances, in
// the order they were created, so a scene always animates the same way.
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/component.h"

namespace engine {

class Animation;

// Base of the components the animation pass drives.
class Animated : public Component {
 public:
  Animated();
  ~Animated() override;
  Animated(const Animated&) = delete;
  Animated& operator=(const Animated&) = delete;

  // One step of the pass; the component picks the clock it follows.
  virtual void advance(float scaled_dt, float real_dt) = 0;
  void on_activated() override;
  uint64_t sequence() const { return sequence_; }

 private:
  friend class Animation;
  void join();
  Animation* system_ = nullptr;
  uint64_t sequence_;
};

class Animation : public Subsystem {
 public:
  Animation() = default;
  ~Animation() override;
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  static Animation* current();

  void animation_pass(float scaled_dt, float real_dt) override;
  size_t count() const;

  void add(Animated* a);
  void remove(Animated* a);

 private:
  std::vector<Animated*> list_;
  bool sorted_ = true;
  bool in_pass_ = false;
  bool holes_ = false;
};

}  // namespace engine
