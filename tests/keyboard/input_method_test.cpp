// Detection of the resident input method, one test per kind.
#include "keyboard/input_method.h"

#include <cstring>

#include "keyboard/pc98_adapter.h"
#include "keyboard_fixture.h"

namespace {

using platform::InputMethod;

// Installs a resident input method in the emulated machine, calls prepareKeyboard and reads the
// kind it left in the shared pc98 state. The parameterized test runs a table of methods and DOS
// versions; the single tests cover the status pointer, lookalikes that must not be recognised,
// repeated detection and the IBM profile. The method and the DOS version have to be in place
// before prepareKeyboard, because detection happens in that call.
struct DetectCase {
  const char* name;
  InputMethod method;
  uint8_t dosMajor, dosMinor;
  uint16_t expected;
};

using InputMethodDetection = kbtest::KeyboardTest;
using IbmInputMethod = kbtest::IbmKeyboardTest;

class DetectInputMethod : public kbtest::KeyboardTest, public ::testing::WithParamInterface<DetectCase> {};

TEST_P(DetectInputMethod, FindsTheKind) {
  const DetectCase& c = GetParam();
  // The DOS version changes the answer when no method is found: FEh under 3.30 but 0 under 2.11.
  // ERGO gives 3 under both 5.0 and 2.11.
  machine.setDosVersion(c.dosMajor, c.dosMinor);
  bios().installInputMethod(c.method, machine.memory(), machine.dos());
  keyboard::prepareKeyboard();
  EXPECT_EQ(keyboard::pc98::state().inputMethod, c.expected) << c.name;
}

// Both ATOK forms are expected to give 5, so the kind alone does not tell the device from the
// resident ATOK7.
INSTANTIATE_TEST_SUITE_P(EachKind, DetectInputMethod,
                         ::testing::Values(DetectCase{"ATOKF%%% device", InputMethod::atokDevice, 5, 0, 5},
                                           DetectCase{"AS$VJE device", InputMethod::vje, 5, 0, 2},
                                           DetectCase{"MTTK2", InputMethod::mttk, 5, 0, 4},
                                           DetectCase{"ERGO", InputMethod::ergo, 5, 0, 3},
                                           DetectCase{"ATOK7", InputMethod::atok7, 5, 0, 5},
                                           DetectCase{"none, DOS 3.30", InputMethod::none, 3, 30, 0xFE},
                                           DetectCase{"none, DOS 2.11", InputMethod::none, 2, 11, 0},
                                           DetectCase{"ERGO, DOS 2.11", InputMethod::ergo, 2, 11, 3}));

TEST_F(InputMethodDetection, MttkStatusPointerComesFromItsInterrupt) {
  bios().installInputMethod(InputMethod::mttk, machine.memory(), machine.dos());
  keyboard::prepareKeyboard();
  EXPECT_EQ(keyboard::pc98::state().statusPointer,
            (platform::FarPointer{platform::INPUT_METHOD_SEGMENT, platform::INPUT_METHOD_STATUS_OFFSET}));
}

TEST_F(InputMethodDetection, MttkSignatureWithoutItsAnswerIsNotMttk) {
  // ERGO's segment has no MTTK2; an MTTK2 signature alone, with the
  // interrupt answering as ERGO does, must not pass for MTTK.
  bios().installInputMethod(InputMethod::mttk, machine.memory(), machine.dos());
  bios().installInputMethod(InputMethod::none, machine.memory(), machine.dos());
  // A segment counts 16-byte units, so the shift by 4 turns it into the linear address to map.
  uint8_t* segment = machine.memory().mapOwned(uint32_t(platform::INPUT_METHOD_SEGMENT) << 4, 0x100);
  // Copies the five letters without a terminating zero.
  std::memcpy(segment + 0x12, "MTTK2", 5);
  // An interrupt vector takes four bytes, so that of interrupt 70h is at 1C0h. It points to offset
  // 0 of the segment, which puts the signature 12h bytes past the handler's address.
  machine.memory().writeFar(platform::FarPointer::fromLinear(0x70 * 4), {platform::INPUT_METHOD_SEGMENT, 0});
  keyboard::prepareKeyboard();
  EXPECT_EQ(keyboard::pc98::state().inputMethod, keyboard::pc98::IM_NONE);
}

TEST_F(InputMethodDetection, AFileNamedLikeTheDeviceIsNoInputMethod) {
  // The name matches that of the VJE device, so finding something under it is not enough for
  // detection.
  machine.writeFile('A', "AS$VJE", "not a driver");
  keyboard::prepareKeyboard();
  EXPECT_EQ(keyboard::pc98::state().inputMethod, keyboard::pc98::IM_NONE);
}

TEST_F(InputMethodDetection, DetectedAgainAtEachTakeover) {
  keyboard::prepareKeyboard();
  EXPECT_EQ(keyboard::pc98::state().inputMethod, keyboard::pc98::IM_NONE);
  bios().installInputMethod(InputMethod::ergo, machine.memory(), machine.dos());
  // The first result must not be kept: the method installed since then has to be found by the
  // second call.
  keyboard::prepareKeyboard();
  EXPECT_EQ(keyboard::pc98::state().inputMethod, keyboard::pc98::IM_ERGO);
}

TEST_F(IbmInputMethod, NothingIsDetectedOnTheIbmProfile) {
  bios().installInputMethod(InputMethod::vje, machine.memory(), machine.dos());
  keyboard::prepareKeyboard();
  // VJE would give 2 on the PC-9800 profile, so 0 shows that its presence had no effect.
  EXPECT_EQ(keyboard::pc98::state().inputMethod, 0);
}

}  // namespace
