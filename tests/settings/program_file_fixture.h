// Program files for the settings tests: filler with records at chosen
// offsets, over a test machine whose drive A: holds ZIVIZUZ.COM.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "settings/customize.h"
#include "settings/records.h"
#include "support/test_machine.h"

namespace zztest {

namespace fs = std::filesystem;

// A record of our own with a recognisable editor name.
inline std::string sampleRecord(const char* editor) {
  std::string r(reinterpret_cast<const char*>(settings::builtinSettingsRecord()), settings::SETTINGS_RECORD_SIZE);
  settings::setFieldText(reinterpret_cast<uint8_t*>(r.data()), settings::rec::EDITOR_NAME, editor);
  return r;
}

// size bytes of filler (no tag in it) with the record at each offset.
inline std::string programFile(size_t size, const std::vector<size_t>& offsets) {
  std::string f(size, '\0');
  for (size_t i = 0; i < size; ++i) f[i] = char("MZ\x90\x00\x03program"[i % 12]);
  int n = 0;
  for (size_t at : offsets) {
    std::string r = sampleRecord(("ED" + std::to_string(n++)).c_str());
    f.replace(at, std::min(r.size(), size - at), r.substr(0, size - at));
  }
  return f;
}

inline std::string fileText(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class CustomizeTest : public testing::Test {
 protected:
  zztest::TestMachine m;
  std::string path = m.hostPath('A', "ZIVIZUZ.COM");

  void writeProgram(const std::string& bytes) { m.writeFile('A', "ZIVIZUZ.COM", bytes); }
  settings::Customize settingsRecord(const std::string& file) {
    return settings::Customize(m.dos(), file, settings::builtinSettingsRecord(), settings::SETTINGS_RECORD_SIZE);
  }
};

}  // namespace zztest
