/*
 * Builds keyframed clips, samples them, and plays one at a time on an object. The chained builder
 * calls store keys of every channel as time-sorted vec4s, so one sampler serves them all, and
 * apply turns each sample back into a transform, an active flag or a setter call. On each advance
 * the player moves its clock, poses the rig, then fires the events passed on the way. Events may
 * start or stop clips in the middle of that, so a generation counter tells the running call that
 * its state has been replaced.
 */
#include "engine/anim/clip.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace engine {

// ---- Clip ----------------------------------------------------------------------------------------

float Clip::length() const {
  // A negative length_ means unset: the length is then worked out from the content at each call,
  // so it grows as keys and events are added.
  if (length_ >= 0) return length_;
  float end = 0;
  for (const Track& t : tracks_) {
    if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
  }
  // An event after the last key extends the clip; otherwise a one-shot would end before reaching
  // it.
  for (const Event& e : events_) end = std::max(end, e.time);
  return end;
}

// The returned reference is good only until the next add_track, since push_back may move the
// tracks. The id must be taken before path is moved from.
Clip::Track& Clip::add_track(std::string path, Channel c, Interp i) {
  Track t;
  t.target = bone_id(path);
  t.path = std::move(path);
  t.channel = c;
  t.interp = i;
  tracks_.push_back(std::move(t));
  return tracks_.back();
}

namespace {
template <typename V, typename F>
void fill(std::vector<Keyframe>& out, const std::vector<std::pair<float, V>>& keys, F to_vec4) {
  out.reserve(keys.size());
  for (const auto& [t, v] : keys) out.push_back({t, to_vec4(v)});
  // Stable, so two keys at the same time keep the order given. That makes a hard jump: with A then
  // B at 1.0, the value heads for A until 1.0 and is B from there on.
  std::stable_sort(out.begin(), out.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}
glm::vec4 v3(const glm::vec3& v) { return {v, 0.0f}; }
}  // namespace

Clip& Clip::position(std::string path, const std::vector<std::pair<float, glm::vec3>>& keys, Interp i) {
  fill(add_track(std::move(path), Channel::position, i).keys, keys, v3);
  return *this;
}

Clip& Clip::euler(std::string path, const std::vector<std::pair<float, glm::vec3>>& keys, Interp i) {
  fill(add_track(std::move(path), Channel::euler, i).keys, keys, v3);
  return *this;
}

Clip& Clip::rotation(std::string path, const std::vector<std::pair<float, glm::quat>>& keys, Interp i) {
  fill(add_track(std::move(path), Channel::rotation, i).keys, keys,
       [](const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); });
  return *this;
}

Clip& Clip::scale(std::string path, const std::vector<std::pair<float, glm::vec3>>& keys, Interp i) {
  fill(add_track(std::move(path), Channel::scale, i).keys, keys, v3);
  return *this;
}

Clip& Clip::active(std::string path, const std::vector<std::pair<float, bool>>& keys) {
  fill(add_track(std::move(path), Channel::active, Interp::step).keys, keys,
       [](bool b) { return glm::vec4(b ? 1.0f : 0.0f); });
  return *this;
}

Clip& Clip::value(std::string path, const std::vector<std::pair<float, float>>& keys, ValueSetter set, Interp i) {
  Track& t = add_track(std::move(path), Channel::value, i);
  t.set_value = std::move(set);
  fill(t.keys, keys, [](float f) { return glm::vec4(f, 0, 0, 0); });
  return *this;
}

Clip& Clip::color(std::string path, const std::vector<std::pair<float, glm::vec4>>& keys, ColorSetter set, Interp i) {
  Track& t = add_track(std::move(path), Channel::color, i);
  t.set_color = std::move(set);
  fill(t.keys, keys, [](const glm::vec4& v) { return v; });
  return *this;
}

Clip& Clip::event(float time, EventCall call, std::string name) {
  Event e{time, std::move(name), std::move(call)};
  // Kept in time order, so events of one frame fire in the order they happen.
  auto at = std::upper_bound(events_.begin(), events_.end(), time, [](float t, const Event& x) { return t < x.time; });
  events_.insert(at, std::move(e));
  return *this;
}

namespace {
glm::quat as_quat(const glm::vec4& v) { return glm::normalize(glm::quat(v.w, v.x, v.y, v.z)); }
glm::vec4 as_vec4(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
}  // namespace

glm::vec4 Clip::sample(const Track& tr, float t) {
  const auto& k = tr.keys;
  if (k.empty()) return glm::vec4(0.0f);
  if (t <= k.front().time || k.size() == 1) return k.front().value;
  if (t >= k.back().time) return k.back().value;
  // The early returns leave t strictly between the first and last key, so i1 is at least 1 and
  // both indices are valid.
  const size_t i1 = static_cast<size_t>(
      std::upper_bound(k.begin(), k.end(), t, [](float x, const Keyframe& key) { return x < key.time; }) - k.begin());
  const size_t i0 = i1 - 1;
  const float span = k[i1].time - k[i0].time;
  float u = span > 0 ? (t - k[i0].time) / span : 1.0f;
  const bool quat = tr.channel == Channel::rotation;
  switch (tr.interp) {
    case Interp::step:
      return k[i0].value;
    case Interp::linear:
      break;
    case Interp::smooth:
      // Eases in and out: a quarter of the way, u = 0.25 becomes 0.0625 * 2.5 = 0.156.
      u = u * u * (3.0f - 2.0f * u);
      break;
    case Interp::spline: {
      // Rotations take no Hermite curve; they ease along the slerp instead.
      if (quat) {
        u = u * u * (3.0f - 2.0f * u);
        break;
      }
      // Hermite with Catmull-Rom slopes in value per second, so uneven key spacing stays smooth.
      const Keyframe& p0 = k[i0 == 0 ? 0 : i0 - 1];
      // At either end the missing neighbour is replaced by the segment's own key, giving a
      // one-sided slope.
      const Keyframe& p3 = k[i1 + 1 < k.size() ? i1 + 1 : i1];
      const auto slope = [](const Keyframe& a, const Keyframe& b) {
        const float dt = b.time - a.time;
        return dt > 0 ? (b.value - a.value) / dt : glm::vec4(0.0f);
      };
      const glm::vec4 m1 = slope(p0, k[i1]);
      const glm::vec4 m2 = slope(k[i0], p3);
      const float u2 = u * u, u3 = u2 * u;
      const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
      // Slopes are per second but the basis runs over u, hence the span factor. Keys at 0, 1 and 3
      // s with values 0, 2 and 2 give a slope of 2/3 at the middle key, scaled by 2 to 4/3 for the
      // segment from 1 to 3.
      return h00 * k[i0].value + h10 * span * m1 + h01 * k[i1].value + h11 * span * m2;
    }
  }
  if (quat) return as_vec4(glm::slerp(as_quat(k[i0].value), as_quat(k[i1].value), u));
  // Euler keys are mixed per component, so 350 to 10 passes through 180, where a rotation track
  // would take the short way round.
  return glm::mix(k[i0].value, k[i1].value, u);
}

void Clip::apply(GameObject& root, float t, std::vector<Ref<GameObject>>* targets) const {
  // The cache is checked by track count alone, so a caller switching clips must clear it. Parts
  // that were not found are cached too and stay skipped until then.
  if (targets && targets->size() != tracks_.size()) {
    targets->clear();
    for (const Track& tr : tracks_) targets->emplace_back(find_bone(root, tr.target));
  }
  for (size_t i = 0; i < tracks_.size(); ++i) {
    const Track& tr = tracks_[i];
    GameObject* o = targets ? (*targets)[i].get() : find_bone(root, tr.target);
    if (!o || o->destroying()) continue;
    const glm::vec4 v = sample(tr, t);
    // Read again for each track, so several tracks on one part add up; on the same channel the
    // later track wins.
    LocalPose p = read_local(*o);
    switch (tr.channel) {
      case Channel::position:
        p.position = glm::vec3(v);
        write_local(*o, p, true, false, false);
        break;
      case Channel::euler:
        p.rotation = quat_from_euler(glm::vec3(v));
        write_local(*o, p, false, true, false);
        break;
      case Channel::rotation:
        p.rotation = as_quat(v);
        write_local(*o, p, false, true, false);
        break;
      case Channel::scale:
        p.scale = glm::vec3(v);
        write_local(*o, p, false, false, true);
        break;
      case Channel::active:
        if (o->active_self() != (v.x > 0.5f)) o->set_active(v.x > 0.5f);
        break;
      case Channel::value:
        if (tr.set_value) tr.set_value(*o, v.x);
        break;
      case Channel::color:
        if (tr.set_color) tr.set_color(*o, v);
        break;
    }
  }
}

// ---- ClipPlayer ----------------------------------------------------------------------------------

ClipPlayer::ClipPlayer(std::shared_ptr<const Clip> clip, bool autoplay) : autoplay_(autoplay) {
  if (clip) {
    current_ = clip;
    add_clip(std::move(clip));
  }
}

void ClipPlayer::add_clip(std::shared_ptr<const Clip> clip) {
  if (!clip) return;
  for (auto& c : clips_) {
    if (c->name() == clip->name()) {
      // If the replaced clip is playing, current_ still holds it and it plays on until the next
      // start.
      c = std::move(clip);
      return;
    }
  }
  clips_.push_back(std::move(clip));
}

const Clip* ClipPlayer::find_clip(std::string_view name) const {
  for (const auto& c : clips_) {
    if (c->name() == name) return c.get();
  }
  return nullptr;
}

bool ClipPlayer::play(std::string_view name) {
  for (const auto& c : clips_) {
    if (c->name() == name) {
      start(c);
      return true;
    }
  }
  log::warn("'{}' has no clip named '{}'", game_object() ? game_object()->name() : "?", name);
  return false;
}

void ClipPlayer::play(std::shared_ptr<const Clip> clip) {
  if (!clip) return;
  add_clip(clip);
  start(std::move(clip));
}

// Taken by value, so passing current_ itself or an element of clips_ works. Starting the clip
// already playing rewinds it.
void ClipPlayer::start(std::shared_ptr<const Clip> clip) {
  current_ = std::move(clip);
  targets_.clear();
  event_times_.clear();
  // Same order as events(), because fire uses an index into one to read the other.
  for (const auto& e : current_->events()) event_times_.push_back(e.time);
  time_ = 0;
  playing_ = true;
  fresh_ = true;
  ++generation_;
}

void ClipPlayer::stop() {
  playing_ = false;
  // Makes an advance in progress return early, so stopping from an event also skips on_finished.
  ++generation_;
}

// Poses at once, even while stopped, and fires no events; those at time 0 count as passed.
void ClipPlayer::set_time(float seconds) {
  time_ = std::max(0.0f, seconds);
  fresh_ = false;
  if (current_ && game_object()) {
    const float len = current_->length();
    current_->apply(*game_object(), current_->loop() && len > 0 ? std::fmod(time_, len) : std::min(time_, len),
                    &targets_);
  }
}

void ClipPlayer::on_activated() {
  Animated::on_activated();
  if (autoplay_ && current_) start(current_);
}

void ClipPlayer::fire(float prev, float now) {
  const uint32_t gen = generation_;
  const Clip& c = *current_;
  std::shared_ptr<const Clip> keep = current_;  // an event may play another clip
  for_each_crossed(prev, now, c.length(), c.loop(), fresh_, event_times_, [&](size_t i) {
    const auto& e = c.events()[i];
    GameObject* o = game_object();
    // An earlier event may have destroyed or deactivated the object; the remaining ones are then
    // dropped.
    if (!o || o->destroying() || !o->active_in_hierarchy()) return false;
    if (e.call) e.call(*o);
    return generation_ == gen;
  });
}

void ClipPlayer::advance(float scaled_dt, float real_dt) {
  if (!playing_ || !current_) return;
  const float dt = (mode_ == AnimTime::real ? real_dt : scaled_dt) * speed_;
  // A fresh clip goes through even with dt 0, to show its first pose and fire events at time 0.
  if (dt <= 0 && !fresh_) return;  // frozen: nothing moves, nothing fires
  const float len = current_->length();
  const float prev = time_;
  // A negative speed holds the clip still rather than playing it backwards.
  time_ += std::max(dt, 0.0f);
  bool finished = false;
  if (!current_->loop() && time_ >= len) {
    // A one-shot lands exactly on its end: 0.95 + 0.1 in a 1 s clip becomes 1.0, not 1.05.
    time_ = len;
    finished = true;
  }
  const uint32_t gen = generation_;
  current_->apply(*game_object(), current_->loop() && len > 0 ? std::fmod(time_, len) : time_, &targets_);
  // Looping time is left unwrapped here: in a 1 s clip, 0.9 to 1.2 shows the wrap that the posed
  // time 0.2 would hide.
  fire(prev, time_);
  if (generation_ != gen) return;  // an event started or stopped a clip: that one is fresh now
  fresh_ = false;
  if (finished) {
    // Cleared before the callback, so that a clip started from on_finished keeps playing.
    playing_ = false;
    if (on_finished) on_finished(*this);
  }
}

}  // namespace engine
