// A remote-config reply's body as the service reads it: an object of values, or a reason.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/remote_config.h"

namespace {

std::string nested(int depth) { return "{\"TimeShowAds\": " + std::string(depth, '[') + std::string(depth, ']') + "}"; }

TEST(ConfigReply, AnObjectIsReadAnythingElseIsRefusedWithItsReason) {
  struct Case {
    const char* name;
    std::string body;
    const char* problem;  // what the reason starts with; empty: read
  };
  const Case cases[] = {
      {"object", R"({"TimeShowAds": 45})", ""},
      {"array", "[1, 2]", "expected an object"},
      {"cut", R"({"TimeShowAds": 4)", "malformed JSON"},
      {"number too large", R"({"TimeShowAds": 1e400})", "malformed JSON"},
      {"shallow nesting", nested(31), ""},
      // Copies and comparisons of such a value would recurse thirty thousand deep on the main thread.
      {"deep nesting", nested(30000), "values nested deeper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::ConfigReply r = engine::parse_config_reply(c.body);
    EXPECT_EQ(r.problem.substr(0, std::string(c.problem).size()), c.problem) << r.problem;
    if (!*c.problem) {
      EXPECT_TRUE(r.values.contains("TimeShowAds"));
    } else {
      EXPECT_TRUE(r.values.empty());
    }
  }
}

}  // namespace
