// The settings beyond the sound switch: their store keys read back with a range check (a
// damaged value is refused with a warning and the default is used), the sliders and the switch
// of the settings dialog save them and apply them at once, and on the loopback device music at 0
// is silent while the effects still play, and the other way round.
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/data/preferences.h"
#include "game/screens/SettingsPanel.h"
#include "tests/game/screens/screens_fixture.h"

namespace screens_test {
namespace {

using game::Soundmanager;
namespace prefs = game::preferences;

float rms(const std::vector<float>& v) {
  double s = 0;
  for (float x : v) s += double(x) * x;
  return v.empty() ? 0.0f : static_cast<float>(std::sqrt(s / v.size()));
}

// A stored value before the level starts, and what the game makes of it.
struct Stored {
  const char* key;
  const char* text;  // stored as text when set
  int value;
  int read;  // what the accessor gives
  bool warned;
};

struct StoredValues : ScreensFixture, ::testing::WithParamInterface<Stored> {
  void seed_store() override {
    engine::log::clear_recent();
    const Stored& c = GetParam();
    if (c.text) {
      engine::store().set_string(c.key, c.text);
    } else {
      engine::store().set_int(c.key, c.value);
    }
  }
};

int read_back(const std::string& key) {
  if (key == prefs::kMusicVolume) return prefs::music_volume();
  if (key == prefs::kEffectsVolume) return prefs::effects_volume();
  return prefs::large_text() ? 1 : 0;
}

TEST_P(StoredValues, ReadInRangeOrAsTheDefaultWithAWarning) {
  const Stored& c = GetParam();
  EXPECT_EQ(read_back(c.key), c.read);
  EXPECT_EQ(engine::log::recent_contains(std::string("saved setting '") + c.key + "'"), c.warned);
  // The game goes on, and the saved value is left as it was for the player to mend.
  EXPECT_TRUE(engine::store().has_key(c.key));
  if (!c.text) {
    EXPECT_EQ(engine::store().get_int(c.key), c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, StoredValues,
    ::testing::Values(Stored{"musicvolume", nullptr, 0, 0, false}, Stored{"musicvolume", nullptr, 100, 100, false},
                      Stored{"musicvolume", nullptr, 37, 37, false}, Stored{"musicvolume", nullptr, 101, 100, true},
                      Stored{"musicvolume", nullptr, -1, 100, true}, Stored{"musicvolume", "loud", 0, 100, true},
                      Stored{"effectsvolume", nullptr, 5, 5, false},
                      Stored{"effectsvolume", nullptr, 2147483647, 100, true},
                      Stored{"largetext", nullptr, 1, 1, false}, Stored{"largetext", nullptr, 2, 0, true},
                      Stored{"largetext", "yes", 0, 0, true}));

TEST(SettingsKeys, AreSavedValuesOfTheGameWithTheirRanges) {
  for (const char* k : {"musicvolume", "effectsvolume", "largetext", "setting"}) {
    EXPECT_TRUE(game::is_store_key(k)) << k;
    EXPECT_FALSE(game::is_text_store_key(k)) << k;
  }
  struct Case {
    const char* key;
    int value;
    bool ok;
  };
  for (Case c : {Case{"musicvolume", 0, true}, Case{"musicvolume", 100, true}, Case{"musicvolume", 101, false},
                 Case{"effectsvolume", -1, false}, Case{"largetext", 1, true}, Case{"largetext", 2, false},
                 Case{"setting", 7, true}, Case{"coin", -5, true}}) {
    EXPECT_EQ(!game::store_value_problem(c.key, c.value).has_value(), c.ok) << c.key << "=" << c.value;
  }
}

struct Settings : ScreensFixture {
  game::SettingsPanel* panel() { return ui->showsetting->get<game::SettingsPanel>(); }
  Soundmanager& sm() { return *Soundmanager::soundmanager; }
  void open_settings() {
    ASSERT_TRUE(click("btnsetinginthemain"));
    frames(1);
  }
  // A finger put on a slider at `from` and dragged to `to` (0..1 of its width), still down.
  glm::vec2 hold(engine::Slider* s, float from, float to) {
    engine::UIRect* r = s->game_object()->get<engine::UIRect>();
    const auto k = r->corners();
    auto at = [&](float t) { return glm::vec2(k[0].x + (k[1].x - k[0].x) * t, (k[0].y + k[2].y) * 0.5f); };
    auto& in = eng.input();
    in.push_pointer_down(at(from));
    frames(1);
    for (int i = 1; i <= 4; ++i) {
      in.push_pointer_move(at(from + (to - from) * static_cast<float>(i) / 4.0f));
      frames(1);
    }
    return at(to);
  }
  void lift(glm::vec2 at) {
    eng.input().push_pointer_up(at);
    frames(1);
  }
  void drag(engine::Slider* s, float from, float to) { lift(hold(s, from, to)); }
  // What the mix holds with only `o` playing.
  float heard_alone(engine::Ref<engine::GameObject>& o) {
    for (auto* x : {&sm().backgrod, &sm().slide, &sm().coin, &sm().Getitem}) {
      if (auto* s = Soundmanager::source_of(*x)) s->stop();
    }
    audio->render_loopback(1024);
    auto* s = Soundmanager::source_of(o);
    s->play();
    const float r = rms(audio->render_loopback(4096));
    s->stop();
    return r;
  }
};

TEST_F(Settings, FirstStartWritesTheDefaultsBesideTheSoundSwitch) {
  EXPECT_EQ(engine::store().get_int("musicvolume"), 100);
  EXPECT_EQ(engine::store().get_int("effectsvolume"), 100);
  EXPECT_EQ(engine::store().get_int("largetext"), 0);
  EXPECT_EQ(engine::store().get_int("setting"), 1);
}

TEST_F(Settings, DraggingASliderChangesTheSoundLiveAndSavesOnceAtTheEnd) {
  to_menu();
  open_settings();
  engine::Slider* music = panel()->music.get();
  ASSERT_NE(music, nullptr);
  const glm::vec2 end = hold(music, 0.9f, 0.0f);
  // Heard and shown while the finger is still on it, not yet written.
  EXPECT_EQ(music->value(), 0.0f);
  EXPECT_EQ(audio->bus_gain(engine::AudioBus::music), 0.0f);
  EXPECT_EQ(panel()->music_value->text, "0%");
  EXPECT_EQ(engine::store().get_int("musicvolume"), 100);
  lift(end);
  EXPECT_EQ(engine::store().get_int("musicvolume"), 0);
  // Half way along: a quarter of the gain, the slider's middle sounding about half as loud.
  drag(panel()->effects.get(), 0.1f, 0.5f);
  EXPECT_EQ(engine::store().get_int("effectsvolume"), 50);
  EXPECT_FLOAT_EQ(audio->bus_gain(engine::AudioBus::effects), 0.25f);
  // The sound switch is untouched and still the master.
  EXPECT_EQ(engine::store().get_int("setting"), 1);
}

TEST_F(Settings, MusicAtZeroIsSilentWhileEffectsPlayAndTheReverse) {
  to_menu();
  ASSERT_EQ(audio->output(), engine::AudioOutput::loopback);
  struct Case {
    int music, effects;
  };
  for (Case c : {Case{100, 100}, Case{0, 100}, Case{100, 0}, Case{0, 0}}) {
    prefs::set_music_volume(c.music);
    prefs::set_effects_volume(c.effects);
    const float m = heard_alone(sm().backgrod), e = heard_alone(sm().slide);
    const std::string where = "music " + std::to_string(c.music) + ", effects " + std::to_string(c.effects);
    if (c.music == 0) {
      EXPECT_EQ(m, 0.0f) << where;
    } else {
      EXPECT_GT(m, 1e-3f) << where;
    }
    if (c.effects == 0) {
      EXPECT_EQ(e, 0.0f) << where;
    } else {
      EXPECT_GT(e, 1e-3f) << where;
    }
  }
  // The sound switch off silences the effects whatever their volume.
  prefs::set_effects_volume(100);
  data().savesetting(0);
  for (auto* s : {&sm().slide}) Soundmanager::source_of(*s)->stop();
  audio->render_loopback(1024);
  sm().PlaySwipe();
  EXPECT_EQ(rms(audio->render_loopback(4096)), 0.0f);
}

struct SettingsAtStart : Settings {
  void seed_store() override {
    engine::store().set_int("musicvolume", 0);
    engine::store().set_int("effectsvolume", 40);
    engine::store().set_int("largetext", 1);
  }
};

TEST_F(SettingsAtStart, TheSavedValuesAreInForceFromTheStartAndOnTheDialog) {
  EXPECT_EQ(audio->bus_gain(engine::AudioBus::music), 0.0f);
  EXPECT_FLOAT_EQ(audio->bus_gain(engine::AudioBus::effects), 0.16f);
  EXPECT_FLOAT_EQ(engine::UISystem::find()->text_scale(), prefs::kLargeTextScale);
  to_menu();
  EXPECT_EQ(heard_alone(sm().backgrod), 0.0f);
  open_settings();
  EXPECT_EQ(panel()->music->value(), 0.0f);
  EXPECT_EQ(panel()->effects->value(), 40.0f);
  EXPECT_EQ(panel()->effects_value->text, "40%");
  EXPECT_EQ(panel()->large_text_label->text, "Larger text: On");
  // The switch turns it off at once, and saves it.
  ASSERT_TRUE(engine::press_operation("togglelargetext"));
  frames(1);
  EXPECT_EQ(engine::store().get_int("largetext"), 0);
  EXPECT_FLOAT_EQ(engine::UISystem::find()->text_scale(), 1.0f);
  EXPECT_EQ(panel()->large_text_label->text, "Larger text: Off");
}

}  // namespace
}  // namespace screens_test
