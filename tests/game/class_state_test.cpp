// Class-level values: one call puts back what every program starts with, whatever a game did to
// them, and no class-level value of the game is left out of that call.
#include "game/class_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "game/chase/Camerafolow.h"
#include "game/chase/IKanimation.h"
#include "game/chase/Perencamera.h"
#include "game/chase/emty.h"
#include "game/chase/folow.h"
#include "game/data/Soundmanager.h"
#include "game/data/managerdata.h"
#include "game/game.h"
#include "game/runner/run_state.h"
#include "game/screens/Delaystart.h"
#include "game/screens/NewHighscore.h"
#include "game/screens/UImanager.h"
#include "game/screens/inthepanelpause.h"
#include "game/screens/mapitro.h"
#include "game/track/Makeship.h"
#include "game/track/Makesupway.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

// A few seconds of a real run on the game level, leaving its marks on the class-level values.
void play_a_little() {
  // The fixture is local, so the engine is destroyed when this function returns while the
  // class-level values live on. That leaves the caller exactly the leftovers it wants to reset.
  testing_support::EngineFixture fx;
  register_game(*fx.engine, engine::AudioOutput::null);
  fx.engine->load_scene_now("mainlv");
  fx.frames(6 * 60);  // past the loading bar to the menu
  ASSERT_TRUE(engine::click_button("btnplay"));
  fx.frames(4 * 60);
  // These checks prove that the run really moved the values off their defaults. Without them the
  // test could pass on values that had never changed.
  ASSERT_TRUE(PlayermuvingShared::isplay) << "the run should be on";
  ASSERT_TRUE(Makesupway::makemap) << "the track should be live";
  ASSERT_GT(UImanagerShared::coinmuving, 0) << "the run should have scored";
  // And what a longer game would have changed.
  Makesupway::checkshowx = 340;
  // Each value set here differs from its default, such as 1.1 against 0.75 or 1000 against 5000. A
  // new entry must differ too, or its check after the reset proves nothing.
  Soundmanager::pitchsound = 1.1f;
  UImanagerShared::coinforuplv = 1000;
  ManageritemFlags::giay = ManageritemFlags::box = ManageritemFlags::usingbayitembuy = true;
  emty::alowcallhere = false;
  Perencamera::heightDamping = 100;
  Delaystart::delaysecons = 1;
}

TEST(ClassState, AResetAfterAGameGivesBackTheValuesOfAFreshStart) {
  play_a_little();  // the engine is gone by now, as at the end of a test
  // A failed ASSERT in play_a_little returns only from that helper, so the test has to look for
  // the failure itself and stop here.
  if (HasFatalFailure()) return;
  reset_class_state();
  // The values every program starts with.
  EXPECT_EQ(PlayermuvingShared::speedmuving, 15.0f);
  EXPECT_FALSE(PlayermuvingShared::isplay);
  EXPECT_FALSE(PlayermuvingShared::player);
  for (bool flag : {ManageritemFlags::giay, ManageritemFlags::x2coin, ManageritemFlags::hutcoin,
                    ManageritemFlags::baycoin, ManageritemFlags::van, ManageritemFlags::baylongcoin,
                    ManageritemFlags::box, ManageritemFlags::gun, ManageritemFlags::usingbayitembuy}) {
    EXPECT_FALSE(flag);
  }
  EXPECT_FALSE(ManageritemFlags::mngitem);
  EXPECT_FALSE(Makesupway::makemap);
  EXPECT_EQ(Makesupway::checkshowx, 100.0f);
  EXPECT_FALSE(Makesupway::isnewgame);
  EXPECT_EQ(Makesupway::backtobehigh, 1.0f);
  EXPECT_EQ(Makesupway::usingflyitemtranform, 0.0f);
  EXPECT_FALSE(Makeship::makeshipinstan);
  EXPECT_FALSE(emty::emtyplayer);
  EXPECT_FALSE(emty::isactac);
  EXPECT_EQ(emty::die, 0);
  EXPECT_TRUE(emty::alowcallhere);
  EXPECT_FALSE(IkEmty::IKMAGNET);
  EXPECT_EQ(IkEmty::iklegth + IkEmty::iklegth1, 0.0f);
  EXPECT_FALSE(IKanimation::IKMAGNET);
  EXPECT_EQ(IKanimation::iklegth + IKanimation::iklegth1, 0.0f);
  EXPECT_EQ(folow::distance, 7.0f);
  EXPECT_EQ(folow::height1, 0.0f);
  EXPECT_FALSE(Perencamera::managerscen);
  EXPECT_EQ(Perencamera::heightDamping, 2.0f);
  EXPECT_EQ(Perencamera::heightDamping2, 3.0f);
  EXPECT_FALSE(Perencamera::isfolowwenstartnew);
  EXPECT_FALSE(Camerafolow::camfolowplayer);
  EXPECT_EQ(Camerafolow::speed, 1.5f);
  EXPECT_EQ(UImanagerShared::coinmuving, 0);
  EXPECT_EQ(UImanagerShared::coin_, 0);
  EXPECT_FALSE(UImanagerShared::getvan);
  EXPECT_FALSE(UImanagerShared::selectkey);
  EXPECT_EQ(UImanagerShared::coinforuplv, 5000);
  EXPECT_FALSE(UImanager::instance);
  EXPECT_FALSE(UImanager::uimanager);
  EXPECT_FALSE(UImanager::show_fps);
  EXPECT_FALSE(inthepanelpause::pauses);
  EXPECT_EQ(inthepanelpause::datatime, 1.0f);
  EXPECT_FALSE(inthepanelpause::ispause);
  EXPECT_EQ(Delaystart::delaysecons, 3);
  EXPECT_FALSE(NewHighscore::newhigh);
  EXPECT_FALSE(mapitro::instance);
  EXPECT_FALSE(managerdata::manager);
  EXPECT_FALSE(Soundmanager::soundmanager);
  EXPECT_EQ(Soundmanager::pitchsound, 0.75f);
}

// Every `static inline` value declared under game/ is in the reset's list, as Class::name.
TEST(ClassState, EveryClassLevelValueOfTheGameIsInTheReset) {
  // The folder of this source file is tests/game, so two steps up is the root that holds game/.
  // The test reads the sources while it runs, so they must still be at the path known at compile
  // time.
  const fs::path root = fs::path(__FILE__).parent_path() / ".." / "..";
  // A file that can't be opened gives an empty string, which the ASSERT below turns into a clear
  // failure.
  auto read = [](const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  };
  const std::string list = read(root / "game" / "class_state.cpp");
  ASSERT_FALSE(list.empty()) << "no game/class_state.cpp beside the tests";
  // Matches only a class or struct that starts in the first column on a line without a semicolon.
  // "class Foo : public Bar {" gives Foo, while "class Foo;" and indented nested types are passed
  // over.
  const std::regex type_line(R"(^(?:class|struct)\s+(\w+)\b[^;]*$)");
  // Captures the name just before "=", ";" or "{", so "static inline float speed = 1.5f;" gives
  // speed. Constants are ruled out by the lookahead, and functions because the text before the
  // name may not contain "(" and the name may not be followed by one.
  const std::regex value_line(R"(^\s*static\s+inline\s+(?!constexpr|const\b)[^=;(]*?\b(\w+)\s*(?:=|;|\{))");
  int seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / "game")) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream f(entry.path());
    std::string line, owner;
    std::smatch m;
    while (std::getline(f, line)) {
      // The owner stays in force until the next type line, so a value is credited to the last type
      // opened in the first column. It is copied out here because the next search overwrites m.
      if (std::regex_search(line, m, type_line)) owner = m[1];
      if (!std::regex_search(line, m, value_line)) continue;
      ++seen;
      const std::string name = owner + "::" + m[1].str();
      // The closing parenthesis makes the end of the name count: iklegth is not satisfied by an
      // entry for iklegth1. The list must therefore write each value as Class::name directly
      // followed by ")". EXPECT rather than ASSERT lets one run report every missing value.
      EXPECT_NE(list.find(name + ")"), std::string::npos)
          << name << " (" << entry.path().filename().string() << ") is not reset by game::reset_class_state()";
    }
  }
  // Guards against a walk that matches nothing, for instance after a change in how the headers are
  // written, which would otherwise pass without checking a single value.
  EXPECT_GT(seen, 0) << "no class-level values found under game/";
}

}  // namespace
