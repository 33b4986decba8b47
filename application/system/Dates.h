/// Reading the dates that come from servers and pages: those of RFC 1123, RFC 850 and asctime, numeric dates, times
/// on a 12- or 24-hour clock, zone names and offsets, and relative offsets such as "+2 days". Times are 64-bit and
/// years run to 9999. `ZBmktime`, which the rest of the program calls, is declared with what the library asks for.
#pragma once

#include "library/host/Host.h"

#include <cstdint>
#include <optional>
#include <string_view>

/// The time against which a date without a year or time is read.
struct ZBTimeReference {
    int64_t seconds;
    int microseconds;
    int minutes_west; ///< of UTC
};

/// Seconds since 1970 of `text`, or -1 when it cannot be read. Without a reference, the clock's.
int64_t ZBParseDate(std::string_view text, const std::optional<ZBTimeReference> &reference = std::nullopt);

/// The meridian of a time: AM, PM or the 24-hour clock.
enum ZBMeridian { ZB_AM = 0, ZB_PM = 1, ZB_24 = 2 };
/// Whether daylight saving applies: on, off or as the local time says.
enum ZBDstMode { ZB_DST_ON = 0, ZB_DST_OFF = 1, ZB_DST_MAYBE = 2 };

/// Seconds since 1970 of a calendar time `minutes_west` minutes west of UTC, or -1 when it is not a valid time from
/// 1970 to 9999. Two-digit years up to 69 are 20xx, 70 to 99 19xx.
int64_t ZBDateToSeconds(int month, int day, int year, int hour, int minutes, int seconds, ZBMeridian meridian,
                        ZBDstMode dst, int minutes_west);
