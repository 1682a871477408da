// Path splitting: any path the user may type, split as given or completed
// from the current drive and directory, over a drive with a few folders.
// Input: a flag byte (bit 0: SPLIT_COMPLETE; bits 1-2: where the machine
// stands), then the path.
#include <string>

#include "filer/split_path.h"
#include "fuzz_input.h"
#include "fuzz_machine.h"
#include "platform/text/sjis.h"

namespace {

void layOutDrives(zzfuzz::FuzzMachine& m) {
  m.writeFile('A', "MENU/ZKV.MEN", "STD Standard\r\n");
  m.writeFile('A', "CONFIG.SYS", "FILES=30\r\n");
  m.makeDirectory('A', "DOS");
  m.writeFile('A', zztest::utf8(u8"表/A.TXT"), "x");  // a trail byte 5Ch in a folder name
  m.writeFile('C', "X/Y/Z.TXT", "z");
}

void standSomewhere(platform::Dos& dos, int where) {
  switch (where) {
    case 1: dos.changeDirectory("A:\\MENU"); break;
    case 2:
      dos.setCurrentDrive(2);
      dos.changeDirectory("C:\\X\\Y");
      break;
    case 3:
      dos.changeDirectory("A:\\DOS");
      dos.setCurrentDrive(2);
      break;
    default: break;
  }
}

bool endsWithBackslash(const std::string& s) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\') last = i;
    if (sjis::isLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ++i;
  }
  return !s.empty() && last == s.size() - 1;
}

bool readsAsDrive(std::string_view s) { return s.size() >= 2 && s[0] >= 'A' && s[0] <= 'Z' && s[1] == ':'; }

// Dot components are gone, except the ".." a relative directory given as
// is may begin with, the ".\" a relative directory that cancels out
// becomes and the ".\" before a first component that reads as a drive.
bool dotComponentsRemoved(std::string directory) {
  if (directory == ".\\") return true;
  if (directory.starts_with(".\\") && readsAsDrive(directory.substr(2))) directory.erase(0, 2);
  bool leading = directory.empty() || directory[0] != '\\';
  size_t start = leading ? 0 : 1;
  for (size_t i = start; i < directory.size(); ++i) {
    if (sjis::isLeadByte(static_cast<unsigned char>(directory[i])) && i + 1 < directory.size()) {
      ++i;
      continue;
    }
    if (directory[i] != '\\') continue;
    std::string_view c(directory.data() + start, i - start);
    bool dots = !c.empty() && c.find_first_not_of('.') == std::string_view::npos;
    if (dots && !(leading && c.size() >= 2)) return false;
    leading = leading && dots;
    start = i + 1;
  }
  return true;
}

void checkParts(int16_t mode, int16_t result, const std::string& path, const std::string& drive,
                const std::string& directory, const std::string& name, const std::string& extension) {
  zzfuzz::expect(result >= filer::PATH_NOT_FOUND && result <= filer::PATH_PATTERN, "a known result");
  zzfuzz::expect(drive.empty() || (drive.size() == 2 && drive[1] == ':'), "drive A: or none");
  zzfuzz::expect(directory.empty() || endsWithBackslash(directory), "a directory ends in a backslash");
  zzfuzz::expect(dotComponentsRemoved(directory), "no dot components in the directory");
  zzfuzz::expect(name.size() <= 8, "a name of at most 8 bytes");
  zzfuzz::expect(extension.empty() || (extension[0] == '.' && extension.size() <= 4), "a dot and 3 bytes");
  zzfuzz::expect(path == drive + directory + (name.empty() ? "" : name + extension), "the path is its parts");
  zzfuzz::expect(path.find('\0') == std::string::npos, "the path ends at its zero byte");
  if (result == filer::PATH_DIRECTORY) zzfuzz::expect(endsWithBackslash(path), "a directory path ends in \\");
  if (mode == filer::SPLIT_COMPLETE)
    zzfuzz::expect(!drive.empty() && !directory.empty() && directory[0] == '\\', "completed: drive and root");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > zzfuzz::INPUT_LIMIT) return 0;
  zzfuzz::FuzzInput in(data, size);
  uint8_t flags = in.byte();
  int16_t mode = (flags & 1) ? filer::SPLIT_COMPLETE : filer::SPLIT_AS_GIVEN;
  std::string path(in.rest());

  zzfuzz::FuzzMachine m;
  layOutDrives(m);
  standSomewhere(m.dos(), (flags >> 1) & 3);

  std::string drive = "?", directory = "?", name = "?", extension = "?";
  int16_t result = filer::splitPath(platform::machine().dos(), mode, path, drive, directory, name, extension);
  checkParts(mode, result, path, drive, directory, name, extension);

  // The rebuilt path splits into itself and names the same thing. (Only a
  // drive without a current directory differs: "Z:" completed is not
  // found, while the "Z:\" it gives ends in a backslash, a directory.)
  std::string again = path;
  int16_t second = filer::splitPath(platform::machine().dos(), mode, again, drive, directory, name, extension);
  checkParts(mode, second, again, drive, directory, name, extension);
  zzfuzz::expect(again == path, "the rebuilt path splits into itself");
  zzfuzz::expect(second == result || result == filer::PATH_NOT_FOUND, "the rebuilt path names the same thing");
  return 0;
}
