/*
 * Feeds argument lists to parse_options and checks the result: either filled-in options with an
 * empty error, or an error text that names the problem. No program is started and no state carries
 * over between calls.
 */
#include <gtest/gtest.h>

#include "engine/platform/options.h"

using engine::parse_options;

TEST(OptionsTest, GoodCommandLines) {
  auto r = parse_options({"--headless", "--frames", "600", "--seed", "42", "--data-dir", "/tmp/x", "--width", "720",
                          "--height", "1280", "--set", "key=3", "--set", "name=a=b", "--dump-object", "Map1"});
  // Stops here on an error, since the optional values below are dereferenced without a check.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(*r.options.frames, 600);
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_EQ(r.options.data_dir, "/tmp/x");
  EXPECT_EQ(r.options.width, 720);
  ASSERT_EQ(r.options.sets.size(), 2u);
  // Only the first equals sign splits key from value, so name=a=b gives the value a=b.
  EXPECT_EQ(r.options.sets[1].second, "a=b");
  EXPECT_EQ(r.options.dump_objects[0], "Map1");
  EXPECT_FALSE(r.options.show_fps);
  EXPECT_TRUE(parse_options({"--show-fps"}).options.show_fps);
  EXPECT_EQ(*parse_options({"--seconds", "2.5"}).options.seconds, 2.5);
}

TEST(OptionsTest, BadCommandLinesNameTheProblem) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Only a fragment of each message is compared, so the wording around it can change. Values that
  // parse as numbers can still be refused, such as a width of 0 or 1e300 seconds.
  for (const Case& c : {Case{{"--frobnicate"}, "unknown option"}, Case{{"--frames"}, "needs a value"},
                        Case{{"--frames", "ten"}, "whole number"}, Case{{"--frames", "-1"}, "whole number"},
                        Case{{"--seconds", "nan"}, "number"}, Case{{"--width", "0"}, "size"},
                        Case{{"--set", "=3"}, "KEY=VALUE"}, Case{{"--set", "key"}, "KEY=VALUE"},
                        Case{{"--seconds", "1e300"}, "1e9"}, Case{{"--data-dir", ""}, "needs a folder"}}) {
    const auto r = parse_options(c.args);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.args[0] << ": " << r.error;
  }
}
