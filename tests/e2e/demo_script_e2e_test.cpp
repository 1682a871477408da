// ./demo.sh in tmux as a newcomer runs it: a setting changed and saved in
// the demo goes into the demo's own copy of the program, never into the
// build.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tmux_session.h"

namespace {

namespace fs = std::filesystem;
using zze2e::TmuxSession;
using zze2e::u8s;
constexpr int WAIT_MS = 20000;

struct FileStamp {
  std::string bytes;
  timespec modified{};
};

FileStamp stampOf(const std::string& path) {
  FileStamp f{zze2e::readText(path), {}};
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) f.modified = st.st_mtim;
  return f;
}

TEST(DemoScript, ASavedSettingGoesIntoTheDemosCopyAndTheBuildStaysAsBuilt) {
  const std::string build = fs::path(ZIVIZUZ_BINARY).parent_path().parent_path().string();
  const FileStamp built = stampOf(ZIVIZUZ_BINARY);
  ASSERT_GT(built.bytes.size(), 100000u);
  // The scratch folder in the session's own folder ($1).
  TmuxSession tmux("export TMPDIR=\"$1\" ZIVIZUZ_BUILD='" + build + "' LC_ALL=C.UTF-8\nunset ZKVEXT EDITOR\nbash '" +
                       std::string(ZIVIZUZ_SOURCE_DIR) + "/demo.sh' --keep\nexec sleep 600\n",
                   // wide enough for the kept folder's long lines
                   200);
  auto dump = [&] { return tmux.screen().dump(); };
  auto key = [&](const char* name) {
    tmux.sendKeys(name);
    usleep(200000);
  };
  ASSERT_TRUE(tmux.waitForText(" Zelkova MENU ", 120000)) << dump();

  // PF5, the option window, show-extension changed to "no", saved.
  key("F5");
  ASSERT_TRUE(tmux.waitForText(u8s(u8"オプションの設定"), WAIT_MS)) << dump();
  key("Down");
  key("Enter");
  ASSERT_TRUE(tmux.waitForText(u8s(u8"　拡張子名表示      [  す  る  ]"), WAIT_MS)) << dump();
  for (int i = 0; i < 4; ++i) key("Down");
  key("Enter");
  ASSERT_TRUE(tmux.waitForText(u8s(u8" しない "), WAIT_MS)) << dump();
  key("Right");
  key("Enter");
  ASSERT_TRUE(tmux.waitForText(u8s(u8"　拡張子名表示      [  しない  ]"), WAIT_MS)) << dump();
  key("Escape");
  key("Down");
  key("Enter");  // 保存
  ASSERT_TRUE(tmux.waitForText(u8s(u8"設定を保存しました"), WAIT_MS)) << dump();
  key("Enter");
  key("F10");
  ASSERT_TRUE(tmux.waitForText("zivizuz ended with status 255", WAIT_MS)) << dump();

  // The kept folder holds the saved copy, and the demo says where it is.
  std::string copy;
  for (const auto& e : fs::directory_iterator(tmux.path("")))
    if (e.path().filename().string().starts_with("zivizuz-demo.")) copy = e.path().string() + "/bin/zivizuz";
  ASSERT_FALSE(copy.empty());
  EXPECT_TRUE(tmux.waitForText("the program, with any settings saved in the demo, is " + copy, WAIT_MS)) << dump();
  const std::string saved = zze2e::readText(copy);
  EXPECT_EQ(saved.size(), built.bytes.size());
  EXPECT_TRUE(saved != built.bytes) << "the save did not reach the demo's copy";

  const FileStamp after = stampOf(ZIVIZUZ_BINARY);
  EXPECT_TRUE(after.bytes == built.bytes) << "the build's program changed";
  EXPECT_EQ(after.modified.tv_sec, built.modified.tv_sec);
  EXPECT_EQ(after.modified.tv_nsec, built.modified.tv_nsec);
}

}  // namespace
