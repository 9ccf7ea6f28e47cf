/*
 * Turns local times into fixed-width text for the store and back, and measures the seconds between
 * two of them. Parsing accepts only the exact 22-character layout that format writes and refuses
 * impossible dates, so a damaged value gives no time at all.
 */
#include "game/services/ad_time.h"

#include <cstdio>

namespace game::ad_time {
namespace {

// Writes to out only when all n characters are digits within the text.
bool digits(std::string_view s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in(int y, int m) {
  // The month must be 1 to 12, as it indexes the table; parse checks it before calling.
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm).
int64_t days_from_civil(int64_t y, int m, int d) {
  // January and February count with the year before, which puts the leap day at the end of the
  // counted year. For 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe 135080,
  // and the result is 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int64_t wall_seconds(const std::tm& t) {
  return days_from_civil(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday) * 86400 + t.tm_hour * 3600 + t.tm_min * 60 +
         t.tm_sec;
}

}  // namespace

std::string format(const std::tm& t) {
  // Hour 0 is written as 12 AM, 12 as 12 PM and 13 as 01 PM.
  const int h12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d %s", (t.tm_year + 1900) % 10000, t.tm_mon + 1,
                t.tm_mday, h12, t.tm_min, t.tm_sec, t.tm_hour < 12 ? "AM" : "PM");
  return buf;
}

std::optional<std::tm> parse(std::string_view s) {
  // yyyy-MM-dd hh:mm:ss tt
  if (s.size() != 22 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':' || s[19] != ' ')
    return std::nullopt;
  int y, mo, d, h, mi, se;
  if (!digits(s, 0, 4, y) || !digits(s, 5, 2, mo) || !digits(s, 8, 2, d) || !digits(s, 11, 2, h) ||
      !digits(s, 14, 2, mi) || !digits(s, 17, 2, se))
    return std::nullopt;
  const std::string_view tt = s.substr(20);
  const bool am = tt == "AM", pm = tt == "PM";
  if (!am && !pm) return std::nullopt;
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > days_in(y, mo) || h < 1 || h > 12 || mi > 59 || se > 59)
    return std::nullopt;
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  // The remainder turns 12 into 0 before the afternoon's 12 is added, so 12 AM gives 0 and 12 PM
  // gives 12.
  t.tm_hour = (h % 12) + (pm ? 12 : 0);
  t.tm_min = mi;
  t.tm_sec = se;
  t.tm_isdst = -1;
  return t;
}

// Compares wall-clock readings without a time zone, so a daylight-saving change between them
// counts as an hour passed or lost.
int64_t seconds_between(const std::tm& a, const std::tm& b) { return wall_seconds(b) - wall_seconds(a); }

}  // namespace game::ad_time
