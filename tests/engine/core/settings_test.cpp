/*
 * Loads JSON settings from text and from files and checks that bad input ends in the caller's
 * default plus a log line that says where the fault is. A load replaces the whole document, and
 * the typed getters then walk dotted paths through it. Syntax faults are reported by the load, but
 * a wrong type or range only by the getter that meets it. The engine's log is shared by the tests
 * here, so they clear it after their set-up and before the calls whose lines they look for.
 */
#include "engine/core/settings.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>

namespace fs = std::filesystem;
using engine::Settings;

namespace {

// True when one logged line of the given level holds every fragment.
bool logged(std::string_view level, std::initializer_list<std::string> fragments) {
  // A line counts only when it begins with the level; the same word further along does not match.
  // With no fragments, any line of that level would do.
  for (const auto& line : engine::log::recent()) {
    if (line.rfind(level, 0) != 0) continue;
    if (std::all_of(fragments.begin(), fragments.end(),
                    [&](const std::string& f) { return line.find(f) != std::string::npos; })) {
      return true;
    }
  }
  return false;
}

size_t lines_containing(const std::string& needle) {
  // The lines are held in a variable so that begin and end surely belong to the same list.
  auto lines = engine::log::recent();
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                           [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}

TEST(Settings, BadInputFallsBackToDefaultsAndSaysWhere) {
  struct Case {
    const char* name;
    const char* text;
    // False for text that is refused as a whole. True for text that loads but holds one unusable
    // value, which then costs only that value.
    bool loads;
    std::string log_fragment;
  };
  const Case cases[] = {
      {"trailing comma on line 3", "{\n  \"font\": \"a.ttf\",\n  \"target_frame_rate\": 30,}\n", false,
       "line 3, column 27"},
      {"unclosed brace", "{\n  \"ads\": {\n    \"banner\": \"x\"\n  }\n", false, "line 5, column 1"},
      {"garbage after the object", "{\"font\": \"a.ttf\"}\n}", false, "line 2, column 1"},
      {"empty text", "", false, "line 1, column 1"},
      {"a list at the top", "[60]", false, "expected an object"},
      {"wrong type", "{\"target_frame_rate\": \"fast\"}", true, "'target_frame_rate' should be an integer"},
      {"a number past a double", "{\"target_frame_rate\": 1e400}", false, "number overflow"},
      {"a frame rate of nothing", "{\"target_frame_rate\": 0}", true, "'target_frame_rate' is 0, outside 10 to 1000"},
      {"a frame rate of a million", "{\"target_frame_rate\": 1000000}", true, "is 1000000, outside 10 to 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s;
    // Whatever was loaded before must not survive a failed load.
    ASSERT_TRUE(s.load_text(R"({"font": "old.ttf", "target_frame_rate": 30})", "earlier"));
    // Drops what the earlier load logged, so a match below belongs to this row.
    engine::log::clear_recent();

    EXPECT_EQ(s.load_text(c.text, "test/settings.json"), c.loads);
    // The earlier text held 30, so a leftover value would show as 30 instead of 60. A number
    // outside the range gives the default, not the nearest limit: 0 becomes 60, not 10, and
    // 1000000 becomes 60, not 1000.
    EXPECT_EQ(s.get_int("target_frame_rate", 60, 10, 1000), 60);
    EXPECT_EQ(s.get_string("font", "default.ttf"), "default.ttf");
    if (!c.loads) {
      // After a failed load the document is an empty object rather than null.
      EXPECT_EQ(s.json(), nlohmann::json::object());
    }
    // This check has to follow the getters: in the rows that load, the warning is written by
    // get_int, which alone knows the type and range that are wanted.
    EXPECT_TRUE(logged("warning", {"test/settings.json", c.log_fragment})) << "log lacks: " << c.log_fragment;
  }
}

TEST(Settings, DottedPathsReachNestedValues) {
  Settings s;
  ASSERT_TRUE(s.load_text(R"({
    "target_frame_rate": 60,
    "ads": {"banner": {"unit": "house-1", "delay": 1.5, "retries": 3, "enabled": true}},
    "catalogue": [{"id": "magnet", "price": 250}, {"id": "skin", "price": 900}],
    "whole": 60.0, "half": 60.5, "huge": 1e20, "big": 3000000000
  })",
                          "nested"));
  // From here on the log holds only what the getters say, which the count of zero further down
  // depends on.
  engine::log::clear_recent();

  EXPECT_EQ(s.get_string("ads.banner.unit", ""), "house-1");
  EXPECT_DOUBLE_EQ(s.get_number("ads.banner.delay", 0), 1.5);
  EXPECT_EQ(s.get_int("ads.banner.retries", 0), 3);
  // The same value was read as an integer above: whole numbers serve both getters. The other way
  // works only without a fraction, so 60.0 reads as 60 but 60.5 does not.
  EXPECT_DOUBLE_EQ(s.get_number("ads.banner.retries", 0), 3.0);
  EXPECT_TRUE(s.get_bool("ads.banner.enabled", false));
  // In a list the path part is an index from zero, so 1 is the second entry.
  EXPECT_EQ(s.get_string("catalogue.1.id", ""), "skin");
  EXPECT_EQ(s.get_int("catalogue.0.price", 0), 250);
  EXPECT_EQ(s.get_int("whole", 0), 60);

  // Missing anywhere along the path: the default, and nothing worth a warning.
  EXPECT_EQ(s.get_string("ads.interstitial.unit", "none"), "none");
  EXPECT_EQ(s.get_int("catalogue.7.price", -1), -1);
  EXPECT_EQ(s.get_bool("ads.banner.missing", true), true);
  EXPECT_EQ(engine::log::recent().size(), 0u);

  // Wrong turns: the default, and a warning naming the path.
  struct Wrong {
    const char* path;
    // The getters return different types, so each row wraps its call and comparison in one
    // yes-or-no function. The defaults differ from what a loose conversion would give: true read
    // as an integer would be 1, not 7, and 3 read as a bool would be true, not false.
    std::function<bool()> gives_default;
  };
  const Wrong wrong[] = {
      {"ads.banner.unit.text", [&] { return s.get_string("ads.banner.unit.text", "d") == "d"; }},
      {"catalogue.first.id", [&] { return s.get_string("catalogue.first.id", "d") == "d"; }},
      {"ads.banner", [&] { return s.get_string("ads.banner", "d") == "d"; }},
      {"ads.banner.enabled", [&] { return s.get_int("ads.banner.enabled", 7) == 7; }},
      {"ads.banner.retries", [&] { return s.get_bool("ads.banner.retries", false) == false; }},
      {"ads.banner.unit", [&] { return s.get_number("ads.banner.unit", 2.5) == 2.5; }},
      {"half", [&] { return s.get_int("half", 1) == 1; }},
      {"huge", [&] { return s.get_int("huge", 1) == 1; }},
      {"big", [&] { return s.get_int("big", 1) == 1; }},
  };
  for (const Wrong& w : wrong) {
    SCOPED_TRACE(w.path);
    EXPECT_TRUE(w.gives_default());
    // The quotes are part of the match. Without them the row for ads.banner would be satisfied by
    // the line logged earlier for ads.banner.unit.text.
    EXPECT_TRUE(logged("warning", {"nested", std::string("'") + w.path + "'"}));
  }
}

TEST(Settings, WrongTypeWarnsOncePerPathUntilTheNextLoad) {
  Settings s;
  const char* text = R"({"target_frame_rate": "fast", "font": 12})";
  ASSERT_TRUE(s.load_text(text, "once"));
  engine::log::clear_recent();
  // The getters are asked three times and must give the default each time, but each path may warn
  // only once, or a setting read every frame would flood the log.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.get_int("target_frame_rate", 60), 60);
    EXPECT_EQ(s.get_string("font", "f.ttf"), "f.ttf");
  }
  EXPECT_EQ(lines_containing("'target_frame_rate'"), 1u);
  EXPECT_EQ(lines_containing("'font'"), 1u);

  // A new file may be wrong in the same way, and that deserves its own warning.
  ASSERT_TRUE(s.load_text(text, "again"));
  s.get_int("target_frame_rate", 60);
  // The log was not cleared between the loads, so this counts the first warning and the new one.
  EXPECT_EQ(lines_containing("'target_frame_rate'"), 2u);
}

// Gives each test a new empty folder, removed afterwards, so files written by one test are not
// found by another.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "quillo-settings-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable string, and dir_ can be taken
    // from it only after the call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    engine::log::clear_recent();
  }
  void TearDown() override {
    // With an error code, remove_all reports a failure here instead of throwing out of the
    // tear-down.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(SettingsFile, MissingFileIsQuietDefaults) {
  const std::string path = (dir_ / "settings.json").string();
  Settings s;
  EXPECT_FALSE(s.load_file(path));
  EXPECT_EQ(s.json(), nlohmann::json::object());
  EXPECT_EQ(s.get_int("target_frame_rate", 60), 60);
  // Having no settings file is a normal case: it is noted as info with the path, but must not be a
  // warning.
  EXPECT_TRUE(logged("info", {path}));
  EXPECT_FALSE(logged("warning", {path}));
}

TEST_F(SettingsFile, MalformedFileIsNamedWithTheLine) {
  const std::string path = (dir_ / "settings.json").string();
  // The comma is missing at the end of line 2; the parser notices at the end of the next key.
  std::ofstream(path) << "{\n  \"font\": \"a.ttf\"\n  \"font_bold\": \"b.ttf\"\n}\n";
  // The stream above was a temporary and closed at the end of its statement, so the whole file is
  // written before it is loaded.
  Settings s;
  EXPECT_FALSE(s.load_file(path));
  EXPECT_EQ(s.get_string("font", "d"), "d");
  EXPECT_TRUE(logged("warning", {path, "line 3, column 13"}));
}

TEST_F(SettingsFile, FolderInsteadOfAFileIsWarnedAbout) {
  Settings s;
  EXPECT_FALSE(s.load_file(dir_.string()));
  EXPECT_EQ(s.json(), nlohmann::json::object());
  // Unlike a missing file, something at the path that is not a file earns a warning.
  EXPECT_TRUE(logged("warning", {dir_.string()}));
}

// Endless devices and huge files are refused unread (reading /dev/zero ran out of memory).
TEST_F(SettingsFile, DevicesAndHugeFilesAreRefusedUnread) {
  // The padding alone reaches the limit and the JSON around it adds 11 bytes. The text is well
  // formed, so size is the only ground for refusing it.
  const std::string big = (dir_ / "big.json").string();
  std::ofstream(big) << "{\"pad\": \"" << std::string(Settings::kMaxFileBytes, 'x') << "\"}";
  for (const std::string& path : {std::string("/dev/zero"), big}) {
    Settings s;
    EXPECT_FALSE(s.load_file(path)) << path;
    EXPECT_EQ(s.get_int("target_frame_rate", 60), 60);
    EXPECT_TRUE(logged("warning", {path, "using defaults"})) << path;
  }
}

TEST(Settings, ShippedSettingsLoadAndNameRealFonts) {
  // Found from the place of this source file, three folders up, and not from the working
  // directory. The font paths below are checked as they stand, so if they are relative the working
  // directory does matter for them.
  const fs::path file = fs::path(__FILE__).parent_path() / ".." / ".." / ".." / "assets" / "settings.json";
  Settings s;
  ASSERT_TRUE(s.load_file(file.string()));
  EXPECT_TRUE(fs::is_regular_file(s.get_string("font", ""))) << s.get_string("font", "");
  EXPECT_TRUE(fs::is_regular_file(s.get_string("font_bold", ""))) << s.get_string("font_bold", "");
  // The fallback is 0 here, so a missing or unusable key fails the test instead of passing through
  // the default.
  EXPECT_EQ(s.get_int("target_frame_rate", 0), 60);
}

}  // namespace
