// The keyboard layer over arbitrary machine input: PC-9800 BIOS entries
// with any scan code, character, shift status and key-matrix key, DOS
// console bytes (what a key definition or an input method sends), IBM
// entries and host keys, polled as a window polls, and the PC-9800 key
// translation and fetchRaw called directly.
// Input: a set-up byte, then events of an opcode byte and its arguments.
//   set-up bit 0 IBM profile; bit 1 screen taken over (keys programmed);
//   bits 2-4 the resident input method; bit 5 DOS 2.11; bit 6 it converts
#include <exception>
#include <memory>

#include "fuzz_input.h"
#include "fuzz_machine.h"
#include "keyboard/keyboard.h"
#include "keyboard/pc98_adapter.h"
#include "keyboard/pc98_translate.h"
#include "platform/keyboard/keyboard_bios.h"
#include "support/screen_harness.h"

namespace {

using platform::KeyboardBios;

// Polls a window makes after each event; more than the adapter's DOS poll
// interval, so that DOS input is read too.
constexpr int POLLS_PER_EVENT = 12;
// Idle calls without anything taken before the input counts as used up: a
// loop that waits for a key the machine will never give ends the run here.
constexpr uint64_t DRY_LIMIT = 400;

struct RanDry : std::exception {};

class Keys {
 public:
  Keys(zzfuzz::FuzzMachine& m, platform::MachineKind kind) : bios_(std::make_shared<KeyboardBios>(kind)) {
    if (m.hasConsole()) bios_->useConsole(&m.console());
    keyboard::attach(*bios_, m);
    bios_->setIdleHook([this] { onIdle(); });
  }
  ~Keys() {
    bios_->setIdleHook(nullptr);
    keyboard::detach(bios_.get());
  }

  KeyboardBios& bios() { return *bios_; }
  // Each event may wait DRY_LIMIT idle calls for input.
  void beginEvent() { idle_ = 0; }

  void poll(int times) {
    keyboard::InputEvent e;
    for (int i = 0; i < times; ++i) {
      keyboard::pollKey(e);
      // (On the IBM profile Ctrl-Break is the BIOS entry 0000h.)
      if (e.kind == keyboard::EVENT_KEY && bios_->kind() == platform::MachineKind::pc98)
        zzfuzz::expect(e.code != 0, "a PC-9800 key has a code");
      keyboard::shiftState();
      checkQueue();
    }
  }

  void fetchRaw(int times) {
    for (int i = 0; i < times; ++i) {
      keyboard::pc98::fetchRaw();
      checkQueue();
    }
  }

 private:
  void onIdle() {
    if (bios_->progress() != progress_) {
      progress_ = bios_->progress();
      idle_ = 0;
    }
    if (++idle_ > DRY_LIMIT) throw RanDry{};
  }

  static void checkQueue() {
    const keyboard::pc98::AdapterState& s = keyboard::pc98::state();
    zzfuzz::expect(
        s.queueCount <= keyboard::pc98::QUEUE_SIZE && s.queuePos + s.queueCount <= keyboard::pc98::QUEUE_SIZE,
        "the input-method queue stays inside its buffer");
  }

  std::shared_ptr<KeyboardBios> bios_;
  uint64_t progress_ = 0;
  uint64_t idle_ = 0;
};

void event(zzfuzz::FuzzInput& in, Keys& keys, zzfuzz::FuzzMachine& m, bool pc98) {
  KeyboardBios& bios = keys.bios();
  switch (in.byte() % 8) {
    case 0: {
      platform::Pc98Key k;
      k.scan = in.byte();
      k.character = in.byte();
      k.shift = in.byte();
      k.matrixKey = in.byte();
      k.buffered = !(in.byte() & 1);
      bios.pressPc98(k);
      break;
    }
    case 1: bios.typeInputMethodText(in.counted(16)); break;
    case 2: {
      constexpr int KEYS = static_cast<int>(platform::HostKey::f10) + 1;
      platform::HostKeyStroke s{static_cast<platform::HostKey>(in.byte() % KEYS), in.byte(), 0};
      s.modifiers = in.byte() & 7;
      bios.press(s);
      break;
    }
    case 3: {
      uint16_t entry = in.word();
      bios.pressIbm(entry, in.byte());
      break;
    }
    case 4: bios.setInputMethodActive(in.byte() & 1, &m.memory()); break;
    case 5: keys.poll(in.byte() % 32); break;
    case 6:
      if (pc98) keys.fetchRaw(1 + in.byte() % 16);
      break;
    default: {
      uint16_t raw = in.word();
      keyboard::pc98::translate(raw, in.byte());
      keyboard::pc98::ibmScan(static_cast<uint8_t>(raw >> 8));
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > zzfuzz::INPUT_LIMIT) return 0;
  zzfuzz::FuzzInput in(data, size);
  uint8_t setup = in.byte();
  bool pc98 = !(setup & 1);
  platform::MachineProfile profile;
  if (!pc98) profile.kind = platform::MachineKind::ibm;

  zzfuzz::FuzzMachine m;
  zztest::ScreenHarness screen(m, profile);
  Keys keys(m, profile.kind);
  if (setup & 0x20) m.setDosVersion(2, 11);
  int method = (setup >> 2) & 7;
  if (method <= static_cast<int>(platform::InputMethod::atok7))
    keys.bios().installInputMethod(static_cast<platform::InputMethod>(method), m.memory(), m.dos());
  keys.bios().setInputMethodActive(setup & 0x40, &m.memory());
  try {
    if (setup & 2) {
      keyboard::prepareKeyboard();
      keyboard::programKeys();
    }
    while (!in.empty()) {
      keys.beginEvent();
      event(in, keys, m, pc98);
      keys.poll(POLLS_PER_EVENT);
    }
    keys.beginEvent();
    keys.poll(POLLS_PER_EVENT);
  } catch (const RanDry&) {
    // The machine ran out of input while the code waited for more.
  }
  keyboard::restoreKeys();
  return 0;
}
