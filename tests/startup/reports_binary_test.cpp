// The reports of the built program: no terminal needed, nothing written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "startup/run_program.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;

// Runs the built program as a child over a copy of the demo drive and judges its reports from
// outside, by exit status, both streams and the state of the drive folder. The fixture makes the
// copy, run() maps it as A: through ZIVIZUZ_DRIVES, and snapshot() before and after a run shows
// whether anything on the drive changed. Text reports are compared by their row beginnings, JSON
// reports by parsed fields.
const std::string BINARY = ZIVIZUZ_BINARY;

// Every name under dir with its size and time stamp.
std::map<std::string, std::string> snapshot(const std::string& dir) {
  std::map<std::string, std::string> s;
  for (const auto& f : fs::recursive_directory_iterator(dir)) {
    std::string what = std::to_string(f.last_write_time().time_since_epoch().count());
    // Folders get a time stamp only, since file_size() has no portable meaning for them.
    if (f.is_regular_file()) what += " " + std::to_string(f.file_size());
    s[fs::relative(f.path(), dir).string()] = what;
  }
  return s;
}

class ReportsBinary : public testing::Test {
 protected:
  ReportsBinary() {
    // Without copy options this takes the files directly in the folder but no subfolders, and it
    // throws if the target already holds one of them.
    fs::copy(fs::path(ZIVIZUZ_SOURCE_DIR) / "examples/demo/drive", drive);
    fs::create_directory(outDir);
  }
  zztest::TestMachine m;  // only for its temporary folder
  // The initialisers here and below call m.root(), so m has to stay declared above them.
  std::string drive = m.root('C') + "/demo";
  std::string outDir = m.root('C') + "/out";

  void setWritable(bool writable) {
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const auto how = writable ? fs::perm_options::add : fs::perm_options::remove;
    for (const auto& f : fs::recursive_directory_iterator(drive)) fs::permissions(f.path(), write, how);
    // The iterator visits only what lies below the drive folder, so the folder itself is changed
    // separately.
    fs::permissions(drive, write, how);
  }

  zztest::ProgramResult run(const std::vector<std::string>& args, const std::string& kind = "") {
    return zztest::runProgram(BINARY, args, outDir, {{"ZIVIZUZ_DRIVES", "A=" + drive + kind}, {"PATH", outDir}});
  }
};

TEST_F(ReportsBinary, NoneWritesAFileOrTouchesTheTerminal) {
  const std::vector<std::pair<std::vector<std::string>, int>> runs = {
      {{"--list"}, 0},        {{"--list", "--json"}, 0},
      {{"--check"}, 0},       {{"--check", "--json"}, 0},
      {{"--show", "NET"}, 0}, {{"--show", "GAM", "--raw", "autoexec"}, 0}};
  // One snapshot serves both passes: changing permissions leaves the modification time alone.
  const auto before = snapshot(drive);
  for (const std::string kind : {"", ":ro"}) {
    // The second pass on a write-protected drive over a folder without write permission.
    if (!kind.empty()) setWritable(false);
    for (const auto& [args, status] : runs) {
      zztest::ProgramResult r = run(args, kind);
      const std::string what = args[0] + " " + args.back() + kind;
      EXPECT_EQ(r.status, status) << what << "\n" << r.err;
      EXPECT_EQ(r.err, "") << what;
      EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << what;  // no terminal control at all
      EXPECT_EQ(snapshot(drive), before) << what;
    }
  }
  // Entries of a folder without write permission cannot be deleted by an ordinary user. The checks
  // above are EXPECT, which go on after a failure, so this line is still reached.
  setWritable(true);
}

TEST_F(ReportsBinary, ListGivesTheDriveRowsAsTheMenuShowsThemUnlessN) {
  zztest::ProgramResult r = run({"--list"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("0  -  A:  drive  ")) << r.out;
  // The canonical path is expected, which matters where the temporary folder is reached through a
  // symbolic link.
  EXPECT_NE(r.out.find("  CONFIG: " + fs::canonical(drive).string() + "/CONFIG.SYS  "), std::string::npos);
  r = run({"-N", "--list", "A:\\ZKV.MEN"});
  EXPECT_TRUE(r.out.starts_with("0  S  STD  plain  ")) << r.out;
}

TEST_F(ReportsBinary, DemoMenuListsAsJsonAndChecksClean) {
  zztest::ProgramResult r = run({"-N", "--list", "--json", drive + "/ZKV.MEN"});  // a host path inside the drive
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json doc = nlohmann::json::parse(r.out);
  std::vector<std::string> extensions;
  for (const auto& e : doc["entries"]) extensions.push_back(e["extension"]);
  EXPECT_EQ(extensions, (std::vector<std::string>{"STD", "WIN", "D50", "FEP", "NET", "GAM", "BAS", "MIN"}));
  const auto& win = doc["entries"][1];
  EXPECT_EQ(win["row"], 1);
  EXPECT_EQ(win["key"], "W");
  EXPECT_EQ(win["dos"], "6.2");
  EXPECT_EQ(win["options"], "C& /X");
  EXPECT_EQ(win["title"], zztest::utf8(u8"Windows 3.1 (EMS なし、DOS 6.2)"));
  EXPECT_EQ(doc["entries"][6]["hidden"], true);
  EXPECT_EQ(doc["entries"][7]["extends"], "BAS");
  r = run({"--check", "--json"});
  EXPECT_EQ(r.status, 0);
  // An empty array is required: a missing "problems" would compare as null and fail.
  EXPECT_EQ(nlohmann::json::parse(r.out)["problems"], nlohmann::json::array());
}

}  // namespace
