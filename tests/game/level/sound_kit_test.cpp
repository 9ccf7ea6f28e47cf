// The game's sounds: each audible, never clipping and the same every time; the looping ones join
// without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/synth.h"
#include "game/level/sound_kit.h"

namespace {

using engine::synth::Buffer;
using engine::synth::peak;
using engine::synth::seconds_of;
namespace sound_kit = game::level::sound_kit;

// Root mean square level: the squares are added up in double so a long clip keeps its small terms.
// A steady 0.5 gives 0.5, and an empty buffer gives 0, which fails the audibility check below.
float rms(const Buffer& b) {
  double sum = 0;
  for (float x : b) sum += static_cast<double>(x) * x;
  return b.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(b.size())));
}

TEST(SoundKit, EveryPresetIsAudibleSafeAndRepeatable) {
  struct Case {
    const char* name;
    // A plain function pointer carries no default arguments, so some presets go in through a
    // captureless lambda that calls them with none.
    Buffer (*make)();
    float min_seconds, max_seconds;
  };
  const Case cases[] = {
      {"coin", [] { return sound_kit::coin_ping(); }, 0.1f, 1.0f},
      {"whoosh", [] { return sound_kit::whoosh(); }, 0.1f, 1.0f},
      {"siren", [] { return sound_kit::siren(); }, 1.0f, 4.0f},
      {"rumble", [] { return sound_kit::rumble(); }, 0.5f, 3.0f},
      {"power up", sound_kit::power_up, 0.2f, 2.0f},
      {"click", sound_kit::click, 0.01f, 0.2f},
      {"revive", sound_kit::revive, 0.5f, 3.0f},
      {"fanfare", sound_kit::fanfare, 0.5f, 3.0f},
      {"gun shot", sound_kit::gun_shot, 0.1f, 1.0f},
      {"impact", sound_kit::impact, 0.1f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Buffer a = c.make();
    EXPECT_GE(seconds_of(a), c.min_seconds);
    EXPECT_LE(seconds_of(a), c.max_seconds);
    EXPECT_GT(rms(a), 0.02f);
    EXPECT_LE(peak(a), 1.0f);
    // ASSERT ends the whole test at the first NaN or infinity, so the presets after it are not
    // checked.
    for (float x : a) ASSERT_TRUE(std::isfinite(x));
    // Made a second time and compared sample for sample, with no tolerance: state carried over
    // between calls would show here.
    EXPECT_EQ(a, c.make());
  }
}

TEST(SoundKit, LoopingSoundsJoinWithoutAClick) {
  struct Case {
    const char* name;
    Buffer b;
  };
  const Case cases[] = {{"groove", sound_kit::groove(30.0f)}, {"siren", sound_kit::siren(2.0f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Buffer& b = c.b;
    // Three samples give at least two steps, which keeps the index below in range.
    ASSERT_GT(b.size(), 2u);
    // The step from the last sample back to the first is no bigger than the loudest steps
    // inside the clip.
    std::vector<float> steps;
    for (size_t i = 1; i < b.size(); ++i) steps.push_back(std::fabs(b[i] - b[i - 1]));
    // The limit is the 99.9th percentile, so a few stray jumps cannot raise it: of 2000 steps it
    // takes index 1998, leaving one above.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
    const float loud_step = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::fabs(b.front() - b.back()), loud_step);
  }
  // Only a lower bound: a groove may run past the length asked for, but not fall short.
  EXPECT_GE(seconds_of(sound_kit::groove(30.0f)), 30.0f);
  EXPECT_GE(seconds_of(sound_kit::groove(40.0f)), 40.0f);
}

}  // namespace
