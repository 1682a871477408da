// DOS date and time words: packing a local time and reading one back.
#pragma once
#include <cstdint>

#include "platform/dos/host_services.h"

namespace platform {

struct DosDateTime {
  uint16_t date = 0;  // bits 15-9 year-1980, 8-5 month, 4-0 day
  uint16_t time = 0;  // bits 15-11 hour, 10-5 minute, 4-0 seconds/2
  bool operator==(const DosDateTime&) const = default;
};

// Years outside 1980-2107 are clamped to the first or last moment DOS can hold.
DosDateTime packDateTime(const LocalDateTime& t);
LocalDateTime unpackDateTime(DosDateTime d);

// A host time (nanoseconds since the epoch) packed in the host's local
// time; the seconds round down, before the epoch too.
DosDateTime packHostTime(HostServices& host, int64_t nanoseconds);

}  // namespace platform
