#pragma once
// The track generator: lays the scenery sections end to end ahead of the runner in a fixed
// rotation, builds the sixteen obstacle patterns once far behind the start line and moves one
// of them in front of the runner every 80 units, and clears the track when the runner comes
// back after a death or a lost hoverboard. Nothing but coins and items is created during a run:
// scenery and obstacles are only moved, shown and hidden.
#include <array>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world_shift.h"

namespace game {

class Makesupway : public engine::Behaviour, public engine::WorldShiftListener {
 public:
  using List = std::vector<engine::Ref<engine::GameObject>>;

  // Lane styles of an obstacle.
  enum stylecreate { left = 0, betten = 1, righ = 2 };
  // Coin figures, and where their first coin lies (x and y; `foritemfle` keeps the previous
  // figure's).
  enum class stylecreatecoin { line = 0, backtolef = 1, backtoright = 2, up = 3 };
  enum class stylecreatecoinposisition {
    left = 0,
    bettwen = 1,
    right = 2,
    leftup = 3,
    betwenup = 4,
    rightup = 5,
    foritemfle = 6
  };
  // Item spots of the coin layouts.
  enum class createitemposition {
    lef = 0,
    righ = 1,
    betten = 2,
    lefup = 3,
    righup = 4,
    bettenup = 5,
    jumpleft = 6,
    jupmrifht = 7,
    jumpbetten = 8,
    jumpupleft = 9,
    jumpupright = 10,
    jumpupbetten = 11
  };

  // --- class-level values (one copy for the process) ---
  static inline engine::Ref<Makesupway> makemap;
  static inline float checkshowx = 100;
  static inline bool isnewgame = false;
  static inline float backtobehigh = 1;
  static inline float usingflyitemtranform = 0;

  // --- what the level supplies ---
  engine::Ref<engine::GameObject> Map1, Map2, Map4, Map5, Map6hamcho;
  engine::Template makesupwaymap1, makesupwaymap2, makesupwaymap3;
  engine::Ref<engine::GameObject> tha1, th2, th3;
  engine::Ref<engine::GameObject> MapHowToPlay;
  engine::Ref<engine::GameObject> makesupway;  // the start-up build runs its steps only while it exists
  engine::Template makeemtyshipdie1, makeemtyshipdie2, makeemtyshipdie;
  engine::Template makeemtyship, makeemtyshipdiemuving;
  engine::Template makeembars_smore, makeembars_big, makeembars_biger;
  engine::Template makeembridge, makeembridgeleft, makeembridgerigh;
  engine::Template powerpoles;
  engine::Template makeitemcoin;
  // The coins that end a jetpack and a long flight, each with its tall catching box; plain coins
  // renamed where these are missing.
  engine::Template makecoinjetend, makecoinlongend;
  engine::Template makeitemx2coin, makeitemnhay, makeitemhutcoin, makeitembay, makeitembaylong, makeitemkey,
      makeitembox, makeitemvan, makeitemgun;
  float delayy = 0.01f;

  // --- scenery rotation and pattern choice ---
  glm::vec3 location{0};
  float addlocation = 0;
  int valueofmap = 0;
  float checkshow = 0;
  float distinctplayer = 30;
  float distinct = 0;
  float DistanceTranslate = 0;
  int lasrandum = 0;
  bool call = true;
  engine::Template bettwen;
  List map2, map21, map22;
  engine::Ref<engine::GameObject> coinend;

  // --- obstacle patterns ---
  glm::vec3 locationemty{0};
  int cchangeship = 0;
  // mapemty[N] is pattern N's list (1 to 20; 0, 16 and 18 to 20 stay empty).
  std::array<List, 21> mapemty;
  List allemty;

  // --- coins and items (filled by the coin layouts and item spots) ---
  float timedelay = 0.2f;
  glm::vec3 tranformcoin{0};
  glm::vec3 tranformiteflybt{0}, tranformiteflyl{0}, tranformiteflyr{0};
  bool AlowlcreatecoinforFly = true;
  bool ismakecoin = true;
  List ManagerAllcoin, ManagerAllitem;
  // Remembers what was laid; a full list first lets go of what no longer exists, so a long run
  // keeps it at the size of what is out.
  static void remember(List& list, engine::GameObject* o);
  // Where the next item spot puts its item; x and y stay from one spot to the next.
  glm::vec3 tranformitem{0};

  // --- clean-up ---
  float muving = -300;
  bool callback = true;
  bool alowback = true;
  List hidecoin;
  List jet_trail_, long_trail_;  // the flights' coins being laid, kept for their room

  void awake() override;
  // The trigger, the cursors and the places of what is being laid move with the world.
  void on_world_shift(const glm::vec3& offset) override;
  void update() override;

  // Scenery and pattern choice.
  engine::Routine CheckshowGameOject();
  engine::Routine randumallmap();
  void randumtheemty();
  engine::Routine whatcallbackmap();
  void RandumMapInThestartGame(const List& list, int value);
  engine::Routine Randummap(const List* list, int mapformake);
  void Getthac();
  void Enable();

  // Obstacle patterns.
  void createemty(std::string_view name, stylecreate style, std::string_view namemap);
  engine::Routine emty1(float z0);
  engine::Routine emty2(float z0);
  engine::Routine emty3(float z0);
  engine::Routine emty4(float z0);
  engine::Routine emty5(float z0);
  engine::Routine emty6(float z0);
  engine::Routine emty7(float z0);
  engine::Routine emty8(float z0);
  engine::Routine emty9(float z0);
  engine::Routine emty10(float z0);
  engine::Routine emty11(float z0);
  engine::Routine emty12(float z0);
  engine::Routine emty13(float z0);
  engine::Routine emty14(float z0);
  engine::Routine emty15(float z0);
  engine::Routine emty17(float z0);
  void Addallitem(const List& list);
  // The list named "mapemtyN", or null for any other name.
  List* list_named(std::string_view namemap);

  // Coin layouts, flight trails and item spots.
  engine::Routine Createitem(int value, float tranformz, int style, int styleposison);
  engine::Routine Createcoinformap(int map, float tranormzz);
  engine::Routine creacoinforitemfly(float tranformzst);
  engine::Routine createcoinforitemflylong(float tranformzst);
  engine::Routine CreateCoinWenDie(float ztranform);
  engine::Routine CreaTeCoinInmap5();
  // One item spot: maybe a power-up at `transformz` in position `stylecreate`
  // (a createitemposition value).
  engine::Routine createallitem(float transformz, int stylecreate);
  // The item template by its draw name ("x2coin", "giay", ... "gun"); an empty one for any other.
  const engine::Template& item_template(std::string_view drawname) const;

  // Clean-up after a death, a revive or a hoverboard rescue.
  engine::Routine MuvingbackAllemtyWendie();
  engine::Routine MuvingbackAllemtyWenhaveitemVan(bool checkvan);
  engine::Routine Delaydestroi();
  void Deletecoin();
  engine::Routine delay(bool checkvan);
  engine::Routine delaycallback();

 private:
  // One coin (or a flight trail's power-up) from `t` at `at`, turned like the generator.
  engine::GameObject* make_coin(glm::vec3 at);
  engine::GameObject* make_from(const engine::Template& t, glm::vec3 at);
  // The three power-ups that close a flight trail, at the middle, left and right lane positions.
  void trail_power_ups(const engine::Template& mid, const engine::Template& l, const engine::Template& r);
  engine::Routine build_pattern(int n, float z0);
  void begin_builder(int n, float z0);
  void move_section(engine::GameObject* section);
};

}  // namespace game
