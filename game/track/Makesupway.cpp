/*
 * Keeps the track going ahead of the runner. At start-up one routine spaces out the scenery while
 * a chain of builder routines creates the obstacle patterns once, far behind the track, and
 * records their objects in lists. From then on update fires every 80 units: a step moves the next
 * scenery section to the front, draws a pattern, moves its objects ahead and starts the routines
 * that lay its coins and items. Many routines share member cursors such as locationemty and
 * tranformcoin, so the place of each wait matters. After a crash the patterns are shifted and
 * hidden, and the remembered coins and items destroyed.
 */
#include "game/track/Makesupway.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/store/store.h"
#include "game/data/managerdata.h"
#include "game/runner/Playermuving.h"

namespace game {

using engine::GameObject;
using engine::next_frame;
using engine::Routine;
using engine::wait_seconds;
using glm::vec3;

namespace {

// Every pattern over its nine rows, 8 units apart. "L:T" is a stopped train in the left lane;
// the marks are T stopped train, S train piece, M moving train, b low barrier, B high barrier,
// H tallest barrier, C bridge, Cl and Cr the bridge's left- and right-hand variants, P power
// poles. Objects are created in the order written; the first one of row 1 stands for the
// pattern when it is placed and when its coins are laid.
constexpr int kRows = 9;
// Indexed directly by pattern number, which is why 0 and 16 hold empty rows; neither number is in
// kChain. Row r of a pattern lies 8 * r units past the z its builder was given.
constexpr const char* kPatternRows[18][kRows] = {
    {},
    /* 1 */ {"L:T", "L:T M:T R:B", "L:T", "L:B R:b M:B", "", "L:B M:T R:S", "M:T R:T", "M:T R:T", ""},
    /* 2 */ {"L:T", "L:T", "L:T M:B", "", "R:T M:B", "R:T", "M:M R:T", "R:T", "M:M R:T"},
    /* 3 */ {"L:B R:B M:T", "M:T", "M:T R:H L:S", "M:T L:T", "L:T", "L:T M:S", "R:T M:T", "R:T M:T", ""},
    /* 4 */ {"L:T M:S", "R:T M:T L:T", "L:T M:T R:T", "", "M:T R:T", "M:S", "L:T M:T R:T", "L:T M:T R:T", ""},
    /* 5 */ {"L:B", "R:H", "", "L:B M:B R:B", "M:T L:H R:b", "", "", "M:T L:H R:b", ""},
    /* 6 */
    {"M:T L:S R:S", "M:T L:T R:T", "M:T L:S R:S", "M:T L:T R:T", "", "M:T L:S R:S", "M:T L:T R:T", "M:T L:T R:T", ""},
    /* 7 */ {"M:b", "M:C", "", "L:P R:P", "", "", "", "L:M", "M:M"},
    /* 8 */ {"M:b", "L:P R:P", "", "", "", "", "M:Cr", "", ""},
    /* 9 */ {"M:b R:P", "L:T R:T", "M:H", "", "R:T", "", "M:Cl", "", ""},
    /* 10 */ {"M:b M:T R:T L:b", "", "L:T R:T M:H", "", "L:P R:P", "", "M:b", "M:C", ""},
    /* 11 */ {"M:b R:b L:b", "M:B L:B", "R:H L:H", "R:H L:H", "M:B L:H", "M:T L:T", "R:b", "R:T M:H", ""},
    /* 12 */ {"R:T L:T M:b", "", "M:T L:P", "R:P", "R:T M:b L:H", "R:T L:H", "R:T L:T", "M:P", ""},
    /* 13 */ {"L:T M:b R:H", "R:T", "M:T L:S", "L:T R:T", "M:T", "M:T", "M:T L:T R:T", "L:T R:T", ""},
    /* 14 */ {"L:S R:S", "L:T R:T", "", "L:T R:T", "M:M", "M:M L:B R:H", "L:P M:H R:P", "R:T", ""},
    /* 15 */ {"R:T", "M:T L:H", "R:T", "L:T", "M:T", "L:T", "R:T", "M:T", ""},
    /* 16 */ {},
    /* 17 */ {"R:S", "R:T L:T", "R:T L:T", "R:T M:b L:T", "R:T L:T", "R:T L:T", "L:T", "M:T", "M:T"},
};

// The order the builders run in; each starts the next when it ends.
constexpr int kChain[] = {4, 2, 3, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17};

// Gives the pattern built after n: 4 leads to 2 and 15 to 17. The loop stops one short of the end
// so that i + 1 stays inside the array; the last number, 17, and any number not in the chain give
// 0, which build_pattern takes as the end.
int next_in_chain(int n) {
  constexpr int count = static_cast<int>(sizeof(kChain) / sizeof(kChain[0]));
  for (int i = 0; i + 1 < count; ++i) {
    if (kChain[i] == n) return kChain[i + 1];
  }
  return 0;
}

// The result is a name that createemty compares, not a template. An unknown mark gives an empty
// name, for which createemty creates nothing. The views point at string literals, so they stay
// valid for the whole run.
std::string_view template_for(std::string_view mark) {
  if (mark == "T") return "makeemtyshipdie";
  if (mark == "S") return "makeemtyship";
  if (mark == "M") return "makeemtyshipdiemuving";
  if (mark == "b") return "makeembars_smore";
  if (mark == "B") return "makeembars_big";
  if (mark == "H") return "makeembars_biger";
  if (mark == "C") return "makeembridge";
  if (mark == "Cl") return "makeembridgeleft";
  if (mark == "Cr") return "makeembridgerigh";
  if (mark == "P") return "powerpoles";
  return {};
}

// The name views a literal from template_for, not the row text, so an entry does not depend on the
// row it was parsed from.
struct Entry {
  Makesupway::stylecreate style;
  std::string_view name;
};

// One row of the table, "L:T M:B", as lane styles and template names.
std::vector<Entry> parse_row(const char* row) {
  std::vector<Entry> out;
  if (!row) return out;
  std::string_view s(row);
  while (!s.empty()) {
    // For "L:T M:B" the first pass finds the space at 3, takes "L:T" and leaves "M:B"; the second
    // finds none, takes the rest and empties s, which ends the loop.
    const size_t space = s.find(' ');
    const std::string_view item = s.substr(0, space);
    s = space == std::string_view::npos ? std::string_view{} : s.substr(space + 1);
    // Items too short or without the colon are dropped without a message. The mark is everything
    // after the colon, so "M:Cr" gives "Cr".
    if (item.size() < 3 || item[1] != ':') continue;
    // Any letter other than L or M counts as the right lane.
    const Makesupway::stylecreate style =
        item[0] == 'L' ? Makesupway::left : (item[0] == 'M' ? Makesupway::betten : Makesupway::righ);
    out.push_back({style, template_for(item.substr(2))});
  }
  return out;
}

// The pattern lists and coin layouts, by the number drawn: the start-up draw uses the first 13,
// the run all 15.
constexpr int kDrawToPattern[15] = {4, 2, 3, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

float lane_x(Makesupway::stylecreate style) {
  return style == Makesupway::left ? lanes::kLeft : (style == Makesupway::betten ? lanes::kMiddle : lanes::kRight);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up

void Makesupway::remember(List& list, GameObject* o) {
  // Refs whose objects are gone are dropped only when the list is full, just before it would have
  // to grow. That keeps the scan rare, and the vector grows only if too few dead refs were found.
  if (list.size() == list.capacity()) std::erase_if(list, [](const engine::Ref<GameObject>& r) { return !r; });
  list.emplace_back(o);
}

void Makesupway::awake() {
  // The capacity also decides how often remember prunes: the coin list is first scanned only when
  // 1024 entries have been added without a clear.
  ManagerAllcoin.reserve(1024);
  ManagerAllitem.reserve(64);
  jet_trail_.reserve(64);  // a jetpack trail's nineteen rows of three
  long_trail_.reserve(512);
  Getthac();
  start_routine(CheckshowGameOject());
  makemap = this;
  valueofmap = 0;
  // The first step fires when the runner reaches z 100; update then raises the mark by 80 each
  // time, to 180, 260 and so on.
  checkshowx = 100;
  AlowlcreatecoinforFly = true;
  // Without the "hd" key the game counts as new: the how-to-play map is shown, and the start-up
  // routine leaves out the first of its two patterns.
  if (!engine::store().has_key("hd")) {
    isnewgame = true;
    if (MapHowToPlay) MapHowToPlay->set_active(true);
  }
}

// Lays the first scenery in five passes of 80 units each: two passes of ten 8-unit steps for Map1
// and Map2, then three passes of two 40-unit steps that create the pieces of map2, map21 and
// map22. After a pause it hides the built patterns and places the opening ones.
Routine Makesupway::CheckshowGameOject() {
  int m = 11;
  for (int i = 0; i < 5; ++i) {
    bettwen = i == 0 ? makesupwaymap1 : (i == 1 ? makesupwaymap2 : makesupwaymap3);
    if (i >= 2) m = 3;
    for (int j = 1; j < m; ++j) {
      co_await wait_seconds(0.01);
      if (!makesupway) continue;
      if (i == 0 || i == 1) {
        engine::Ref<GameObject>& section = i == 0 ? Map1 : Map2;
        // A negative z marks a section as not yet placed. Once it stands at zero or beyond, the
        // remaining steps of the pass leave it alone and only advance location.
        if (section && section->transform.position().z < 0) {
          section->set_active(true);
          section->transform.set_position({0, 0, location.z});
        }
      } else if (bettwen) {
        GameObject* copy = engine::instantiate(bettwen, location, transform().rotation());
        List& pieces = i == 2 ? map2 : (i == 3 ? map21 : map22);
        pieces.emplace_back(copy);
      }
      location.x = location.y = 0;
      // Measured from addlocation, the end of the pass before, so the step number gives the place
      // directly: with addlocation at 160 the two 40-unit steps end at 200 and 240.
      location.z = addlocation + static_cast<float>(j) * (m != 3 ? 8.0f : 40.0f);
    }
    if (i == 0) {
      // The builder chain runs beside this routine from here on. Starting 1000 units back keeps
      // the objects off the track while they are still active, until Enable hides them.
      start_routine(emty4(location.z - 1000));
      co_await wait_seconds(0.5);
    }
    addlocation = location.z;
  }

  // The builders fill allemty only at the end of their chain, and Enable hides only what is in
  // that list, so this pause has to outlast them. Sixteen builders of nine rows take at least 1.44
  // seconds when delayy is 0.01, and longer at low frame rates.
  co_await wait_seconds(3);
  Enable();
  engine::Random& rng = engine::random();
  int r = rng.range(0, 13);
  for (int k = 0; k < 2; ++k) {
    while (r == lasrandum) r = rng.range(0, 13);
    // Remembered even when the pass below is skipped, so the next draw differs from this one.
    lasrandum = r;
    // A new game skips the first pass and puts its single pattern 65 units further on, which
    // leaves the how-to-play stretch free of obstacles. Otherwise two patterns are placed, the
    // second with 80 more in distinctplayer.
    if (isnewgame) {
      if (k == 0) continue;
      distinctplayer += 65;
    }
    const int n = kDrawToPattern[r];
    RandumMapInThestartGame(mapemty[n], n);
    distinctplayer += 80;
  }
}

// These members hold world positions as plain numbers, so they do not move along with the scene's
// objects. A new member that keeps a position across frames has to be added here, or it will be
// off by the offset after a shift. Lengths such as distinct are left out, since a shift does not
// change them.
void Makesupway::on_world_shift(const glm::vec3& offset) {
  checkshowx += offset.z;
  usingflyitemtranform += offset.z;
  location += offset;
  addlocation += offset.z;
  checkshow += offset.z;
  locationemty += offset;
  tranformcoin += offset;
  tranformiteflybt += offset;
  tranformiteflyl += offset;
  tranformiteflyr += offset;
  tranformitem += offset;
}

void Makesupway::RandumMapInThestartGame(const List& list, int value) {
  for (size_t i = 0; i < list.size(); ++i) {
    GameObject* o = list[i].get();
    if (!o) continue;
    o->set_active(true);
    // The first object decides the move for the whole pattern, which keeps its shape. With that
    // object 900 units straight behind this one and distinctplayer at 80, everything moves 980 and
    // the first object lands 80 ahead.
    if (i == 0) distinct = glm::distance(o->transform.position(), transform().position()) + distinctplayer;
    o->transform.translate({0, 0, distinct});
    // Started after the translate, so the coins are measured from where the pattern now stands.
    if (i == 0) start_routine(Createcoinformap(value, o->transform.position().z));
  }
}

// ---------------------------------------------------------------------------------------------
// The distance trigger and the scenery rotation

void Makesupway::update() {
  Playermuving* p = Playermuving::player.get();
  if (!p) return;
  checkshow = p->transform().position().z;
  // At most one step is taken per frame; a runner who has passed two marks at once gets the second
  // step in the next frame.
  if (checkshow >= checkshowx) {
    checkshowx += 80;
    start_routine(randumallmap());
  }
}

// location.z is the front end of the laid scenery; a section goes exactly there and the end moves
// on by its 80 units.
void Makesupway::move_section(GameObject* section) {
  section->set_active(true);
  section->transform.set_position({0, 0, location.z});
  location.z += 80;
}

// Takes one turn of an eight-step round, moving the scenery whose turn it is, then passing the
// turn on and asking for a pattern. A turn whose scenery is missing or still too close moves
// nothing, yet the round and the pattern draw go on.
Routine Makesupway::randumallmap() {
  switch (valueofmap) {
    case 0:
      if (Map1) move_section(Map1.get());
      break;
    case 1:
      if (Map2) move_section(Map2.get());
      break;
    case 2:
    case 3:
    case 4: {
      List& pieces = valueofmap == 2 ? map2 : (valueofmap == 3 ? map21 : map22);
      // The first piece speaks for the whole group. Being more than 80 units behind the runner
      // means it can be taken away without the track vanishing under him.
      if (!pieces.empty() && pieces[0] && pieces[0]->transform.position().z < checkshow - 80) {
        for (auto& piece : pieces) {
          if (!piece) continue;
          piece->set_active(true);
          // Pieces are 40 units long, so the two made at start-up fill the same 80 units as a
          // whole section.
          piece->transform.set_position({0, 0, location.z});
          co_await wait_seconds(0.01);
          location.z += 40;
        }
      }
      break;
    }
    case 5:
    case 6: {
      engine::Ref<GameObject>& section = valueofmap == 5 ? Map6hamcho : Map5;
      if (section && section->transform.position().z < checkshow - 80) move_section(section.get());
      break;
    }
    case 7:
      if (Map4 && Map4->transform.position().z < checkshow - 80) {
        Map4->transform.set_position({0, 0, location.z});
        Map4->set_active(true);
        location.z += 80;
      }
      // Draws again which of the three variants is shown for the next time round, whether or not
      // Map4 was moved.
      Getthac();
      break;
    default:
      break;
  }
  valueofmap += 1;
  if (valueofmap == 8) valueofmap = 0;
  randumtheemty();
}

// ---------------------------------------------------------------------------------------------
// Pattern choice and placement

void Makesupway::randumtheemty() {
  // Three conditions hold a pattern back: the runner is near Map4, a long flight still has far to
  // go, or another pattern was started less than half a second ago.
  if (Map4) {
    const float z4 = Map4->transform.position().z;
    // With Map4 at z 400, no pattern is placed while checkshow lies between 280 and 410.
    if (checkshow > z4 - 120 && checkshow < z4 + 10) {
      Getthac();
      return;
    }
  }
  // While the long flight is on and its last coin is more than 120 units ahead, the runner is
  // above the obstacles; patterns resume as he nears the end.
  if (ManageritemFlags::baylongcoin && coinend && Playermuving::player &&
      coinend->transform.position().z - 120 > Playermuving::player->transform().position().z) {
    return;
  }
  // The distance trigger and both revival routines end up here. The flag lets one of them through
  // and whatcallbackmap sets it again, so calls close together place one pattern rather than two
  // over each other.
  if (!call) return;
  call = false;
  start_routine(whatcallbackmap());
  engine::Random& rng = engine::random();
  int r = rng.range(0, 15);
  while (r == lasrandum) r = rng.range(0, 15);
  lasrandum = r;
  const int n = kDrawToPattern[r];
  // The routine reads the list over many frames, so it gets the address of the member list and not
  // of anything local to this call.
  start_routine(Randummap(&mapemty[n], n));
}

Routine Makesupway::whatcallbackmap() {
  co_await wait_seconds(0.5);
  call = true;
}

Routine Makesupway::Randummap(const List* list, int mapformake) {
  // The move is kept per placement: a placement still under way while the next one begins
  // must go on moving its own pattern by its own distance.
  float move = 0;
  // One object is moved per frame, which spreads the cost of a large pattern. The list must
  // therefore keep its order and its first object while this runs.
  for (size_t i = 0; i < list->size(); ++i) {
    co_await next_frame();
    GameObject* o = (*list)[i].get();
    if (!o) continue;
    o->set_active(true);
    if (i == 0) {
      // update has already raised checkshowx, so the aim lies past the next mark: a step fired at
      // 100 leaves 180 there and aims at z 196. The distance has no sign; the direction of the
      // move comes from backtobehigh.
      DistanceTranslate = glm::distance(o->transform.position(), vec3(0, 0, checkshowx + 16));
      move = DistanceTranslate;
    }
    o->transform.translate({0, 0, move * backtobehigh});
    // During a long flight the pattern comes without coins, since the flight lays its own trail.
    if (i == 0 && !ManageritemFlags::baylongcoin)
      start_routine(Createcoinformap(mapformake, o->transform.position().z));
  }
}

// The three variants share one draw, so exactly one of those present is chosen to show; if the
// chosen one is missing, none does.
void Makesupway::Getthac() {
  const int r = engine::random().range(0, 3);
  if (tha1) tha1->set_active(r == 0);
  if (th2) th2->set_active(r == 1);
  if (th3) th3->set_active(r == 2);
}

// Deactivates the pattern objects instead of destroying them. They are created once and used
// again, and the placement routines switch them back on.
void Makesupway::Enable() {
  for (auto& o : allemty) {
    if (o) o->set_active(false);
  }
}

// ---------------------------------------------------------------------------------------------
// Obstacle patterns

Makesupway::List* Makesupway::list_named(std::string_view namemap) {
  constexpr std::string_view prefix = "mapemty";
  if (namemap.substr(0, prefix.size()) != prefix) return nullptr;
  const std::string_view digits = namemap.substr(prefix.size());
  // Two digits at most, which also keeps n from overflowing in the loop below.
  if (digits.empty() || digits.size() > 2) return nullptr;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return nullptr;
    n = n * 10 + (c - '0');
  }
  // Each list has a single accepted spelling: "mapemty7" gives list 7, while "mapemty07",
  // "mapemty0" and "mapemty21" give null.
  if (n < 1 || n > 20 || (digits.size() == 2 && digits[0] == '0')) return nullptr;
  return &mapemty[static_cast<size_t>(n)];
}

void Makesupway::createemty(std::string_view name, stylecreate style, std::string_view namemap) {
  // With an unknown list name the object is still created, but its ref goes into this local list
  // and is dropped on return.
  List scratch;
  List* target = list_named(namemap);
  if (!target) target = &scratch;
  if (name == "makeemtyshipdie") {
    // Stopped trains change model in blocks of ten: counts 1 to 10 take the first template and 11
    // to 20 the second. The choice comes before the reset, so the twentieth still gets the second.
    cchangeship += 1;
    makeemtyshipdie = cchangeship > 10 ? makeemtyshipdie2 : makeemtyshipdie1;
    if (cchangeship >= 20) cchangeship = 0;
  }
  const engine::Template* t = nullptr;
  if (name == "makeemtyshipdie") {
    t = &makeemtyshipdie;
    locationemty.x = lane_x(style);
    locationemty.y = 1.6f;
  } else if (name == "makeemtyship") {
    t = &makeemtyship;
    locationemty.x = lane_x(style);
    locationemty.y = 0.6f;
  } else if (name == "makeemtyshipdiemuving") {
    // Keeps the height of whatever was created just before it.
    t = &makeemtyshipdiemuving;
    locationemty.x = lane_x(style);
  } else if (name == "makeembars_smore") {
    t = &makeembars_smore;
    locationemty.x = lane_x(style);
    locationemty.y = 0.5f;
  } else if (name == "makeembars_big") {
    t = &makeembars_big;
    locationemty.x = lane_x(style);
    locationemty.y = 1.4f;
  } else if (name == "makeembars_biger") {
    t = &makeembars_biger;
    locationemty.x = lane_x(style);
    locationemty.y = 2.0f;
  } else if (name == "powerpoles") {
    t = &powerpoles;
    // Poles stand half a lane from the middle, so they do not use lane_x. Any style but left, the
    // middle included, goes to the right side.
    locationemty.x = style == left ? -1.25f : 1.25f;
    locationemty.y = 2.0f;
  } else if (name == "makeembridge" || name == "makeembridgeleft" || name == "makeembridgerigh") {
    t = name == "makeembridge" ? &makeembridge : (name == "makeembridgeleft" ? &makeembridgeleft : &makeembridgerigh);
    // Bridges span the track and stay centred; here the style picks the height, not a lane.
    locationemty.x = 0;
    locationemty.y = style == betten ? 2.4f : 6.0f;
  }
  // An unknown name or an empty template creates nothing. For an empty template the cursor has
  // already taken the new x and height, and a moving train created next would keep that height.
  if (!t || !*t) return;
  GameObject* o = engine::instantiate(*t, locationemty, transform().rotation());
  if (o) target->emplace_back(o);
}

// Numbers without a case, 16 among them, start nothing, so a chain handed such a number would stop
// there.
void Makesupway::begin_builder(int n, float z0) {
  switch (n) {
    case 1:
      start_routine(emty1(z0));
      break;
    case 2:
      start_routine(emty2(z0));
      break;
    case 3:
      start_routine(emty3(z0));
      break;
    case 4:
      start_routine(emty4(z0));
      break;
    case 5:
      start_routine(emty5(z0));
      break;
    case 6:
      start_routine(emty6(z0));
      break;
    case 7:
      start_routine(emty7(z0));
      break;
    case 8:
      start_routine(emty8(z0));
      break;
    case 9:
      start_routine(emty9(z0));
      break;
    case 10:
      start_routine(emty10(z0));
      break;
    case 11:
      start_routine(emty11(z0));
      break;
    case 12:
      start_routine(emty12(z0));
      break;
    case 13:
      start_routine(emty13(z0));
      break;
    case 14:
      start_routine(emty14(z0));
      break;
    case 15:
      start_routine(emty15(z0));
      break;
    case 17:
      start_routine(emty17(z0));
      break;
    default:
      break;
  }
}

// These are plain functions that hand on build_pattern's routine, not coroutines of their own, so
// they add no wait.
Routine Makesupway::emty1(float z0) { return build_pattern(1, z0); }
Routine Makesupway::emty2(float z0) { return build_pattern(2, z0); }
Routine Makesupway::emty3(float z0) { return build_pattern(3, z0); }
Routine Makesupway::emty4(float z0) { return build_pattern(4, z0); }
Routine Makesupway::emty5(float z0) { return build_pattern(5, z0); }
Routine Makesupway::emty6(float z0) { return build_pattern(6, z0); }
Routine Makesupway::emty7(float z0) { return build_pattern(7, z0); }
Routine Makesupway::emty8(float z0) { return build_pattern(8, z0); }
Routine Makesupway::emty9(float z0) { return build_pattern(9, z0); }
Routine Makesupway::emty10(float z0) { return build_pattern(10, z0); }
Routine Makesupway::emty11(float z0) { return build_pattern(11, z0); }
Routine Makesupway::emty12(float z0) { return build_pattern(12, z0); }
Routine Makesupway::emty13(float z0) { return build_pattern(13, z0); }
Routine Makesupway::emty14(float z0) { return build_pattern(14, z0); }
Routine Makesupway::emty15(float z0) { return build_pattern(15, z0); }
Routine Makesupway::emty17(float z0) { return build_pattern(17, z0); }

// Creates pattern n row by row and then starts the next builder. The chain matters because all
// builders write the same locationemty: two at once would overwrite each other's row between the
// wait and the creation.
Routine Makesupway::build_pattern(int n, float z0) {
  const std::string namemap = "mapemty" + std::to_string(n);
  const engine::HeldZ from(z0);
  if (n == 2) co_await next_frame();
  for (int r = 1; r <= kRows; ++r) {
    // Row 1 lies 8 units past the start and row 9 lies 72 past it. The z goes into a member before
    // the wait, so on_world_shift carries it along if the world moves meanwhile.
    locationemty.z = from.get() + 8.0f * static_cast<float>(r);
    co_await wait_seconds(delayy);
    // Builder 4's item stays where the pattern was built, behind the start line: it never
    // moves with the pattern.
    if (n == 4 && r == 6)
      start_routine(createallitem(from.get() + 33, static_cast<int>(createitemposition::jumpupbetten)));
    for (const Entry& e : parse_row(kPatternRows[n][r - 1])) {
      // Builder 2 lays the right-lane trains of its second half only while the train
      // template is there.
      if (n == 2 && r >= 5 && e.style == righ && e.name == "makeemtyshipdie" && !makeemtyshipdie) continue;
      createemty(e.name, e.style, namemap);
    }
  }
  const int next = next_in_chain(n);
  if (next != 0) {
    // Later builders start 500 units behind the scenery's current end, read at this moment, while
    // the start-up routine may still be advancing it.
    begin_builder(next, location.z - 500);
  } else {
    // Only the last builder collects the lists. Until then allemty stays without the patterns, and
    // neither Enable nor the revival shift reaches them.
    for (int k = 1; k <= 17; ++k) Addallitem(mapemty[static_cast<size_t>(k)]);
  }
}

// Copies the refs, so an object is reachable both through its pattern's list and through allemty.
void Makesupway::Addallitem(const List& list) {
  for (const auto& o : list) allemty.push_back(o);
}

// ---------------------------------------------------------------------------------------------
// Coins

namespace {

using Style = Makesupway::stylecreatecoin;
using Start = Makesupway::stylecreatecoinposisition;
using Spot = Makesupway::createitemposition;

// One entry of a layout: a figure (`count` coins of `style` from `start`) or, with `spot` set,
// an item spot; `dz` is measured from the pattern's first object.
struct Figure {
  Start start;
  Style style;
  int count;
  float dz;
  int spot = -1;
};
// Start, style and count are only fillers here; Createcoinformap looks at spot first and ignores
// the rest.
constexpr Figure item(Spot s, float dz) { return {Start::bettwen, Style::line, 0, dz, static_cast<int>(s)}; }

constexpr Figure L(Start s, int n, float dz) { return {s, Style::line, n, dz}; }
constexpr Figure U(Start s, int n, float dz) { return {s, Style::up, n, dz}; }
// The count is fixed at 3 because Createitem lays three coins for a slide whatever it is given.
constexpr Figure ToL(Start s, float dz) { return {s, Style::backtolef, 3, dz}; }
constexpr Figure ToR(Start s, float dz) { return {s, Style::backtoright, 3, dz}; }

constexpr Start kL = Start::left, kB = Start::bettwen, kR = Start::right;
constexpr Start kLu = Start::leftup, kBu = Start::betwenup, kRu = Start::rightup;

// The coin layout of every obstacle pattern, figure by figure in the order they are laid. Each
// layout threads its lines between that pattern's obstacles and lifts its arcs over them.
// Layout 4's figures start 26 units further on than its table of rows would suggest; the
// offsets here already carry it.
const std::vector<Figure> kLayouts[18] = {
    {},
    /* 1 */ {L(kB, 3, -6), ToR(kB, 0), L(kR, 5, 6), ToL(kR, 16), U(kL, 8, 35), U(kRu, 8, 45)},
    /* 2 */ {L(kB, 5, 0), L(kL, 5, 31), ToL(kB, 25), U(kB, 8, 10), L(kR, 8, 0), item(Spot::righ, 0)},
    /* 3 */ {L(kLu, 8, 25), L(kR, 15, 0), L(kRu, 8, 50)},
    /* 4 */
    {U(kBu, 8, 19), L(kBu, 6, 6), L(kBu, 6, 46), U(kRu, 8, 19), U(kLu, 8, 19), item(Spot::jumpupbetten, 26)},
    /* 5 */ {L(kB, 4, 15), L(kL, 4, 15), L(kR, 10, 3), U(kR, 8, 25), item(Spot::betten, 18), L(kL, 8, 40)},
    /* 6 */
    {L(kBu, 8, 10), U(kRu, 8, 10), U(kLu, 8, 10), L(kBu, 8, 40), U(kRu, 8, 44), U(kLu, 8, 44),
     item(Spot::jumpupbetten, 50)},
    /* 7 */ {L(kB, 5, 20), L(kR, 10, 35), L(kL, 12, 35), item(Spot::betten, 26)},
    /* 8 */ {L(kL, 3, 20), L(kR, 3, 20), U(kB, 8, 25), item(Spot::betten, 26)},
    /* 9 */ {L(kL, 3, 20), L(kR, 3, 20), L(kB, 3, 6), U(kB, 8, 25), item(Spot::betten, 26)},
    /* 10 */ {L(kB, 3, 20), ToR(kL, 6), item(Spot::betten, 26), L(kL, 8, 30), L(kR, 8, 30)},
    /* 11 */ {L(kB, 4, 10), U(kB, 8, 18), L(kL, 8, 50)},
    /* 12 */ {L(kL, 3, 11), L(kB, 8, 40), U(kB, 8, 24)},
    /* 13 */ {L(kBu, 4, 30), ToL(kB, 6), item(Spot::jumpupbetten, 40), U(kB, 8, -6)},
    /* 14: the three roof coins on the right are laid twice */
    {L(kR, 4, 34), ToL(kR, 42), L(kL, 4, 34), L(kB, 8, 48), ToR(kL, 42), L(kRu, 3, 4), L(kLu, 3, 4), L(kRu, 3, 4)},
    /* 15 */
    {L(kB, 3, -4), ToL(kB, 1), L(kL, 3, 8), ToR(kL, 12), L(kB, 3, 18), ToR(kB, 22), L(kR, 6, 28), ToL(kR, 38),
     L(kB, 3, 44), item(Spot::lef, 50)},
    /* 16 */ {L(kL, 10, 0), L(kB, 4, 1)},
    /* 17 */ {L(kB, 8, 1), U(kB, 8, 18), L(kRu, 8, 10), L(kLu, 8, 10)},
};

// In front of a revived runner, by the number drawn; all figures start at the same z.
const std::vector<Figure> kReviveFigures[6] = {
    {L(kR, 5, 0), L(kB, 5, 0), L(kL, 5, 0)},
    {L(kR, 5, 0), L(kL, 5, 0)},
    {L(kB, 5, 0), L(kL, 5, 0)},
    {L(kB, 5, 0), L(kR, 5, 0)},
    {U(kB, 8, 0), L(kR, 8, 0)},
    {U(kB, 8, 0), U(kL, 8, 0), U(kR, 8, 0)},
};

constexpr float kFlightHeight = 14.5f;
// Rows 2 units apart put the last one 36 units past the first.
constexpr int kJetpackRows = 19;
constexpr float kTrailStep = 2.0f;

}  // namespace

// An empty template gives null. The trails store that null as well, so positions in their lists
// still match the coin numbers.
GameObject* Makesupway::make_from(const engine::Template& t, vec3 at) {
  if (!t) return nullptr;
  return engine::instantiate(t, at, transform().rotation());
}

GameObject* Makesupway::make_coin(vec3 at) { return make_from(makeitemcoin, at); }

// Lays one figure with the shared cursor tranformcoin. Several of these routines can run in the
// same frame, and they do not disturb each other because nothing after the first wait suspends
// again; a wait added further down would let another figure move the cursor halfway.
Routine Makesupway::Createitem(int value, float tranformz, int style, int styleposison) {
  const engine::HeldZ from(tranformz);
  co_await next_frame();
  tranformcoin.z = from.get();
  // x, y of each start position; `foritemfle` (and anything unknown) keeps the previous ones.
  constexpr vec3 kStarts[6] = {{lanes::kLeft, 0.5f, 0}, {lanes::kMiddle, 0.5f, 0}, {lanes::kRight, 0.5f, 0},
                               {lanes::kLeft, 3.6f, 0}, {lanes::kMiddle, 3.6f, 0}, {lanes::kRight, 3.6f, 0}};
  // The table is indexed by the value of stylecreatecoinposisition, so its order must follow that
  // enum.
  if (styleposison >= 0 && styleposison < 6) {
    tranformcoin.x = kStarts[styleposison].x;
    tranformcoin.y = kStarts[styleposison].y;
  }
  const auto lay = [this] {
    if (GameObject* c = make_coin(tranformcoin)) remember(ManagerAllcoin, c);
  };
  switch (static_cast<stylecreatecoin>(style)) {
    case stylecreatecoin::line:
      for (int i = 0; i < value; ++i) {
        lay();
        tranformcoin.z += 2;
      }
      break;
    case stylecreatecoin::backtolef:
    case stylecreatecoin::backtoright: {
      // A slide is one lane over three coins, whatever count was asked for.
      const float dx = static_cast<stylecreatecoin>(style) == stylecreatecoin::backtolef ? -1.25f : 1.25f;
      // The coins stand 0, 1.25 and 2.5 units to the side of the start, 2 units apart in z.
      for (int i = 0; i < 3; ++i) {
        lay();
        tranformcoin.z += 2;
        tranformcoin.x += dx;
      }
      break;
    }
    case stylecreatecoin::up: {
      // For 8 coins h is 5: the first four are laid at 0, 1, 2 and 3 above the start, then the
      // cursor comes down before each of the others, giving 3, 2, 1 and 0. The arc is symmetric
      // and its top is two coins wide.
      const int h = (value + 2) / 2;  // the smallest integer not below (value + 1) / 2
      for (int i = 1; i <= value; ++i) {
        if (i < h) {
          lay();
          tranformcoin.y += 1;
        } else {
          tranformcoin.y -= 1;
          lay();
        }
        tranformcoin.z += 1.6f;
      }
      break;
    }
    default:
      break;
  }
}

Routine Makesupway::Createcoinformap(int map, float tranormzz) {
  // Keeps the index inside kLayouts, whose entry 0 is only a placeholder.
  if (map < 1 || map > 17) co_return;
  const engine::HeldZ from(tranormzz);
  for (const Figure& f : kLayouts[map]) {
    if (f.spot >= 0) {
      start_routine(createallitem(from.get() + f.dz, f.spot));
    } else {
      // In layout 1 the line of three starts at -6 and covers -6, -4 and -2; the slide to the
      // right goes on at 0, 2 and 4, and the right-lane line at 6. The offsets join the figures
      // into one path, so changing a count means moving what follows.
      start_routine(Createitem(f.count, from.get() + f.dz, static_cast<int>(f.style), static_cast<int>(f.start)));
    }
    co_await wait_seconds(timedelay);
  }
}

// Both trails call this after their cursors have taken the last step, so the three items lie 2
// units past the final coins.
void Makesupway::trail_power_ups(const engine::Template& mid, const engine::Template& l, const engine::Template& r) {
  make_from(mid, tranformiteflybt);
  make_from(l, tranformiteflyl);
  make_from(r, tranformiteflyr);
}

Routine Makesupway::creacoinforitemfly(float tranformzst) {
  tranformiteflybt = {lanes::kMiddle, kFlightHeight, tranformzst};
  tranformiteflyl = {lanes::kLeft, kFlightHeight, tranformzst};
  tranformiteflyr = {lanes::kRight, kFlightHeight, tranformzst};
  List& trail = jet_trail_;
  trail.clear();
  for (int row = 0; row < kJetpackRows; ++row) {
    co_await wait_seconds(0.005);
    const bool last = row == kJetpackRows - 1;
    // The order middle, left, right counts: after 19 rows the list holds 57 entries, and entry 54,
    // the third from the end, is taken below as the last row's middle coin.
    for (const vec3* at : {&tranformiteflybt, &tranformiteflyl, &tranformiteflyr}) {
      // The last row's middle coin comes with the box that ends the flight.
      const bool end = last && at == &tranformiteflybt && makecoinjetend;
      trail.emplace_back(end ? make_from(makecoinjetend, *at) : make_coin(*at));
    }
    for (vec3* at : {&tranformiteflybt, &tranformiteflyl, &tranformiteflyr}) at->z += kTrailStep;
  }
  co_await wait_seconds(0.005);
  switch (engine::random().range(0, 4)) {
    case 0:
      trail_power_ups(makeitemhutcoin, makeitembaylong, makeitemx2coin);
      break;
    case 1:
      trail_power_ups(makeitembaylong, makeitemx2coin, makeitemvan);
      break;
    case 2:
      trail_power_ups(makeitemx2coin, makeitemvan, makeitembox);
      break;
    default:
      trail_power_ups(makeitemvan, makeitembox, makeitemkey);
      break;
  }
  // The last row ends the flight; its middle coin reaches from under the track to above the
  // flight, so the runner meets it whether he is still up or already down.
  for (size_t i = trail.size() - 3; i < trail.size(); ++i) {
    // Chekdestroi recognises the end of the flight by this name, so all three coins of the row
    // carry it and any of them can trigger the end once it falls behind the runner.
    if (trail[i]) trail[i]->set_name(std::string(tags::coinend_name));
  }
  if (GameObject* middle = trail[trail.size() - 3].get(); middle && !makecoinjetend) {
    middle->add<engine::BoxCollider>(vec3(18, 273, 4), vec3(-0.177f, -120, 2.467f))->set_trigger(true);
  }
  for (auto& c : trail) remember(ManagerAllcoin, c.get());
  trail.clear();
}

Routine Makesupway::createcoinforitemflylong(float tranformzst) {
  const int level = managerdata::manager ? managerdata::manager->GetDataItemFly() : 0;
  // Level 0 gives 150 coins and level 2 gives 240; at 2 units each that is a trail of 300 or 480
  // units. Negative levels count as 0, so the trail is not empty.
  const int n = 150 + 45 * std::max(level, 0);
  // The trail buffer and the cursors are shared, so a second long trail is refused until this one
  // is complete and the flag is set again at the end.
  if (!AlowlcreatecoinforFly) co_return;
  AlowlcreatecoinforFly = false;
  tranformiteflybt = {lanes::kMiddle, kFlightHeight, tranformzst};
  tranformiteflyl = {lanes::kLeft, kFlightHeight, tranformzst};
  tranformiteflyr = {lanes::kRight, kFlightHeight, tranformzst};
  vec3 current = tranformiteflybt;
  List& trail = long_trail_;
  trail.clear();
  trail.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float was = current.x;
    // The lane is drawn anew at every tenth coin. The same lane may come up again, and then the
    // trail simply runs straight on.
    const bool turn = i > 0 && i % 10 == 0;
    if (turn) {
      const int r = engine::random().range(0, 3);
      current = r == 2 ? tranformiteflyr : (r == 1 ? tranformiteflybt : tranformiteflyl);
    }
    // The last coin comes with the box that ends the flight.
    GameObject* c = i == n - 1 && makecoinlongend ? make_from(makecoinlongend, current) : make_coin(current);
    trail.emplace_back(c);
    if (ManageritemFlags::usingbayitembuy && i == n - 1) usingflyitemtranform = current.z + 2;
    // The exact comparison of floats works because both values are copies of the same lane
    // constants, not results of arithmetic.
    if (turn && was != current.x) {
      // The coins just before a lane change lead into the new lane: half a lane for one lane
      // over, three coins across for the far lane.
      const auto shift = [&trail, i](int back, float x) {
        // Turns begin at coin 10 and reach back three at most, so the index stays valid.
        if (GameObject* o = trail[static_cast<size_t>(i - back)].get()) {
          vec3 p = o->transform.position();
          p.x = x;
          o->transform.set_position(p);
        }
      };
      const float now = current.x;
      if ((was == lanes::kLeft && now == lanes::kMiddle) || (was == lanes::kMiddle && now == lanes::kLeft)) {
        shift(1, -1.25f);
      } else if ((was == lanes::kMiddle && now == lanes::kRight) || (was == lanes::kRight && now == lanes::kMiddle)) {
        shift(1, 1.25f);
      } else if (was == lanes::kLeft && now == lanes::kRight) {
        // For a turn at coin 20 from left to right, coin 17 moves to -1.25, coin 18 to 0 and coin
        // 19 to 1.25, a slanting line into the new lane.
        shift(1, 1.25f);
        shift(2, 0);
        shift(3, -1.25f);
      } else if (was == lanes::kRight && now == lanes::kLeft) {
        shift(1, -1.25f);
        shift(2, 0);
        shift(3, 1.25f);
      }
    }
    current.z += kTrailStep;
    for (vec3* at : {&tranformiteflybt, &tranformiteflyl, &tranformiteflyr}) at->z += kTrailStep;
    if (i == n - 1) {
      switch (engine::random().range(0, 4)) {
        case 0:
          trail_power_ups(makeitemhutcoin, makeitemx2coin, makeitemx2coin);
          break;
        case 1:
          trail_power_ups(makeitembox, makeitemx2coin, makeitemvan);
          break;
        case 2:
          trail_power_ups(makeitemx2coin, makeitemvan, makeitembox);
          break;
        default:
          trail_power_ups(makeitemvan, makeitembox, makeitemkey);
          break;
      }
    }
    // current is a local, which on_world_shift cannot reach, while the three cursors are members
    // and are moved there. Adding the shift that happened during the wait keeps all four at the
    // same z.
    const double shifted = engine::world_shift_total().z;
    co_await wait_seconds(0.01);
    current.z += static_cast<float>(engine::world_shift_total().z - shifted);  // it moves with the world
  }
  // The last coin ends the long flight: a tall, deep box so the runner cannot slip past it.
  if (GameObject* last = trail.back().get(); last && !makecoinlongend) {
    last->set_name(std::string(tags::coinendtem2_name));
    last->add<engine::BoxCollider>(vec3(20, 307, 20.1f), vec3(-0.389f, -100, 9.8f))->set_trigger(true);
    if (auto* sphere = last->get<engine::SphereCollider>()) sphere->set_center({0, 0, 4.4f});
  }
  // randumtheemty compares this coin's distance with the runner to decide when patterns may come
  // back.
  coinend = trail.back();
  for (auto& c : trail) remember(ManagerAllcoin, c.get());
  trail.clear();
  AlowlcreatecoinforFly = true;
}

Routine Makesupway::CreateCoinWenDie(float ztranform) {
  const int r = engine::random().range(0, 6);
  const engine::HeldZ from(ztranform);
  for (const Figure& f : kReviveFigures[r]) {
    // The figures lie side by side, so all take the same z and their dz is not used.
    start_routine(Createitem(f.count, from.get(), static_cast<int>(f.style), static_cast<int>(f.start)));
    co_await wait_seconds(timedelay);
  }
}

Routine Makesupway::CreaTeCoinInmap5() {
  if (!ismakecoin || !Map4) co_return;
  // Closed for the whole laying and ten seconds more, so repeated calls while the runner is in the
  // section do not put coins on top of each other.
  ismakecoin = false;
  const engine::HeldZ z4(Map4->transform.position().z);
  for (float dz : {30.0f, 48.0f, 60.0f}) {
    start_routine(Createitem(3, z4.get() + dz, static_cast<int>(stylecreatecoin::line),
                             static_cast<int>(stylecreatecoinposisition::bettwen)));
    // The last group needs no pause after it, as the long wait follows at once.
    if (dz != 60.0f) co_await wait_seconds(timedelay);
  }
  co_await wait_seconds(10);
  ismakecoin = true;
}

// ---------------------------------------------------------------------------------------------
// Item spots

namespace {

// x and y of each item spot position; NAN keeps the height of the spot before.
struct SpotPlace {
  float x, y;
};
// Indexed by the value of createitemposition, so the order of the entries must follow that enum.
constexpr SpotPlace kSpotPlaces[12] = {
    {lanes::kLeft, 0.7f}, {lanes::kRight, 0.7f}, {lanes::kMiddle, 0.7f},  // on the ground
    {lanes::kLeft, 4.0f}, {lanes::kRight, 4.0f}, {lanes::kMiddle, 4.0f},  // on a train roof
    {lanes::kLeft, NAN},  {lanes::kRight, NAN},  {lanes::kMiddle, NAN},   // at the last height
    {lanes::kLeft, 6.7f}, {lanes::kRight, 6.7f}, {lanes::kMiddle, 6.7f},  // a jump above a roof
};

// The draw of one spot, r in [0, 16): six of the sixteen leave the spot empty and the gun has
// two, so guns turn up twice as often as any other power-up.
constexpr const char* kSpotDraw[16] = {"x2coin", "giay",  "hutcoin", "baycoin", "baylongcoin", "key",
                                       "box",    "van",   "gun",     "gun",     nullptr,       nullptr,
                                       nullptr,  nullptr, nullptr,   nullptr};

}  // namespace

const engine::Template& Makesupway::item_template(std::string_view drawname) const {
  // A lasting empty template, so that an unknown name can still be answered with a reference the
  // caller may test.
  static const engine::Template none;
  if (drawname == "x2coin") return makeitemx2coin;
  if (drawname == "giay") return makeitemnhay;
  if (drawname == "hutcoin") return makeitemhutcoin;
  if (drawname == "baycoin") return makeitembay;
  if (drawname == "baylongcoin") return makeitembaylong;
  if (drawname == "key") return makeitemkey;
  if (drawname == "box") return makeitembox;
  if (drawname == "van") return makeitemvan;
  if (drawname == "gun") return makeitemgun;
  return none;
}

Routine Makesupway::createallitem(float transformz, int stylecreate) {
  tranformitem.z = transformz;
  if (stylecreate >= 0 && stylecreate < 12) {
    const SpotPlace& at = kSpotPlaces[stylecreate];
    tranformitem.x = at.x;
    // The height stays in tranformitem between calls, so a spot without its own height depends on
    // which spot was handled before it.
    if (!std::isnan(at.y)) tranformitem.y = at.y;
  } else {
    engine::log::warn("item spot: unknown position {}, the item stays where the last one was", stylecreate);
  }
  const char* drawn = kSpotDraw[engine::random().range(0, 16)];
  if (drawn) {
    const engine::Template& t = item_template(drawn);
    if (t) {
      if (GameObject* item = engine::instantiate(t, tranformitem, transform().rotation()))
        remember(ManagerAllitem, item);
    }
  }
  // Placement is finished before this single wait, so the shared tranformitem cannot change
  // between being set and being used. The wait is also what makes the function a coroutine.
  co_await next_frame();
}

// ---------------------------------------------------------------------------------------------
// Clean-up

Routine Makesupway::MuvingbackAllemtyWendie() {
  if (!callback) co_return;
  Playermuving::isplay = false;
  co_await next_frame();
  for (auto& o : allemty) {
    // All objects move by the same amount, so the patterns keep their shape. Randummap later
    // measures a distance without a sign, which makes it matter on which side of its aim they
    // stand.
    if (o) o->transform.translate({0, 0, muving});
  }
  Enable();
  // Started before the new coins: a frame later it destroys whatever ManagerAllcoin holds, and
  // coins laid ahead of that would go too.
  start_routine(Delaydestroi());
  randumtheemty();
  start_routine(delaycallback());
  if (MapHowToPlay) MapHowToPlay->set_active(false);
  Playermuving* p = Playermuving::player.get();
  if (!p) co_return;
  start_routine(CreateCoinWenDie(p->transform().position().z + 16));
  p->start_routine(p->backtotruposison());
  if (Map4) {
    const float z4 = Map4->transform.position().z;
    const vec3 at = p->transform().position();
    // A runner inside the first 90 units of Map4 is moved to its middle, 85 units in: with Map4 at
    // 400, from z 430 to 485. His height is kept.
    if (at.z > z4 && at.z < z4 + 90) p->transform().set_position({0, at.y, z4 + 85});
  }
}

Routine Makesupway::MuvingbackAllemtyWenhaveitemVan(bool checkvan) {
  if (!alowback) co_return;
  // Blocks a second run until delay sets the flag again, 0.2 seconds after the move is done.
  alowback = false;
  // With checkvan set the run goes on during the clean-up; otherwise it stops here and resumes
  // below.
  if (!checkvan) Playermuving::isplay = false;
  co_await wait_seconds(0.02);
  for (auto& o : allemty) {
    if (o) o->transform.translate({0, 0, muving});
  }
  co_await wait_seconds(0.2);
  Enable();
  start_routine(Delaydestroi());
  randumtheemty();
  Playermuving::isplay = true;
  if (MapHowToPlay) MapHowToPlay->set_active(false);
  Playermuving* p = Playermuving::player.get();
  if (p) start_routine(CreateCoinWenDie(p->transform().position().z + 16));
  start_routine(delay(checkvan));
  if (!p) co_return;
  p->start_routine(p->backtotruposison());
  if (Map4) {
    const float z4 = Map4->transform.position().z;
    const vec3 at = p->transform().position();
    if (at.z > z4 && at.z < z4 + 90) p->transform().set_position({0, at.y, z4 + 90});
  }
}

// Hides the listed coin pieces at once but destroys the laid coins and items a frame later.
// Entries already collected or gone are skipped, and clearing the lists afterwards leaves no dead
// refs behind.
Routine Makesupway::Delaydestroi() {
  for (auto& o : hidecoin) {
    if (o) o->set_active(false);
  }
  co_await next_frame();
  for (auto& c : ManagerAllcoin) {
    if (c) engine::destroy(c);
  }
  ManagerAllcoin.clear();
  for (auto& i : ManagerAllitem) {
    if (i) engine::destroy(i);
  }
  ManagerAllitem.clear();
}

// Returns at once; the coins and items are still there until the routine's next frame.
void Makesupway::Deletecoin() { start_routine(Delaydestroi()); }

Routine Makesupway::delay(bool /*checkvan*/) {
  co_await wait_seconds(0.2);
  alowback = true;
  Playermuving::isplay = true;
}

Routine Makesupway::delaycallback() {
  co_await wait_seconds(0.5);
  callback = true;
}

}  // namespace game
