#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mqt {

// The instant of "2026-12-11T14:03:22+01:00", "...-03:30" or "...Z" (a space
// for the T too), in seconds since 1970 UTC; none for any other text.
std::optional<std::int64_t> EpochOf(std::string_view text);

// "2026-12-11T13:03:22Z" of an instant, and of now.
std::string UtcText(std::int64_t epoch);
std::string UtcNowText();

// "2026-12-11 14:03:22" of an instant in this machine's time zone (TZ).
std::string LocalText(std::int64_t epoch);

// The first instant of the local day "2026-12-11" in this machine's time
// zone, as UtcText; "" for a text that is no day.
std::string LocalDayStartUtc(std::string_view day);

// Whether "2026-12-11" is a day of the calendar.
bool IsCalendarDay(std::string_view day);

}  // namespace mqt
