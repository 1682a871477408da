// DOS date and time packing.
#include "platform/dos/dos_time.h"

namespace platform {

namespace {

// Integer division cuts toward zero, so a negative time is negated, rounded up and negated back:
// -1 ns gives second -1, not 0.
int64_t floorSeconds(int64_t ns) { return ns >= 0 ? ns / NS : -((-ns + NS - 1) / NS); }

}  // namespace

DosDateTime packDateTime(const LocalDateTime& t) {
  if (t.year < 1980) return {uint16_t((1 << 5) | 1), 0};
  // Seconds are stored halved, so 29 stands for 58, the last second the time word can name.
  if (t.year > 2107) return {uint16_t((127 << 9) | (12 << 5) | 31), uint16_t((23 << 11) | (59 << 5) | 29)};
  return {uint16_t(((t.year - 1980) << 9) | (t.month << 5) | t.day),
          uint16_t((t.hour << 11) | (t.minute << 5) | (t.second / 2))};
}

LocalDateTime unpackDateTime(DosDateTime d) {
  return {1980 + (d.date >> 9), (d.date >> 5) & 15, d.date & 31, d.time >> 11, (d.time >> 5) & 63, (d.time & 31) * 2};
}

DosDateTime packHostTime(HostServices& host, int64_t nanoseconds) {
  return packDateTime(host.toLocal(floorSeconds(nanoseconds)));
}

}  // namespace platform
