#pragma once
// The earn panel's services: the rewarded video behind a connectivity probe, the short
// confirmation pop-up, store links with the probe and a debounce, the login-for-coins offer's
// state, the panel's key and coin counters, and the coin-pack buttons. Offline, nothing is
// attempted and the no-internet notice plays instead.
#include <functional>
#include <string>

#include "engine/scene/game_object.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace game {

class BuyADS : public engine::Behaviour {
 public:
  static inline engine::Ref<BuyADS> Instance;

  engine::Ref<engine::GameObject> showbtn;               // the login-for-coins button
  engine::Ref<engine::GameObject> showbtnss;             // moved off-screen when a link fails offline
  engine::Ref<engine::GameObject> showbtnssnotinternet;  // the no-internet notice
  engine::Ref<engine::Animator> aminnotinternet;
  engine::Ref<engine::Animator> amin;  // the confirmation pop-up
  engine::Ref<engine::Text> Information, GetEarm, textkey, texcoin;
  engine::Ref<engine::GameObject> shopearm;
  bool alow = true;
  bool continuedjumptolink = true;
  std::string valuecoin;

  void awake() override;
  void on_disable() override;

  void Earm_tovide();
  void StartAnimation(const std::string& text);
  void StartAddcoinToLogFacebook(const std::string& text);
  void jumptolink(const std::string& url);
  void Getvaluue(const engine::Text& display);
  void WhatFBlog();
  void Showtxt(bool got);
  void showText();
  void Buy_15k_coins();
  void Buy_65k_coins();
  void Buy_165k_coins();
  void Buy_275k_coins();
  void Buy_725k_coins();
  void Buy_1600k_coins();

  // Seconds a link stays debounced after opening.
  static constexpr double kLinkDebounce = 3.0;

 private:
  engine::Routine probe_then(std::function<void(bool)> then);
  engine::Routine video();
  engine::Routine popup_if_online(std::string text);
  engine::Routine popup(std::string text);
  engine::Routine notinternet();
  engine::Routine link(std::string url);
  engine::Routine link_check();
  void refresh();
  void move_off_screen(const engine::Ref<engine::GameObject>& o);
};

}  // namespace game
