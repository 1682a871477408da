/*
 * Turns the command line into flag bits and startup state in one left-to-right pass.
 * parseArguments sends what begins with '-' or '/' to parseOption, which tries whole words first,
 * then the ZKV_D and VER prefixes, and last a single letter through applyOption. Order matters:
 * later options override earlier ones, and VER is judged against the block that is current when it
 * is met.
 */
#include "startup/arguments.h"

#include <cstring>
#include <string>

#include "base/flags.h"
#include "base/version.h"
#include "platform/text/sjis.h"
#include "settings/customize.h"
#include "settings/records.h"

namespace startup {

namespace {

// Only this much of the settings tag tells a loader of ours.
constexpr size_t LOADER_TAG_CHECK = 10;

// Swaps the extension without looking at it: "ZKV.EXE" becomes "ZKV.COM". The size test keeps a
// path under three bytes from giving a position out of range.
void replaceLastThree(std::string& path) { path.replace(path.size() >= 3 ? path.size() - 3 : 0, 3, "COM"); }

// The results are ignored because the three searches are independent: a record that is not found
// leaves its built-in one as it was.
void loadBuiltinRecordsFrom(platform::Dos& dos, const std::string& file) {
  settings::loadRecord(dos, file, settings::builtinSettingsRecord(), settings::SETTINGS_RECORD_SIZE);
  settings::loadRecord(dos, file, settings::builtinZkvRecord(), settings::TOOL_RECORD_SIZE);
  settings::loadRecord(dos, file, settings::builtinWmtRecord(), settings::TOOL_RECORD_SIZE);
}

// -ZKV_D<hex>: the loader's block as segment:offset. An address that does
// not reach a whole block and its three records is ignored, and the
// program runs standalone.
void takeLoaderBlock(platform::Machine& machine, std::string_view hex, StartupState& state) {
  auto address = platform::FarPointer::fromDword(static_cast<uint32_t>(textToNumber(hex, 16)));
  std::optional<loader::SharedBlock> loader = loader::resolveBlock(machine.memory(), address);
  if (!loader) return;
  replaceLastThree(state.programPath);
  state.block = *loader;
  // The path is already changed at this point, since the records are loaded from the loader's file
  // and not from the program's own.
  if (std::memcmp(loader->settings, settings::builtinSettingsRecord(), LOADER_TAG_CHECK) != 0) {
    loadBuiltinRecordsFrom(machine.dos(), state.programPath);
    state.block = loader::builtinBlock(machine.memory());
  }
}

uint16_t applyOption(char letter, uint16_t f) {
  switch (sjis::asciiUpper(letter)) {
    case 'C': return f | base::FLAG_EXT_OPTION;
    // Q and D each clear the other's bit, so the last one given wins: "-Q -D" leaves only the
    // detail flag.
    case 'Q': return uint16_t((f | base::FLAG_SHOW_DRIVES | base::FLAG_DRIVE_QUICK) & ~base::FLAG_DRIVE_DETAIL);
    case 'D': return uint16_t((f | base::FLAG_SHOW_DRIVES | base::FLAG_DRIVE_DETAIL) & ~base::FLAG_DRIVE_QUICK);
    case 'N': return uint16_t(f & ~base::FLAG_SHOW_DRIVES);
    case '?': return f | base::FLAG_USAGE;
    default: return f;
  }
}

uint16_t parseOption(platform::Machine& machine, std::string_view a, uint16_t f, StartupState& state) {
  // What a Linux user types first; only these whole words, so that every
  // other "-..." keeps its one-letter meaning.
  if (a == "--help" || a == "-h") return f | base::FLAG_USAGE;
  if (a == "--version") {
    state.versionRequest = true;
    return f;
  }
  // ZKV_D and VER match in upper case only; "-ver" falls through to applyOption as the letter V,
  // which changes nothing.
  if (a.substr(1, 5) == "ZKV_D") {
    takeLoaderBlock(machine, a.substr(6), state);
  } else if (a.substr(1, 3) == "VER") {
    if (!state.block.isBuiltin() && textToNumber(a.substr(4), 10) != base::REQUIRED_LOADER_VERSION) {
      f |= base::FLAG_BAD_LOADER;
    }
  } else if (a.size() >= 2) {
    f = applyOption(a[1], f);
  }
  return f;
}

}  // namespace

int32_t textToNumber(std::string_view text, int base) {
  uint32_t result = 0;
  for (char c : text) {
    c = sjis::asciiUpper(c);
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = uint32_t(c - '0');
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = uint32_t(c - 'A' + 10);
    } else {
      break;
    }
    // Unsigned, so that overflow wraps instead of being undefined: "1F" in base 16 gives 1 * 16 +
    // 15 = 31, and "FFFFFFFF" returns -1.
    result = result * uint32_t(base) + digit;
  }
  return static_cast<int32_t>(result);
}

uint16_t parseArguments(platform::Machine& machine, uint16_t flags, StartupState& state) {
  state.argumentIndex = 0;
  for (size_t i = 1; i < state.arguments.size(); ++i) {
    const std::string& a = state.arguments[i];
    if (!a.empty() && (a[0] == '-' || a[0] == '/')) {
      flags = parseOption(machine, a, flags, state);
      continue;
    }
    std::string upper = sjis::upper(a);
    if (!upper.empty() && upper[0] == '?') {
      flags |= base::FLAG_USAGE;
      state.argumentIndex = uint16_t(i);
    } else if (upper.starts_with("C-")) {
      flags &= uint16_t(~base::FLAG_EXT_OPTION);
    } else {
      // The last positional argument wins, because each one overwrites the index; 0 means that
      // none was given.
      state.argumentIndex = uint16_t(i);
    }
  }
  return flags;
}

}  // namespace startup
