// Keeps the built-in records as they were before a test that changes them.
#pragma once
#include <cstring>
#include <vector>

#include "settings/records.h"

namespace zztest {

class BuiltinRecordsGuard {
 public:
  BuiltinRecordsGuard()
      : settings_(copy(settings::builtinSettingsRecord(), settings::SETTINGS_RECORD_SIZE)),
        zkv_(copy(settings::builtinZkvRecord(), settings::TOOL_RECORD_SIZE)),
        wmt_(copy(settings::builtinWmtRecord(), settings::TOOL_RECORD_SIZE)) {}
  ~BuiltinRecordsGuard() {
    std::memcpy(settings::builtinSettingsRecord(), settings_.data(), settings_.size());
    std::memcpy(settings::builtinZkvRecord(), zkv_.data(), zkv_.size());
    std::memcpy(settings::builtinWmtRecord(), wmt_.data(), wmt_.size());
  }
  BuiltinRecordsGuard(const BuiltinRecordsGuard&) = delete;
  BuiltinRecordsGuard& operator=(const BuiltinRecordsGuard&) = delete;

 private:
  static std::vector<uint8_t> copy(const uint8_t* p, size_t n) { return {p, p + n}; }
  std::vector<uint8_t> settings_, zkv_, wmt_;
};

// A tag put together at run time, so that no test program carries it as
// one literal either.
inline std::string tagText(const char* first, const char* rest) { return std::string(first) + rest; }

}  // namespace zztest
