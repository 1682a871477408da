// Which machine the system runs on, chosen once at start (ZIVIZUZ_MACHINE).
#pragma once
#include <optional>
#include <string_view>

namespace platform {

enum class MachineKind { pc98, ibm };

struct MachineProfile {
  MachineKind kind = MachineKind::pc98;
  bool highResolution = false;   // PC-9800: text mode 52h, 31 lines
  bool graphicTextMode = false;  // IBM: graphics-based text mode (video modes 100-103, 116-119)

  bool isPc98() const { return kind == MachineKind::pc98; }
  bool isIbm() const { return kind == MachineKind::ibm; }
  // The flag counts only on the PC-9800.
  bool isHighResolution() const { return isPc98() && highResolution; }

  // "pc98" (default, also for an empty value), "pc98-hires", "ibm", "ibm-graphic".
  static std::optional<MachineProfile> parse(std::string_view value) {
    if (value.empty() || value == "pc98") return MachineProfile{};
    if (value == "pc98-hires") return MachineProfile{MachineKind::pc98, true, false};
    if (value == "ibm") return MachineProfile{MachineKind::ibm, false, false};
    if (value == "ibm-graphic") return MachineProfile{MachineKind::ibm, false, true};
    return std::nullopt;
  }
};

}  // namespace platform
