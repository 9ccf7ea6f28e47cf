// A remote-config reply as it arrives over the network: parsed the way the service parses it,
// every value read the way the service and the game read them (a number, a text, the interval
// between ads) and written to the log as the game writes a refused value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/services/log_text.h"
#include "engine/services/remote_config.h"
#include "fuzz/fuzz_support.h"
#include "game/services/FirebaseControl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::quiet();
  // The service reads at most 64 KiB of a reply.
  if (size > 64 * 1024) return 0;
  const engine::ConfigReply reply =
      engine::parse_config_reply(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!reply.problem.empty()) {
    (void)engine::log_quoted(reply.problem, 300);
    return 0;
  }
  for (auto it = reply.values.begin(); it != reply.values.end(); ++it) {
    const engine::ConfigValue v{engine::ValueSource::remote_value, it.value()};
    (void)v.long_value();
    (void)v.string_value();
    (void)game::FirebaseControl::valid_interval(v);
    (void)engine::log_quoted(v.raw.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), 80);
    (void)engine::log_quoted(it.key(), 80);
  }
  return 0;
}
