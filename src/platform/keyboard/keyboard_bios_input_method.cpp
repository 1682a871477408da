// Resident Japanese input methods as the machine shows them: their device
// names, their interrupt vectors and the signatures in their code segment,
// and the status answers of their interrupt 70h service.
#include <cstring>

#include "platform/keyboard/keyboard_bios.h"

#include "platform/dos/dos.h"

namespace platform {

namespace {

constexpr uint32_t VECTOR_6F = 0x6F * 4;
constexpr uint32_t VECTOR_70 = 0x70 * 4;
constexpr uint32_t HANDLER_LINEAR = uint32_t(INPUT_METHOD_SEGMENT) << 4;
constexpr size_t HANDLER_SIZE = 0x100;
constexpr uint16_t ATOK7_HANDLER_OFFSET = 0x40;  // its name lies 30h further on
constexpr uint8_t MTTK_STATUS_BYTE = 5;          // within the status area

const char* deviceName(InputMethod m) {
  switch (m) {
    case InputMethod::atokDevice: return "ATOKF%%%";
    case InputMethod::vje: return "AS$VJE";
    default: return nullptr;
  }
}

void writeText(uint8_t* at, const char* text) { std::memcpy(at, text, std::strlen(text)); }

// The two vectors live in the interrupt table, which the machine may have
// mapped already; otherwise just those eight bytes are mapped.
bool setVectors(MemoryImage& memory, FarPointer v6f, FarPointer v70) {
  if (!memory.bytes(VECTOR_6F, 8) && !memory.mapOwned(VECTOR_6F, 8)) return false;
  return memory.writeFar(FarPointer::fromLinear(VECTOR_6F), v6f) &&
         memory.writeFar(FarPointer::fromLinear(VECTOR_70), v70);
}

}  // namespace

void KeyboardBios::installInputMethod(InputMethod method, MemoryImage& memory, Dos& dos) {
  memory.unmap(HANDLER_LINEAR);
  method_ = method;
  if (method == InputMethod::none) {
    setVectors(memory, {}, {});
    return;
  }
  if (const char* name = deviceName(method)) dos.addDeviceName(name);

  uint8_t* handler = memory.mapOwned(HANDLER_LINEAR, HANDLER_SIZE);
  FarPointer v6f{}, v70{INPUT_METHOD_SEGMENT, 0};
  switch (method) {
    case InputMethod::mttk: writeText(handler + 0x12, "MTTK2"); break;
    case InputMethod::ergo: writeText(handler + 0x28, "ERGO"); break;
    case InputMethod::atok7:
      v6f = {INPUT_METHOD_SEGMENT, ATOK7_HANDLER_OFFSET};
      v70 = {};
      writeText(handler + ATOK7_HANDLER_OFFSET + 0x30, "ATOK7");
      break;
    default: break;
  }
  setVectors(memory, v6f, v70);
  setInputMethodActive(methodActive_, &memory);
}

void KeyboardBios::setInputMethodActive(bool active, MemoryImage* memory) {
  methodActive_ = active;
  if (memory && method_ == InputMethod::mttk) {
    memory->writeByte({INPUT_METHOD_SEGMENT, uint16_t(INPUT_METHOD_STATUS_OFFSET + MTTK_STATUS_BYTE)}, active ? 1 : 0);
  }
}

Int70Registers KeyboardBios::inputMethodInterrupt(Int70Registers in) {
  Int70Registers out = in;
  switch (method_) {
    case InputMethod::vje:
    case InputMethod::ergo:
      if (in.ax == 0) out.ax = methodActive_ ? 1 : 0;
      break;
    case InputMethod::mttk:
      if ((in.ax >> 8) == 0x21) {
        out.ax = static_cast<uint16_t>((in.ax & 0xFF00) | 1);
        out.es = INPUT_METHOD_SEGMENT;
        out.bx = INPUT_METHOD_STATUS_OFFSET;
      }
      break;
    default: break;
  }
  return out;
}

}  // namespace platform
