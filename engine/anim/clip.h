#pragma once
// Keyframed clips: position, rotation, scale and active tracks on objects of a tree, float and
// vec4 tracks through a setter (UI colour and alpha, without this module knowing the UI), and
// events at times. A clip is shared data; a ClipPlayer plays it on one object.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation.h"
#include "engine/anim/pose.h"
#include "engine/scene/ref.h"

namespace engine {

class GameObject;

// step holds each key; linear goes straight; smooth eases out of and into every key; spline
// passes through the keys without stopping (Catmull-Rom), for camera paths.
enum class Interp : uint8_t { step, linear, smooth, spline };
enum class Channel : uint8_t { position, euler, rotation, scale, active, value, color };

struct Keyframe {
  float time = 0;
  glm::vec4 value{0.0f};  // xyz for vectors and euler angles, xyzw for quaternions, x for floats
};

class Clip {
 public:
  using ValueSetter = std::function<void(GameObject&, float)>;
  using ColorSetter = std::function<void(GameObject&, const glm::vec4&)>;
  using EventCall = std::function<void(GameObject&)>;

  struct Track {
    std::string path;  // "" is the playing object; see bone_id for how a path is found
    BoneId target = kRootBone;
    Channel channel = Channel::position;
    Interp interp = Interp::linear;
    std::vector<Keyframe> keys;  // sorted by time
    ValueSetter set_value;
    ColorSetter set_color;
  };
  struct Event {
    float time = 0;
    std::string name;
    EventCall call;
  };

  explicit Clip(std::string name = "clip", bool loop = false) : name_(std::move(name)), loop_(loop) {}

  const std::string& name() const { return name_; }
  bool loop() const { return loop_; }
  Clip& set_loop(bool on) {
    loop_ = on;
    return *this;
  }
  // Defaults to the last key or event.
  float length() const;
  Clip& set_length(float seconds) {
    length_ = seconds;
    return *this;
  }

  Clip& position(std::string path, const std::vector<std::pair<float, glm::vec3>>& keys, Interp i = Interp::linear);
  // Euler keys turn the long way when told to (0 → 720 is two turns); quaternion keys take the
  // short way.
  Clip& euler(std::string path, const std::vector<std::pair<float, glm::vec3>>& keys, Interp i = Interp::linear);
  Clip& rotation(std::string path, const std::vector<std::pair<float, glm::quat>>& keys, Interp i = Interp::linear);
  Clip& scale(std::string path, const std::vector<std::pair<float, glm::vec3>>& keys, Interp i = Interp::linear);
  Clip& active(std::string path, const std::vector<std::pair<float, bool>>& keys);
  Clip& value(std::string path, const std::vector<std::pair<float, float>>& keys, ValueSetter set,
              Interp i = Interp::linear);
  Clip& color(std::string path, const std::vector<std::pair<float, glm::vec4>>& keys, ColorSetter set,
              Interp i = Interp::linear);
  Clip& event(float time, EventCall call, std::string name = {});

  const std::vector<Track>& tracks() const { return tracks_; }
  const std::vector<Event>& events() const { return events_; }

  // The track's value at time t (clamped to its first and last key).
  static glm::vec4 sample(const Track& tr, float t);
  // Writes every track at time t onto the tree under `root` (events are not fired). `targets`,
  // when given, caches the objects the tracks found (filled on first use).
  void apply(GameObject& root, float t, std::vector<Ref<GameObject>>* targets = nullptr) const;

 private:
  Track& add_track(std::string path, Channel c, Interp i);

  std::string name_;
  bool loop_;
  float length_ = -1;
  std::vector<Track> tracks_;
  std::vector<Event> events_;
};

// Calls fn(event) for each event a clip passes on its way from prev to now (seconds of play,
// not wrapped). Each time is crossed once per pass through it; `fresh` includes time 0 itself.
// fn returns false to stop early (the event changed what is playing).
template <typename Fn>
void for_each_crossed(float prev, float now, float length, bool loop, bool fresh, const std::vector<float>& times,
                      Fn&& fn);

// Plays clips on its object. Nothing plays until play() is called (or autoplay is set, which
// starts the clip whenever the object becomes active).
class ClipPlayer : public Animated {
 public:
  ClipPlayer() = default;
  explicit ClipPlayer(std::shared_ptr<const Clip> clip, bool autoplay = false);

  void add_clip(std::shared_ptr<const Clip> clip);
  const Clip* find_clip(std::string_view name) const;
  // From the start. False (and a log line) when no clip has that name.
  bool play(std::string_view name);
  void play(std::shared_ptr<const Clip> clip);
  // Stays where it is; no more events.
  void stop();
  bool is_playing() const { return playing_; }
  const Clip* clip() const { return current_.get(); }
  // Seconds since play (not wrapped for a looping clip).
  float time() const { return time_; }
  // Jumps without firing the events skipped over, and shows the pose there.
  void set_time(float seconds);

  void set_speed(float s) { speed_ = s; }
  float speed() const { return speed_; }
  void set_time_mode(AnimTime m) { mode_ = m; }
  AnimTime time_mode() const { return mode_; }
  void set_autoplay(bool on) { autoplay_ = on; }

  // Called once when a one-shot clip reaches its end.
  std::function<void(ClipPlayer&)> on_finished;

  void advance(float scaled_dt, float real_dt) override;
  void on_activated() override;

 private:
  void start(std::shared_ptr<const Clip> clip);
  void fire(float prev, float now);

  std::vector<std::shared_ptr<const Clip>> clips_;
  std::shared_ptr<const Clip> current_;
  std::vector<Ref<GameObject>> targets_;
  std::vector<float> event_times_;
  float time_ = 0;
  float speed_ = 1;
  AnimTime mode_ = AnimTime::scaled;
  bool playing_ = false;
  bool fresh_ = false;
  bool autoplay_ = false;
  uint32_t generation_ = 0;
};

// ---- implementation of the template above ----------------------------------------------------

template <typename Fn>
void for_each_crossed(float prev, float now, float length, bool loop, bool fresh, const std::vector<float>& times,
                      Fn&& fn) {
  if (!(now >= prev)) return;
  if (!loop || length <= 0) {
    for (size_t i = 0; i < times.size(); ++i) {
      const float e = times[i];
      if ((e > prev || (fresh && e >= prev)) && e <= now) {
        if (!fn(i)) return;
      }
    }
    return;
  }
  // Every lap from the one holding `prev` to the one holding `now`, in time order.
  const float lap0 = std::floor(prev / length);
  const float lap1 = std::floor(now / length);
  for (float lap = lap0; lap <= lap1; lap += 1.0f) {
    for (size_t i = 0; i < times.size(); ++i) {
      const float e = lap * length + std::min(times[i], length);
      if ((e > prev || (fresh && e >= prev)) && e <= now) {
        if (!fn(i)) return;
      }
    }
  }
}

}  // namespace engine
