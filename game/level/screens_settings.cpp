// The settings dialog: the sound switch (the master), music and effects volume, larger text,
// quit, close.
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "game/level/screens_parts.h"
#include "game/screens/SettingsPanel.h"
#include "game/screens/UImanager.h"
#include "game/screens/inthepanelpause.h"

namespace game::level {

using engine::GameObject;
using engine::Text;
using engine::ui::Place;

namespace {

// Builds the settings dialog and wires it up. Sound, quit and close call UImanager, while the
// volumes and larger text call the dialog's own SettingsPanel, and the objects whose look changes
// later are handed to those two. volume_row returns a slider without callbacks and build_settings
// connects them afterwards, so nothing reaches the panel while a row is still being put together.
constexpr float kRowWidth = 720;

// A labelled volume row: "Music  [=====o   ]  80%". The slider is the engine's, made by hand so
// that it is one that reports the end of a drag.
SettingSlider* volume_row(GameObject* card, const std::string& name, const char* caption, float y,
                          engine::Ref<Text>& value) {
  // The 720 units are shared out as caption 0 to 215, slider 260 to 550 and value 585 to 720. The
  // 35 units between slider and value are half the 70-unit handle, which sticks out that far when
  // its centre is at the slider's end.
  GameObject* row = engine::ui::widget(card, name + "Row", Place::at({0.5f, 1}, {0, y}, {kRowWidth, 110}));
  Text* t = text(row, "Caption", Place::at({0, 0.5f}, {0, 0}, {215, 90}, {0, 0.5f}), caption, 54, kSoft, true);
  t->align = Text::Align::left;
  // Written straight into the caller's Ref, so the panel already holds its percentage label when
  // the row returns.
  value = text(row, "Value", Place::at({1, 0.5f}, {0, 0}, {135, 90}, {1, 0.5f}), "100%", 50, glm::vec4(1), true);
  value->align = Text::Align::right;
  constexpr float h = 70;
  GameObject* o = engine::ui::widget(row, name, Place::at({0, 0.5f}, {260, 0}, {290, h}, {0, 0.5f}));
  GameObject* track = engine::ui::panel(o, "Track", {{0, 0.5f}, {1, 0.5f}, {0, 0}, {0, h * 0.36f}, {0.5f, 0.5f}},
                                        {0.05f, 0.06f, 0.12f, 0.8f}, h * 0.18f);
  GameObject* fill = engine::ui::panel(track, "Fill", {{0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f}}, kGold, h * 0.18f);
  GameObject* handle =
      engine::ui::panel(o, "Handle", {{0, 0.5f}, {0, 0.5f}, {0, 0}, {h, h}, {0.5f, 0.5f}}, {1, 1, 1, 1}, h * 0.5f);
  auto* s = o->add<SettingSlider>(0.0f, 100.0f, 100.0f);
  s->whole_numbers = true;
  s->fill = fill->get<engine::UIRect>();
  s->handle = handle->get<engine::UIRect>();
  // Has to come after fill and handle are set, since these are the parts that show the starting
  // value of 100.
  s->update_visuals();
  return s;
}

}  // namespace

// Both s.ui and pp must be non-null, as they are written to without a test. They are given the
// same dialog object, so there is one settings dialog however it is reached.
void build_settings(ScreensContext& s, inthepanelpause* pp) {
  GameObject* canvas = s.canvas;
  UImanager* ui = s.ui;
  engine::Ref<UImanager> u = s.u;
  GameObject* scard = nullptr;
  GameObject* setting = dialog(canvas, "showsetting", {860, 1260}, &scard);
  ui->showsetting = setting;
  pp->panelseting = setting;
  auto* panel = setting->add<SettingsPanel>();
  engine::Ref<SettingsPanel> p = panel;
  text(scard, "Caption", Place::at({0.5f, 1}, {0, -105}, {700, 120}), "Settings", 96, kGold, true);
  engine::Button* soundbtn =
      engine::ui::button(scard, "btnsound", Place::at({0.5f, 1}, {0, -285}, {600, 160}), "", kGreen);
  ui->showsown = text(soundbtn->game_object(), "Label", Place::fill(10), "Sound On", 72, glm::vec4(1), true);
  ui->notshowsound =
      engine::ui::panel(soundbtn->game_object(), "notshowsound", Place::at({0.5f, 0.5f}, {0, 0}, {560, 18}), kRed, 9);
  ui->notshowsound->get<engine::UIRect>()->rotation = 12;
  on_tap(soundbtn, "changesound", [u] {
    if (u) u->changesound();
  });

  SettingSlider* music = volume_row(scard, "slidermusic", "Music", -450, panel->music_value);
  SettingSlider* effects = volume_row(scard, "slidereffects", "Effects", -575, panel->effects_value);
  panel->music = music;
  panel->effects = effects;
  // Changes and the end of a drag go to different methods: music_changed gets each reported value,
  // save_music only the one at release. Each closure tests its Ref first, so with an empty one the
  // event does nothing.
  music->on_value_changed.push_back([p](float v) {
    if (p) p->music_changed(v);
  });
  music->on_release = [p](float v) {
    if (p) p->save_music(v);
  };
  effects->on_value_changed.push_back([p](float v) {
    if (p) p->effects_changed(v);
  });
  effects->on_release = [p](float v) {
    if (p) p->save_effects(v);
  };

  // The switch: blue when off, green when on, and its label says which.
  engine::Button* large =
      engine::ui::button(scard, "btnlargetext", Place::at({0.5f, 1}, {0, -745}, {640, 150}), "", kBlue);
  // The button itself stays blue. Its on state is this green child filling it, so the panel
  // switches the look by showing or hiding one object.
  GameObject* lit = engine::ui::panel(large->game_object(), "On", Place::fill(), kGreen, 45);
  panel->large_text_on = lit;
  panel->large_text_label =
      text(large->game_object(), "Label", Place::fill(10), "Larger text: Off", 62, glm::vec4(1), true);
  on_tap(large, "togglelargetext", [p] {
    if (p) p->toggle_large_text();
  });

  engine::Button* quit =
      engine::ui::button(scard, "btnquit", Place::at({0.5f, 1}, {0, -925}, {600, 150}), "Quit game", kRed);
  on_tap(quit, "ExitGame", [u] {
    if (u) u->ExitGame();
  });
  engine::Button* close =
      engine::ui::button(scard, "btnclosesetting", Place::at({0.5f, 0}, {0, 115}, {600, 150}), "Close", kBlue);
  on_tap(close, "closeonthesetting", [u] {
    if (u) u->closeonthesetting();
  });
  s.hidden.push_back(setting);
}

}  // namespace game::level
