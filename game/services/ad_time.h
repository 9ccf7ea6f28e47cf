#pragma once
// The ad pacing's stored times: local time as "yyyy-MM-dd hh:mm:ss tt" (four-digit year, 12-hour
// clock, AM or PM), written and read the same way whatever the machine's language.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace game::ad_time {

std::string format(const std::tm& t);
// Strictly that format, with a real date and time; empty otherwise.
std::optional<std::tm> parse(std::string_view s);
// Seconds from `a` to `b` as the wall clock reads them (no time zone, no daylight saving).
int64_t seconds_between(const std::tm& a, const std::tm& b);

}  // namespace game::ad_time
