// A page's address parameters as the command line's options.
#include <gtest/gtest.h>

#include "engine/platform/options.h"
#include "engine/platform/page.h"

namespace {

using Args = std::vector<std::string>;

TEST(PageQuery, ParametersBecomeTheSameOptionsAsTheCommandLine) {
  struct Case {
    const char* query;
    Args args;
  };
  const Case cases[] = {
      {"", {}},
      {"?", {}},
      {"?autoplay=1&seed=7&frames=600", {"--autoplay", "--seed", "7", "--frames", "600"}},
      {"autoplay&show-fps=true", {"--autoplay", "--show-fps"}},
      {"?autoplay=0&show-fps=false", {}},
      {"?scene=test%67round&&seconds=2.5", {"--scene", "testground", "--seconds", "2.5"}},
      {"?scene=a+b", {"--scene", "a b"}},
      {"?scene=%zz%4", {"--scene", "%zz%4"}},  // a broken escape stays as typed
      {"?width=720&height=1280", {"--width", "720", "--height", "1280"}},
      // What a page has no use for, or cannot take, is left out and the rest still counts.
      {"?data-dir=/etc&dump=/tmp/x&seed=3", {"--seed", "3"}},
      {"?set=coins%3D999999&replay=x&record=y", {}},
      {"?autoplay=yes&frames=", {}},
      {"?--frames=5", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::page::arguments_from_query(c.query), c.args) << c.query;
}

TEST(PageQuery, ABadValueIsThenRefusedByTheOptionsAsOnTheCommandLine) {
  const Args args = engine::page::arguments_from_query("?frames=ten");
  ASSERT_EQ(args, (Args{"--frames", "ten"}));
  EXPECT_NE(engine::parse_options(args).error, "");
  const auto good = engine::parse_options(engine::page::arguments_from_query("?autoplay=1&seed=9&frames=60"));
  ASSERT_EQ(good.error, "");
  EXPECT_TRUE(good.options.autoplay);
  EXPECT_EQ(good.options.seed, 9u);
  EXPECT_EQ(*good.options.frames, 60);
}

}  // namespace
