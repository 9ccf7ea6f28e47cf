#pragma once
// The values every subsystem reads and writes directly to describe the run: whether it is on,
// how fast the world scrolls, which runner is live, which power-ups are on; the lanes; and the
// tags by which every contact is read. Plain shared values, polled, never notified.
#include <string_view>

#include "engine/scene/ref.h"

namespace game {

class Playermuving;
class Manageritem;

// Class-level values of the runner. They take their initial values once, when the program
// starts, and keep them across scene loads (game/class_state.h puts them back, for tests).
struct PlayermuvingShared {
  static inline float speedmuving = 15.0f;
  static inline bool isplay = false;
  static inline engine::Ref<Playermuving> player;
};

// The nine power-up flags.
struct ManageritemFlags {
  static inline bool giay = false;             // super sneakers
  static inline bool x2coin = false;           // double coins
  static inline bool hutcoin = false;          // coin magnet
  static inline bool baycoin = false;          // jetpack flight
  static inline bool van = false;              // hoverboard
  static inline bool baylongcoin = false;      // long flight
  static inline bool box = false;              // mystery box collected this run
  static inline bool gun = false;              // gun
  static inline bool usingbayitembuy = false;  // long flight bought with the fly button
  static inline engine::Ref<Manageritem> mngitem;

  // Every flag but `box` off: the object coming to life and the end of a run.
  static void clear_power_ups() {
    van = giay = x2coin = gun = hutcoin = baycoin = baylongcoin = usingbayitembuy = false;
  }
};

namespace lanes {
inline constexpr float kLeft = -2.5f, kMiddle = 0.0f, kRight = 2.5f;
inline constexpr float kWidth = 2.5f;
// Where his middle stands leaning on a side wall: the walls' inner faces are 0.9 outside the outer
// lane centres and his capsule is 0.46 wide.
inline constexpr float kWallLean = kRight + 0.9f - 0.46f;
inline constexpr float kCentres[3] = {kLeft, kMiddle, kRight};
// The nearest centre; on equal distances the earlier of -2.5, 0, 2.5 wins.
float nearest(float x);
}  // namespace lanes

// Every tag a contact is read by. Compared exactly, case-sensitive.
namespace tags {
inline constexpr std::string_view die = "die";
inline constexpr std::string_view ship = "ship";
inline constexpr std::string_view shipnotdie = "shipnotdie";
inline constexpr std::string_view thanhchan = "thanhchan";
inline constexpr std::string_view cau = "cau";
inline constexpr std::string_view headship = "headship";
inline constexpr std::string_view mai = "mai";
inline constexpr std::string_view wall = "wall";
inline constexpr std::string_view upcamera = "upcamera";
inline constexpr std::string_view taungang = "taungang";
inline constexpr std::string_view taucat = "taucat";
inline constexpr std::string_view backmap = "backmap";
inline constexpr std::string_view dowleft = "dowleft";
inline constexpr std::string_view down = "down";
inline constexpr std::string_view coin = "coin";
inline constexpr std::string_view iteamgiay = "iteamgiay";
inline constexpr std::string_view x2coin = "x2coin";
inline constexpr std::string_view namcham = "namcham";
inline constexpr std::string_view gun = "gun";
inline constexpr std::string_view bay = "bay";
inline constexpr std::string_view baycao = "baycao";
inline constexpr std::string_view van = "van";
inline constexpr std::string_view hopqua = "hopqua";
inline constexpr std::string_view key = "key";
inline constexpr std::string_view hidecoin = "hidecoin";
inline constexpr std::string_view map = "map";
inline constexpr std::string_view map4 = "map4";
inline constexpr std::string_view mainmap = "mainmap";
inline constexpr std::string_view maphd = "maphd";
// Names, not tags: the last coins of a flight trail.
inline constexpr std::string_view coinend_name = "coinend";
inline constexpr std::string_view coinendtem2_name = "coinendtem2";
}  // namespace tags

}  // namespace game
