#pragma once
// The saved progress: writes the first-start defaults and offers one accessor per stored key.
// Nothing is cached: every read goes to the store and every write is flushed at once.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/game_object.h"

namespace game {

class managerdata : public engine::Behaviour {
 public:
  static inline engine::Ref<managerdata> manager;

  // The sixteen characters in the order of their stored defaults; index = character index used
  // by per-character field groups.
  static constexpr std::array<std::string_view, 16> kCharacters = {
      "nvchinh",           "nvgirl",         "nvgau",      "nv_quillo_new_01",
      "nv_captain_01",     "nv_stickman_01", "nv_akane",   "nv_congchua",
      "nv_fall_guy_trice", "nv_seek",        "nv_quillo1", "nv_quillo2",
      "nv_stick1",         "nv_stick2",      "nv_stick3",  "nv_amongus"};
  static constexpr std::array<std::string_view, 3> kBoards = {"vanchinh", "vantron", "vancamap"};
  static constexpr std::string_view kDefaultCharacter = "nvgirl";
  static constexpr std::string_view kDefaultBoard = "vanchinh";

  // Every key this class owns, plus the keys other parts of the game write directly.
  static bool is_known_key(std::string_view key);
  // The keys that hold text (the chosen board and character, the ad pacing dates).
  static bool is_text_key(std::string_view key);
  static std::optional<int> character_index(std::string_view key);  // none: not a character

  void awake() override;

  int Getcoin();
  void savecoin(int coin);
  int getkey();
  void savekey(int value);
  int getmuving();
  void savemuving(int maxmuving);
  int getvan();
  void savevan(int value);
  int GetFly();
  void SaveFly(int value);
  int getsetting();
  void savesetting(int value);
  int GetDataItemFly();
  void SaveDataItemFly(int value);
  int GetDataItemGiay();
  void SaveDataItemGiay(int value);
  int GetDataItemMagnet();
  void SaveDataItemMagnet(int value);
  int GetDataItemX2();
  void SaveDataItemX2(int value);
  static int Getprice(int valuelv);
  // Mystery boxes paid for and not opened yet: a game that dies between the purchase and the
  // tap on the box still owes the player the box.
  int get_unopened_boxes() { return get_int("unopenedbox"); }
  void add_unopened_boxes(int amount) { add_int("unopenedbox", amount); }
  std::string Getnowcharacter();
  void Setnowcharacter(const std::string& value);
  std::string Getvanuser();
  void Savevanuser(const std::string& value);
  int Getvanchinh();
  void Savevanchinh(int value);
  int Getvantron();
  void Savevantron(int value);
  int Getvancamap();
  void Savevancamap(int value);

  // Character ownership, one pair per key.
  int GetCharacternvchinh() { return get_int("nvchinh"); }
  void SetCharacternvchinh(int v) { store_int("nvchinh", v); }
  int GetCharacternvgirl() { return get_int("nvgirl"); }
  void SetCharacternvgirl(int v) { store_int("nvgirl", v); }
  int GetCharacternvGau() { return get_int("nvgau"); }
  void SetCharacternvGau(int v) { store_int("nvgau", v); }
  int GetCharacternv_quillo_new_01() { return get_int("nv_quillo_new_01"); }
  void SetCharacternv_quillo_new_01(int v) { store_int("nv_quillo_new_01", v); }
  int GetCharacternv_captain_01() { return get_int("nv_captain_01"); }
  void SetCharacternv_captain_01(int v) { store_int("nv_captain_01", v); }
  int GetCharacternv_stickman_01() { return get_int("nv_stickman_01"); }
  void SetCharacternv_stickman_01(int v) { store_int("nv_stickman_01", v); }
  int GetCharacternv_akane() { return get_int("nv_akane"); }
  void SetCharacternv_akane(int v) { store_int("nv_akane", v); }
  int GetCharacternv_congchua() { return get_int("nv_congchua"); }
  void SetCharacternv_congchua(int v) { store_int("nv_congchua", v); }
  int GetCharacternv_fall_guy_trice() { return get_int("nv_fall_guy_trice"); }
  void SetCharacter_nv_fall_guy_trice(int v) { store_int("nv_fall_guy_trice", v); }
  int GetCharacternv_seek() { return get_int("nv_seek"); }
  void SetCharacter_seek(int v) { store_int("nv_seek", v); }
  int GetCharacternv_quillo1() { return get_int("nv_quillo1"); }
  void SetCharacter_quillo1(int v) { store_int("nv_quillo1", v); }
  int GetCharacternv_quillo2() { return get_int("nv_quillo2"); }
  void SetCharacter_quillo2(int v) { store_int("nv_quillo2", v); }
  int GetCharacternv_stick1() { return get_int("nv_stick1"); }
  void SetCharacter_stick1(int v) { store_int("nv_stick1", v); }
  int GetCharacternv_stick2() { return get_int("nv_stick2"); }
  void SetCharacter_stick2(int v) { store_int("nv_stick2", v); }
  int GetCharacternv_stick3() { return get_int("nv_stick3"); }
  void SetCharacter_stick3(int v) { store_int("nv_stick3", v); }
  int GetCharacternv_amongus() { return get_int("nv_amongus"); }
  void SetCharacter_amongus(int v) { store_int("nv_amongus", v); }

  // By key, for the shops that walk the character list.
  int get_character(std::string_view key) { return get_int(std::string(key)); }
  void set_character(std::string_view key, int v) { store_int(std::string(key), v); }

  // Saturating add: a count never wraps around past the ends of a 32-bit int.
  static int saturating_add(int a, int b);

  // A purchase: `price` coins leave the balance and `grant` stores what was bought (through the
  // setters above), all in one flush, so a crash keeps both or neither. With fewer coins than
  // the price, or a negative price, nothing is written and the answer is false.
  bool buy(int price, const std::function<void()>& grant);
  // Writes that belong together (a prize and the box it came out of) in one flush.
  void together(const std::function<void()>& writes);

 private:
  static int get_int(const std::string& key);
  static void store_int(const std::string& key, int value);
  static void add_int(const std::string& key, int amount);
  static void default_int(const std::string& key, int value);
  static void default_string(const std::string& key, const std::string& value);
  // Flushes now, or at the end of the purchase under way.
  static void commit();
};

}  // namespace game
