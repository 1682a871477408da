// The few pieces of JSON the reports write.
#pragma once
#include <string>
#include <string_view>

namespace startup {

// utf8 as a JSON string, quoted, with quotes, backslashes and control
// characters escaped.
std::string jsonString(std::string_view utf8);
// Bytes as lower-case hexadecimal digits, two for each.
std::string hexBytes(std::string_view bytes);

}  // namespace startup
