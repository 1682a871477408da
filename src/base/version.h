// The program's version, as the usage text and the restart menu title show it.
#pragma once
#include <string>

namespace base {

constexpr int VERSION_MAJOR = 3;
constexpr int VERSION_MINOR = 0;
constexpr const char* VERSION_SUFFIX = "c";
// The loader this program works with reports this version (-VER).
constexpr int REQUIRED_LOADER_VERSION = 300;

// " Ver3.00c ".
std::string versionText();

}  // namespace base
