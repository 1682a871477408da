// The restart cycle over a drive made hostile: links beside the menu file
// that lead outside the drive or back to the menu file, a cache header that
// names a host file, named pipes where files are read. Nothing outside is
// written, the menu file stays whole, nothing from outside reaches a
// command, and nothing blocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "menu/cache_layout.h"
#include "settings/records.h"
#include "startup/startup_fixture.h"
#include "support/host_tree.h"

namespace {

namespace fs = std::filesystem;
namespace rec = settings::rec;

const std::string MULTI_MENU =
    "STD Standard\r\n"
    "SECTION START +STD\r\n@MENU\r\nNET @N Network\r\n"
    "@CONFIG\r\nDEVICE=NET.SYS\r\n@AUTOEXEC\r\nNET START\r\nSECTION END\r\n";

class HostileCycle : public zztest::StartupTest {
 protected:
  HostileCycle() {
    setOptions(0, 0, 0);
    out = fs::path(m.root('A')).parent_path() / "OUT";
    fs::create_directory(out);
    std::ofstream(out / "CONFIG.SYS", std::ios::binary) << "FILES=99\r\n";
    std::ofstream(out / "EVIL.MEN", std::ios::binary) << "EVIL @dos=6.2 -x Evil\r\n";
    outsideBefore = outside();
  }

  int runToEnd(std::vector<std::string> args) {
    args.insert(args.begin(), program);
    zztest::Deadline deadline(10, "the restart cycle");
    try {
      startup::start(m, args);
    } catch (const zztest::ExitCalled& e) {
      return e.status;
    }
    ADD_FAILURE() << "start() returned";
    return -1;
  }

  std::string outside() const { return zztest::describeTree(out.string()); }
  void link(const fs::path& target, const std::string& rel) { fs::create_symlink(target, m.hostPath('A', rel)); }
  const std::vector<zztest::TestHost::Run>& runs() { return m.testHost().runs; }

  fs::path out;
  std::string outsideBefore;
};

TEST_F(HostileCycle, SectionFilesLinkedOutsideAreNeitherWrittenNorCreated) {
  m.writeFile('A', "ZKV.MEN", MULTI_MENU);
  link(out / "CONFIG.SYS", "CONFIG.&&&");
  link(out / "AUTOEXEC.NEW", "AUTOEXEC.&&&");  // leads nowhere yet
  runToEnd({"NET"});
  EXPECT_EQ(outside(), outsideBefore);
  EXPECT_FALSE(fs::exists(out / "AUTOEXEC.NEW"));
}

// A second name of the menu file, as a link or a hard link.
enum class Alias { symlink, hardLink };

class MenuAlias : public HostileCycle, public testing::WithParamInterface<std::tuple<const char*, Alias>> {
 protected:
  void alias(const std::string& rel) {
    if (std::get<1>(GetParam()) == Alias::symlink) {
      link("ZKV.MEN", rel);
    } else {
      fs::create_hard_link(m.hostPath('A', "ZKV.MEN"), m.hostPath('A', rel));
    }
  }
};

TEST_P(MenuAlias, NeverCostsTheMenuFile) {
  const std::string name = std::get<0>(GetParam());
  settings::builtinSettingsRecord()[rec::FAST_MENU] = 1;
  m.writeFile('A', "ZKV.MEN", MULTI_MENU);
  alias(name);
  runToEnd({"NET"});
  EXPECT_EQ(m.readFile('A', "ZKV.MEN"), MULTI_MENU);
  // And the menu still works.
  m.testHost().runs.clear();
  EXPECT_EQ(runToEnd({"STD"}), 252);
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(m.readFile('A', "ZKV.MEN"), MULTI_MENU);
}

INSTANTIATE_TEST_SUITE_P(Names, MenuAlias,
                         testing::Combine(testing::Values("CONFIG.&&&", "AUTOEXEC.&&&", "ZKV.BIN"),
                                          testing::Values(Alias::symlink, Alias::hardLink)),
                         [](const testing::TestParamInfo<std::tuple<const char*, Alias>>& i) {
                           std::string n = std::get<0>(i.param);
                           n = n.substr(0, n.find('.'));
                           return n + (std::get<1>(i.param) == Alias::symlink ? "_symlink" : "_hard_link");
                         });

TEST_F(HostileCycle, ACacheLinkedOutsideIsNeverWritten) {
  settings::builtinSettingsRecord()[rec::FAST_MENU] = 1;
  m.writeFile('A', "ZKV.MEN", "WIN @dos=5 Windows\r\n");
  link(out / "CONFIG.SYS", "ZKV.BIN");
  EXPECT_EQ(runToEnd({"WIN"}), 252);
  EXPECT_EQ(outside(), outsideBefore);
}

// A menu file that begins like a cache whose menu file is a host path: the
// fallback to that "menu file" finds nothing, since no DOS call takes a host
// path. (EVIL.MEN outside holds an entry EVIL with options.)
class HostSource : public HostileCycle, public testing::WithParamInterface<const char*> {};

TEST_P(HostSource, GivesNoEntryAndNothingReachesACommand) {
  std::string source = GetParam()[0] == '/' ? GetParam() : (out / GetParam()).string();
  menu::CacheHeader header;
  header.sourcePath = source;
  std::string bytes(menu::CACHE_HEADER_SIZE + menu::CACHE_RECORD_SIZE, '\0');
  menu::encodeHeader(header, reinterpret_cast<uint8_t*>(bytes.data()));
  m.writeFile('A', "ZKV.MEN", bytes);
  // Run as a name of no entry: as given, without EVIL's options.
  runToEnd({"EVIL"});
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(runs()[0].args, (std::vector<std::string>{"DIR=\\", "A:EVIL", "C&"}));
  EXPECT_EQ(m.readFile('A', "ZKV.MEN"), bytes);
}

INSTANTIATE_TEST_SUITE_P(Paths, HostSource, testing::Values("/etc/passwd", "EVIL.MEN"),
                         [](const testing::TestParamInfo<const char*>& i) {
                           return i.index == 0 ? "etc_passwd" : "file_outside";
                         });

TEST_F(HostileCycle, APipeAsTheMenuFileNeverBlocks) {
  zztest::makeFifo(m.hostPath('A', "ZKV.MEN"));
  EXPECT_EQ(runToEnd({"WIN"}), 252);  // run as a name of no entry
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(runs()[0].args, (std::vector<std::string>{"DIR=\\", "A:WIN", "C&"}));
}

TEST_F(HostileCycle, APipeInTheSectionChainNeverBlocksAndAddsNothing) {
  m.writeFile('A', "ZKV.MEN", MULTI_MENU);
  zztest::makeFifo(m.hostPath('A', "CONFIG.STD"));
  m.writeFile('A', "AUTOEXEC.STD", "PATH A:\\DOS\r\n");
  EXPECT_EQ(runToEnd({"NET"}), 252);
  EXPECT_EQ(m.readFile('A', "CONFIG.&&&"), "DEVICE=NET.SYS\r\n");
  EXPECT_EQ(m.readFile('A', "AUTOEXEC.&&&"), "PATH A:\\DOS\r\nNET START\r\n");
}

}  // namespace
