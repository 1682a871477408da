// DOS 8.3 file names: validity, the canonical upper-case form, the 11-byte
// FCB form and wildcard matching in it, as DOS itself matches names; and
// the drive prefix of a path.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform::dosname {

// A host name (already in Shift-JIS) that is exactly an 8.3 name: 1-8
// name bytes, an optional dot with 1-3 extension bytes, only characters
// DOS allows. Gives the upper-case "NAME.EXT", nullopt when it does not fit.
std::optional<std::string> fromHostName(std::string_view sjisName);

// A name as a program gives it ("zkv.men", "LONGFILENAME.TXT"): cut to
// 8.3 the way DOS does and upper-cased; "." and ".." stay as they are.
// nullopt for an empty name or one with a character DOS refuses.
std::optional<std::string> fromUserName(std::string_view sjisName);

// The 11-byte FCB form: name padded to 8, extension padded to 3. With
// wildcards allowed, "*" fills the rest of its field with "?".
std::optional<std::string> toFcb(std::string_view sjisName, bool wildcards);

// FCB pattern against an FCB name: "?" matches any byte, blanks included.
bool fcbMatches(std::string_view pattern, std::string_view name);

// True when the text holds "*" or "?".
bool hasWildcard(std::string_view s);

// A path that begins with a drive letter A-Z (either case) and a colon.
bool hasDriveLetter(std::string_view path);
// One that goes on with a backslash: "A:\MENU", an absolute DOS path.
bool isAbsolutePath(std::string_view path);

}  // namespace platform::dosname
