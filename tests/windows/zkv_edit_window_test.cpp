// The settings forms' base on the headless screen: RET on a file-path
// field picks a path with the filer below the field.
#include "windows/zkv_edit_window.h"

#include <gtest/gtest.h>

#include <string>

#include "drives/drive_survey.h"
#include "platform/machine/dos_table_layout.h"
#include "ui/form_rig.h"

using platform::HostKey;
using zztest::utf8;

namespace {

// The base with nothing of a window's own: no PF2 place, start path or
// fields to fill.
class PathForm : public windows::ZKV_EditWindow {
 public:
  using ZKV_EditWindow::ZKV_EditWindow;

 protected:
  std::string filerStartPath() override { return ""; }
  windows::FilerPlace filerPlace() const override { return {}; }
  void takePath(const std::string&) override {}
};

struct FilerForm : formtest::BasicFormRig<formtest::HookedForm<PathForm>> {
  FilerForm() {
    rig.machine.writeFile('C', "ZKV/A.MEN", "a");
    rig.machine.writeFile('C', "ZKV/B.MEN", "b");
    platform::buildDosTables(rig.machine);
    drives::resetDriveSurvey();
    label(2, 2, "Menu");
    path = field(8, 2, "C:\\ZKV\\*.MEN", 30, ui::FIELD_FILE_PATH);
  }
  ~FilerForm() { drives::resetDriveSurvey(); }
  ui::EditItem* path;
};

TEST(ZkvEditWindow, ReturnOnAFilePathFieldPicksAFileWithTheFiler) {
  FilerForm f;
  const int filerRow = 1 + f.path->y + 1;  // originY + the field's row + 1
  f.keys.key(HostKey::enter)
      .then([&] {
        EXPECT_NE(f.rig.screen.row(filerRow).find("<< C:\\ZKV\\*.MEN >>"), std::string::npos) << f.rig.screen.dump();
        EXPECT_EQ(f.rig.screen.textAt(13, filerRow, 1), utf8(u8"┌")) << f.rig.screen.dump();
      })
      .key(HostKey::down)
      .key(HostKey::down)
      .key(HostKey::enter)  // B.MEN, below the parent entry and A.MEN
      .then([&] {
        EXPECT_EQ(f.path->trimmedText(), "C:\\ZKV\\B.MEN");
        EXPECT_EQ(f.shown(f.path), "C:\\ZKV\\B.MEN                  ");
        EXPECT_EQ(f.offsetIn(f.path), 12);  // where it was before the filer
        EXPECT_TRUE(f.rig.con().cursorVisible());
      })
      .key(HostKey::enter)  // now an existing file: no list, the confirmation
      .key(HostKey::enter);
  EXPECT_EQ(f.run(), 1);
  EXPECT_EQ(f.path->storeBack(1, -1), 0);
  EXPECT_STREQ(f.buffers.front().data(), "C:\\ZKV\\B.MEN");
}

TEST(ZkvEditWindow, CancellingTheFilerLeavesTheField) {
  FilerForm f;
  f.keys.key(HostKey::enter)
      .key(HostKey::escape)
      .then([&] {
        EXPECT_EQ(f.path->trimmedText(), "C:\\ZKV\\*.MEN");
        EXPECT_EQ(f.offsetIn(f.path), 12);
        EXPECT_EQ(ui::openWindows(), 1);
      })
      .key(HostKey::escape);
  EXPECT_EQ(f.run(), -1);
}

}  // namespace
