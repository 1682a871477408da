// The fixed texts that start-up prints before any window opens.
#pragma once
#include <string>

namespace startup {

// The usage text, every line ending in a line feed.
std::string usageText();

// Its banner line with the version, as --version prints it (line feed included).
std::string versionLine();

// Printed to standard error when the loader's version does not fit.
extern const char* const LOADER_VERSION_ERROR;

}  // namespace startup
