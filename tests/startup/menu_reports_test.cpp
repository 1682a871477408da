// --list, --check and --show: what they print for a menu file, read with
// the menu's own reader, and that they write nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "base/flags.h"
#include "menu/multi_menu.h"
#include "menu/section_extraction.h"
#include "startup/restart_command.h"
#include "startup/run_program.h"
#include "startup/startup_fixture.h"

namespace {

using nlohmann::json;

// Runs start-up with --list, --check or --show over a small menu file on drive A: and judges the
// exit status and the captured output. A test writes the menu and the configuration files it
// needs, calls run(), then reads out() and err(); a new run() clears the output, so a text needed
// later must be copied first. Status 0 means success, 1 a problem or a missing file, 255 a menu or
// request that cannot be used.
constexpr const char* MENU = "A:\\MENU\\T.MEN";
// The same file as MENU, named from the root of drive A: for the fixture's file helpers.
constexpr const char* MENU_FILE = "MENU/T.MEN";

class Reports : public zztest::StartupTest {
 protected:
  Reports() { settings::builtinSettingsRecord()[settings::rec::SHOW_EXTENSION] = 0; }

  // Runs the program with args; its exit status (the reports always end the process).
  int run(std::vector<std::string> args) {
    m.testHost().clearOutput();
    exitStatus.reset();
    startUp(std::move(args));
    // -1000 is no exit status, so a start that returns matches none of the expected values.
    return exitStatus.value_or(-1000);
  }
  std::string out() { return m.testHost().stdoutText; }
  std::string err() { return m.testHost().stderrText; }

  void writeMenu(const std::string& text) { m.writeFile('A', MENU_FILE, text); }
  // The two files of each plain configuration, so that only what a case
  // leaves out is missing.
  void writeConfigs(const std::vector<std::string>& extensions) {
    for (const std::string& e : extensions) {
      m.writeFile('A', "MENU/CONFIG." + e, "REM " + e + "\r\n");
      m.writeFile('A', "MENU/AUTOEXEC." + e, "ECHO " + e + "\r\n");
    }
  }
  json checkJson(const std::string& menuText) {
    writeMenu(menuText);
    // Kept in a member because the document is the return value; text that is not JSON makes
    // parse() throw, which fails the test.
    lastStatus = run({"-N", "--check", "--json", MENU});
    return json::parse(out());
  }
  int lastStatus = -1;
};

std::string section(const std::string& start, const std::string& menuLine, const std::string& config,
                    const std::string& autoexec = "") {
  return "SECTION START" + start + "\r\n@MENU\r\n" + menuLine + "\r\n@CONFIG\r\n" + config + "@AUTOEXEC\r\n" +
         autoexec + "SECTION END\r\n";
}

// --- --check -------------------------------------------------------------------

struct ProblemCase {
  const char* name;
  std::string menu;
  unsigned line;
  const char* code;
  const char* says;  // a piece of the message
};

class CheckFinds : public Reports, public testing::WithParamInterface<ProblemCase> {};

TEST_P(CheckFinds, TheProblemAtItsLine) {
  const ProblemCase& c = GetParam();
  writeConfigs({"AAA", "BBB", "CCC", "ABC", "XYZ", "STD"});
  json doc = checkJson(c.menu);
  EXPECT_EQ(lastStatus, 1);
  // A menu may raise other problems besides, so the case asks for its own code at its own line and
  // ignores the rest.
  bool found = false;
  for (const json& p : doc["problems"]) {
    if (p["code"] == c.code && p["line"] == c.line) {
      found = true;
      EXPECT_NE(p["message"].get<std::string>().find(c.says), std::string::npos) << p.dump();
    }
  }
  EXPECT_TRUE(found) << doc.dump(1);
  // The text form names the same place.
  run({"-N", "--check", MENU});
  EXPECT_NE(out().find(m.hostPath('A', MENU_FILE) + ":" + std::to_string(c.line) + ": "), std::string::npos) << out();
}

// Cut after 72 bytes, 90 leave 18, which the message shortens with dots.
const std::string LONG_TITLE(90, 'T');

INSTANTIATE_TEST_SUITE_P(
    Problems, CheckFinds,
    testing::Values(
        ProblemCase{"KeyThatIsNone", "AAA @A One\r\nBBB @ Two\r\n", 2, "not-a-key", "no key character"},
        ProblemCase{"KeyHalfADoubleByteCharacter", "AAA @\x93\xfa One\r\n", 1, "not-a-key", "no key"},
        ProblemCase{"UnclosedQuote", "AAA One\r\nBBB @\"/X Two\r\n", 2, "unclosed-quote", "no closing quote"},
        ProblemCase{"UnknownAtWord", "AAA @menu One\r\n", 1, "unknown-word", "unknown @ word"},
        ProblemCase{"TextBeforeAnItem", "AAA One @K Two\r\n", 1, "dropped-text", "left out: \"One \""},
        ProblemCase{"DosFieldEndingTheLine", "AAA @dos=6.2\r\n", 1, "dos-without-blank", "@dos="},
        ProblemCase{"DosFieldNoVersion", "AAA @dos=six One\r\n", 1, "bad-dos-version", "\"six\""},
        ProblemCase{"ItemBeforeTheExtension", "AAA One\r\n@X ABC\r\n", 2, "at-extension", "\"@X\""},
        ProblemCase{"TabForABlank", "AAA\tOne\r\n", 1, "tab-in-extension", "tab"},
        ProblemCase{"SameKeyTwice", "AAA @K One\r\nBBB @X Two\r\nCCC @k Three\r\n", 3, "duplicate-key", "line 1"},
        ProblemCase{"SameExtensionTwice", "AAA One\r\nBBB Two\r\naaa Again\r\n", 3, "duplicate-extension", "line 1"},
        ProblemCase{"MissingConfig", "AAA One\r\nWIN Windows\r\n", 2, "missing-file", "WIN does not exist"},
        ProblemCase{"StartWithoutEnd", "AAA One\r\nSECTION START\r\n@MENU\r\nSEC S\r\n@CONFIG\r\nX=1\r\n", 2,
                    "unclosed-section", "without SECTION END"},
        ProblemCase{"StartClosedByTheNextStart",
                    "SECTION START\r\n@MENU\r\nSEC S\r\n@CONFIG\r\nX=1\r\n" + section("", "SED T", "Y\r\n"), 1,
                    "unclosed-section", "without SECTION END"},
        ProblemCase{"EndWithoutStart", "AAA One\r\n" + section("", "SEC S", "X\r\n") + "SECTION END\r\n", 9,
                    "end-without-start", "without SECTION START"},
        ProblemCase{"UnknownBase", "STD One\r\n" + section(" +STX", "NET N", "X\r\n"), 4, "unknown-base",
                    "NET extends STX, which no entry has"},
        ProblemCase{"LowerCaseLink", "STD One\r\n" + section(" +std", "NET N", "X\r\n"), 4, "unknown-base",
                    "write STD"},
        ProblemCase{"SelfThroughAChain",
                    section(" +BBB", "AAA A", "A\r\n") + section(" +CCC", "BBB B", "B\r\n") +
                        section(" +AAA", "CCC C", "C\r\n"),
                    3, "link-cycle", "AAA extends itself through AAA -> BBB -> CCC -> AAA"},
        ProblemCase{"BaseOnlyHiddenSectionsExtend",
                    "AAA One\r\nSECTION START\r\n@MENU OFF\r\nBAS Base\r\n@CONFIG\r\nB\r\nSECTION END\r\n"
                    "SECTION START +BAS\r\n@MENU OFF\r\nMID Middle\r\n@CONFIG\r\nM\r\nSECTION END\r\n",
                    4, "unused-base", "BAS"},
        ProblemCase{"SectionWithoutMenuLine", "AAA One\r\nSECTION START\r\n@CONFIG\r\nX\r\nSECTION END\r\n", 2,
                    "no-menu-line", "no line after @MENU"},
        ProblemCase{"NotShiftJis", "AAA One\r\nBBB T\x81\x20wo\r\n", 2, "not-shift-jis", "column 6"},
        ProblemCase{"Utf8File", "AAA One\r\nBBB \xe6\xa8\x99\xe6\xba\x96\r\n", 2, "utf-8", "UTF-8"},
        ProblemCase{"TitleCutOnTheScreen", "AAA " + LONG_TITLE + "\r\n", 1, "title-cut",
                    "after 72 bytes, before \"TTTTTTTTTTTTTTTT...\""},
        ProblemCase{"LineLongerThanTheReader", "AAA One\r\nBBB " + std::string(300, 'x') + "\r\n", 2, "long-line",
                    "read as 2 lines"},
        ProblemCase{"LineBeforeTheFirstKeyword",
                    "AAA One\r\nSECTION START\r\nstray\r\n@MENU\r\nSEC S\r\n@CONFIG\r\nX\r\nSECTION END\r\n", 3,
                    "ignored-line", "ignored"},
        ProblemCase{"SecondMenuLine", "SECTION START\r\n@MENU\r\nSEC S\r\nSED T\r\n@CONFIG\r\nX\r\nSECTION END\r\n", 4,
                    "menu-line-replaced", "replaces"},
        ProblemCase{"ExtensionLongerThanDosHas", "AAA One\r\nABCD Two\r\n", 2, "long-extension", "\"ABCD\""},
        ProblemCase{"LinesCountedAsAnEditorCountsThem", "AAA " + std::string(300, 'x') + "\r\nBBB @ Two\r\n", 2,
                    "not-a-key", "no key"},
        ProblemCase{"NoEntryFromALine", "AAA One\r\n" + std::string(1, '\0') + "BBB\r\n", 2, "no-entry", "no entry"},
        ProblemCase{"NoEntryAtAll", "* only a comment\r\n", 1, "no-entries", "no entry"},
        ProblemCase{"SectionWordAlone", "AAA One\r\nSECTION ABC Two\r\n", 2, "unknown-keyword", "SECTION"},
        ProblemCase{"TextTooLongForTheCache", "AAA One\r\n" + section("", "BIG B", std::string(70000, 'x') + "\r\n"), 4,
                    "cache-cannot-hold", "cache"}),
    [](const testing::TestParamInfo<ProblemCase>& i) { return std::string(i.param.name); });

TEST_F(Reports, CheckOfACleanMenuSaysNothingAndEndsWith0) {
  writeConfigs({"AAA", "STD"});
  // Correct forms side by side: a comment, keys, a quoted option, a DOS version with its blank,
  // and a section whose base exists. NET needs no files of its own, since a section's texts are in
  // the menu.
  writeMenu("* comment\r\nAAA @A @\"/X\" @dos=6.2 One\r\nSTD @S Two\r\n" + section(" +STD", "NET @N Net", "N\r\n"));
  EXPECT_EQ(run({"-N", "--check", MENU}), 0);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(err(), "");
  json doc = checkJson("AAA One\r\n");
  EXPECT_EQ(lastStatus, 0);
  EXPECT_EQ(doc["problems"], json::array());
  EXPECT_EQ(doc["readable"], true);
}

TEST_F(Reports, TheDemoMenuIsClean) {
  const std::filesystem::path demo = std::filesystem::path(ZIVIZUZ_SOURCE_DIR) / "examples/demo/drive";
  // The menu's neighbours are copied with it, because a file that an entry names and that is
  // absent counts as a problem.
  for (const auto& f : std::filesystem::directory_iterator(demo))
    m.writeFile('A', "MENU/" + f.path().filename().string(), zztest::readWhole(f.path().string()));
  EXPECT_EQ(run({"-N", "--check", "A:\\MENU\\ZKV.MEN"}), 0) << out();
  EXPECT_EQ(out(), "");
}

TEST_F(Reports, ProblemsComeInTheOrderOfTheFile) {
  json doc = checkJson("AAA @K One\r\nSECTION END\r\nBBB @K Two\r\n");
  std::vector<unsigned> lines;
  for (const json& p : doc["problems"]) lines.push_back(p["line"]);
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end())) << doc.dump();
  EXPECT_EQ(lines.front(), 1u);
  EXPECT_EQ(lines.back(), 3u);
}

TEST_F(Reports, MoreRowsThanTheMenuShowsAreNamedAtTheFirstLeftOut) {
  std::string text;
  for (int i = 0; i < 8001; ++i) text += "A" + std::to_string(i) + " Entry\r\n";
  json doc = checkJson(text);
  bool found = false;
  for (const json& p : doc["problems"])
    if (p["code"] == "too-many-rows") found = p["line"] == 8001;
  EXPECT_TRUE(found);
}

TEST_F(Reports, AMenuThatCannotBeReadEndsWith255) {
  EXPECT_EQ(run({"-N", "--check", "A:\\MENU\\NONE.MEN"}), 255);
  EXPECT_EQ(out(), "");
  EXPECT_NE(err().find("NONE.MEN: cannot be read"), std::string::npos);
  EXPECT_EQ(run({"-N", "--list", "A:\\MENU\\NONE.MEN"}), 255);
  json doc = checkJson("AAA One\r\n");
  m.writeFile('A', "MENU/ZKV.BIN", "ZKV MULTIFILE MENU");
  EXPECT_EQ(run({"-N", "--check", "A:\\MENU\\ZKV.BIN"}), 255);
  EXPECT_TRUE(m.exists('A', "MENU/ZKV.BIN"));  // a damaged cache is read, never deleted
}

// --- --list --------------------------------------------------------------------

TEST_F(Reports, ListJsonGivesEveryKindOfEntryFieldByField) {
  writeConfigs({"STD"});
  writeMenu("STD @S @\"/X\" @dos=6.2 Standard\r\n" + section(" +BAS", "NET @N Network", "N\r\n") +
            "SECTION START\r\n@MENU OFF\r\nBAS Base\r\n@CONFIG\r\nB\r\nSECTION END\r\n"
            "MIS \x93\xfa\x96\x7b\x80\r\n");
  // Changed before run(), since start-up reads the record; -N is left out of the call below
  // because it turns the drive display off.
  uint8_t* s = settings::builtinSettingsRecord();
  s[settings::rec::SHOW_DRIVES] = 1;
  s[settings::rec::DRIVE_WINDOW] = 1;  // the boot-drive menu's row comes first
  ASSERT_EQ(run({"--list", "--json", MENU}), 0) << err();
  json doc = json::parse(out());
  EXPECT_EQ(doc["menu"], m.hostPath('A', MENU_FILE));
  const json& e = doc["entries"];
  ASSERT_EQ(e.size(), 5u) << doc.dump(1);
  EXPECT_EQ(e[0]["kind"], "drive-menu");
  EXPECT_EQ(e[0]["row"], 0);
  EXPECT_EQ(e[0]["files"], json::array());

  const json& std = e[1];
  EXPECT_EQ(std["row"], 1);
  EXPECT_EQ(std["line"], 1);
  EXPECT_EQ(std["key"], "S");
  EXPECT_EQ(std["extension"], "STD");
  EXPECT_EQ(std["dos"], "6.2");
  EXPECT_EQ(std["options"], "C& /X");
  EXPECT_EQ(std["kind"], "plain");
  EXPECT_EQ(std["hidden"], false);
  EXPECT_EQ(std["extends"], nullptr);
  EXPECT_EQ(std["title"], "Standard");
  EXPECT_EQ(std["title_sjis"], "5374616e64617264");
  EXPECT_EQ(std["title_exact"], true);
  EXPECT_EQ(
      std["files"][0],
      (json{{"role", "config"}, {"path", m.hostPath('A', "MENU/CONFIG.STD")}, {"exists", true}, {"extracted", false}}));

  EXPECT_EQ(e[2]["kind"], "section");
  EXPECT_EQ(e[2]["extends"], "BAS");
  EXPECT_EQ(e[2]["line"], 4);
  // A section's files bear the name &&& and not its extension, since the restart writes them.
  EXPECT_EQ(e[2]["files"][1]["path"], m.hostPath('A', "MENU/AUTOEXEC.&&&"));
  EXPECT_EQ(e[2]["files"][1]["extracted"], true);

  EXPECT_EQ(e[3]["extension"], "BAS");
  EXPECT_EQ(e[3]["hidden"], true);
  EXPECT_EQ(e[3]["row"], nullptr);
  EXPECT_EQ(e[4]["row"], 3);  // hidden entries take no row

  // A title byte that does not convert is kept in title_sjis.
  EXPECT_EQ(e[4]["title_sjis"], "93fa967b80");
  EXPECT_EQ(e[4]["title_exact"], false);
  EXPECT_EQ(e[4]["files"][0]["exists"], false);
}

TEST_F(Reports, ListTextIsOneLineAnEntryInTheTerminalsCharset) {
  writeConfigs({"AAA"});
  writeMenu(
      "AAA @A @dos=5.0 \x95\x57\x8f\x80\r\nSECTION START\r\n@MENU OFF\r\nBAS Base\r\n@CONFIG\r\nB\r\nSECTION END\r\n");
  ASSERT_EQ(run({"-N", "--list", MENU}), 0);
  const std::string dir = m.root('A') + "/MENU/";
  // Dashes stand for the row and the key that BAS does not have; its files are marked as still to
  // be written.
  EXPECT_EQ(out(), "0  A  AAA  plain  dos=5.0  options=\"C&\"  " + zztest::utf8(u8"標準") + "  CONFIG: " + dir +
                       "CONFIG.AAA  AUTOEXEC: " + dir +
                       "AUTOEXEC.AAA\n"
                       "-  -  BAS  hidden section  options=\"C&\"  Base  CONFIG: " +
                       dir + "CONFIG.&&& (written at the restart)  AUTOEXEC: " + dir +
                       "AUTOEXEC.&&& (written at the restart)\n");
}

// --- --show --------------------------------------------------------------------

TEST_F(Reports, ShowRawIsByteForByteWhatTheRestartWrites) {
  m.writeFile('A', "MENU/CONFIG.STD", "FILES=30\r\n\x93\xfa\r\n");
  m.writeFile('A', "MENU/AUTOEXEC.STD", "PATH A:\\DOS\r\n\x1A");
  // GAM rests on NET and NET on STD, so the plain files and two sections flow into the result. The
  // lone * must be kept as text within @CONFIG, though a menu line that starts with * is a
  // comment.
  writeMenu("STD Standard\r\n" + section(" +STD", "NET @N Network", "DEVICE=NET.SYS\r\n*\r\nX\r\n", "NET START\r\n") +
            section(" +NET", "GAM Games", "EMM\r\n", "GAME\r\n"));
  // Lower case finds GAM as well, and the menu path may stand after --raw or, as in the second
  // call, before it.
  ASSERT_EQ(run({"-N", "--show", "gam", "--raw", "config", MENU}), 0) << err();
  const std::string config = out();
  ASSERT_EQ(run({"-N", "--show", "GAM", MENU, "--raw", "autoexec"}), 0);
  const std::string autoexec = out();
  // Has to be asked before extractSections() below, which does write this file.
  EXPECT_FALSE(m.exists('A', "MENU/CONFIG.&&&"));

  menu::MultiBin table(platform::machine(), base::FLAG_NO_DRIVES, "C&");
  table.readMenuFile(MENU);
  ASSERT_EQ(menu::extractSections(table, *startup::entryOfExtension(table, "GAM"), MENU, "A:\\MENU\\", "&&&"), 1);
  EXPECT_EQ(config, m.readFile('A', "MENU/CONFIG.&&&"));
  EXPECT_EQ(autoexec, m.readFile('A', "MENU/AUTOEXEC.&&&"));
  // Spelled out too, so that an error shared by both ways shows: the base comes first, then the
  // sections in the order of the chain, STD, NET, GAM.
  EXPECT_EQ(config, "FILES=30\r\n\x93\xfa\r\nDEVICE=NET.SYS\r\n*\r\nX\r\nEMM\r\n");
}

TEST_F(Reports, ShowPrintsBothTextsUnderHeadings) {
  writeConfigs({"STD"});
  writeMenu("STD Standard\r\n" + section(" +STD", "NET Network", "N.SYS\r\n", "NET START\r\n"));
  ASSERT_EQ(run({"-N", "--show", "NET", MENU}), 0);
  const std::string dir = m.root('A') + "/MENU/";
  EXPECT_EQ(out(), "=== CONFIG.SYS: " + dir +
                       "CONFIG.&&&, from the menu file ===\nREM STD\r\nN.SYS\r\n"
                       "=== AUTOEXEC.BAT: " +
                       dir + "AUTOEXEC.&&&, from the menu file ===\nECHO STD\r\nNET START\r\n");
  // A plain entry shows its own files; a missing one is said and ends with 1.
  m.writeFile('A', "MENU/CONFIG.WIN", "W\r\n");
  writeMenu("WIN Windows\r\n");
  EXPECT_EQ(run({"-N", "--show", "WIN", MENU}), 1);
  EXPECT_EQ(out(), "=== CONFIG.SYS: " + dir + "CONFIG.WIN ===\nW\r\n=== AUTOEXEC.BAT: " + dir +
                       "AUTOEXEC.WIN (missing) ===\n");
  // With --raw there is no heading to say that the file is missing, so standard output stays empty
  // and the status is 1.
  EXPECT_EQ(run({"-N", "--show", "WIN", "--raw", "autoexec", MENU}), 1);
  EXPECT_EQ(out(), "");
}

struct BadRequest {
  std::vector<std::string> args;
  const char* says;
};

class BadRequests : public Reports, public testing::WithParamInterface<BadRequest> {};

TEST_P(BadRequests, EndWith255AndSayWhy) {
  writeMenu("AAA One\r\n");
  // An unreadable menu ends with 255 as well, so the words on standard error are what tells the
  // causes apart.
  EXPECT_EQ(run(GetParam().args), 255);
  EXPECT_EQ(out(), "");
  EXPECT_NE(err().find(GetParam().says), std::string::npos) << err();
}

// In the second case --raw follows --show directly and must not be taken for the extension; in the
// third, "both" is no value that --raw knows.
INSTANTIATE_TEST_SUITE_P(Forms, BadRequests,
                         testing::Values(BadRequest{{"--show"}, "--show needs"},
                                         BadRequest{{"--show", "--raw", "config"}, "--show needs"},
                                         BadRequest{{"--show", "AAA", "--raw", "both"}, "config or autoexec"},
                                         BadRequest{{"--list", "--raw", "config"}, "--raw goes with --show"},
                                         BadRequest{{"--list", "--check"}, "one at a time"}));

}  // namespace
