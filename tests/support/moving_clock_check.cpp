// Whether the moving clock (moving_clock.c) takes hold of the program's own
// reads of the date and time: run under it, each read of the live clock is
// a minute or more after the one before. Without it a run under the moving
// clock would pass for a reason that is not its own.
//
// Every read compared here takes its time from one clock, the system clock
// that platform::currentDateTime reads: std::time reads a coarser clock,
// which can lag it by a few milliseconds and so, across the turn of a
// second, land a read 59 s after the one before.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/api/os_services.h"

namespace {

long secondsOf(const platform::DateTime& d) {
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    tm.tm_hour = d.hour;
    tm.tm_min = d.minute;
    tm.tm_sec = d.second;
    tm.tm_isdst = -1;
    return static_cast<long>(std::mktime(&tm));
}

}  // namespace

int main() {
    const long first = secondsOf(platform::currentDateTime());
    const long second = secondsOf(platform::currentDateTime());
    // The third read through localtime, which the moving clock moves too.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm viaPointer = *std::localtime(&now);
    const long third = static_cast<long>(std::mktime(&viaPointer));
    if (second - first >= 60 && third - second >= 60) return 0;
    std::fprintf(stderr, "the clock did not move a minute between reads: %ld, %ld, %ld\n", first, second, third);
    return 1;
}
