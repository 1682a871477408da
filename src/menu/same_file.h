// Whether two DOS paths spelled alike name one file: the same directory
// text (letters in either case) and the same name once DOS has cut it to
// 8.3. Used where writing one file must never overwrite the other.
#pragma once
#include <cstddef>
#include <string_view>

namespace menu {

bool sameFile(std::string_view a, std::string_view b);

// Where the name begins: after the last of the separators (ASCII, never
// taken from a trail byte), 0 when path has none.
size_t nameStart(std::string_view path, std::string_view separators);

}  // namespace menu
