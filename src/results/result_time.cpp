/*
 * Reads and writes the timestamps that result records carry. EpochOf turns an ISO-like text with a
 * zone into seconds since 1970, using Digits, IsCalendarDay and DaysFromCivil. UtcText, LocalText
 * and LocalDayStartUtc go the other way, through the C library's gmtime_r, localtime_r and mktime
 * and then Format.
 */
#include "results/result_time.h"

#include <charconv>
#include <ctime>

namespace mqt {
namespace {

std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
  // Fails instead of reading past the end, so callers can check fields of a short text; a sign, a
  // space or any other non-digit also fails.
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t k = at; k < at + count; ++k) {
    const char c = text[k];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Counting years from March puts February last, so a leap day needs no special case. Traced for
  // 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4*146097+135080-719468 is
  // 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000-02-29 is a day and 2100-02-29 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string Format(const std::tm& t, const char* format) {
  char text[32];
  std::strftime(text, sizeof text, format, &t);
  return text;
}

}  // namespace

bool IsCalendarDay(std::string_view day) {
  if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
  const auto year = Digits(day, 0, 4);
  const auto month = Digits(day, 5, 2);
  const auto date = Digits(day, 8, 2);
  return year && month && date && *month >= 1 && *month <= 12 && *date >= 1 &&
         *date <= DaysInMonth(*year, *month);
}

std::optional<std::int64_t> EpochOf(std::string_view text) {
  // With the length at least 20, every index checked below is in range. Fractional seconds or a
  // lower-case z fail later at the zone test.
  if (text.size() < 20 || (text[10] != 'T' && text[10] != ' ') || text[13] != ':' ||
      text[16] != ':' || !IsCalendarDay(text.substr(0, 10))) {
    return std::nullopt;
  }
  const auto hour = Digits(text, 11, 2);
  const auto minute = Digits(text, 14, 2);
  const auto second = Digits(text, 17, 2);
  // A second of 60 is accepted and simply counts one second past :59.
  if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 60) {
    return std::nullopt;
  }
  std::int64_t offset = 0;
  const std::string_view zone = text.substr(19);
  if (zone == "Z") {
    offset = 0;
  } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
    const auto oh = Digits(zone, 1, 2);
    const auto om = Digits(zone, 4, 2);
    if (!oh || !om || *oh > 14 || *om > 59) return std::nullopt;
    // The offset is how far local time is ahead of UTC, so it is subtracted: "14:03:22+01:00"
    // gives the same instant as "13:03:22Z".
    offset = (*oh * 60 + *om) * 60 * (zone[0] == '-' ? -1 : 1);
  } else {
    return std::nullopt;
  }
  // The date fields passed IsCalendarDay above, so each Digits here has a value.
  const std::int64_t days =
      DaysFromCivil(*Digits(text, 0, 4), static_cast<unsigned>(*Digits(text, 5, 2)),
                    static_cast<unsigned>(*Digits(text, 8, 2)));
  return days * 86400 + *hour * 3600 + *minute * 60 + *second - offset;
}

std::string UtcText(std::int64_t epoch) {
  const auto t = static_cast<std::time_t>(epoch);
  std::tm utc{};
  gmtime_r(&t, &utc);
  return Format(utc, "%Y-%m-%dT%H:%M:%SZ");
}

std::string UtcNowText() { return UtcText(static_cast<std::int64_t>(std::time(nullptr))); }

std::string LocalText(std::int64_t epoch) {
  const auto t = static_cast<std::time_t>(epoch);
  std::tm local{};
  localtime_r(&t, &local);
  return Format(local, "%Y-%m-%d %H:%M:%S");
}

std::string LocalDayStartUtc(std::string_view day) {
  if (!IsCalendarDay(day)) return {};
  std::tm local{};
  local.tm_year = *Digits(day, 0, 4) - 1900;
  local.tm_mon = *Digits(day, 5, 2) - 1;
  local.tm_mday = *Digits(day, 8, 2);
  // -1 lets mktime decide whether daylight saving applies at that local midnight.
  local.tm_isdst = -1;
  const std::time_t start = std::mktime(&local);
  return UtcText(static_cast<std::int64_t>(start));
}

}  // namespace mqt
