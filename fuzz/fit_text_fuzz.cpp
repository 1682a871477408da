// Fitting a text to a width: any Shift-JIS bytes, any width, both ways of
// counting the PC-9800 line characters.
// Input: the width (a signed byte: wider adds nothing but time), a flag
// byte (bit 0: narrow line characters), then the text.
#include <string>

#include "fuzz_input.h"
#include "fuzz_machine.h"
#include "platform/text/sjis.h"
#include "ui/fit_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > zzfuzz::INPUT_LIMIT) return 0;
  zzfuzz::FuzzInput in(data, size);
  auto width = static_cast<int16_t>(static_cast<int8_t>(in.byte()));
  bool narrow = in.byte() & 1;
  std::string_view text = in.rest();

  std::string fitted = ui::fitText(width, text, narrow);
  int wanted = width < 1 ? 0 : width;
  zzfuzz::expect(ui::displayColumns(fitted, narrow) == wanted, "exactly width columns");
  zzfuzz::expect(fitted.find('\0') == std::string::npos, "no zero byte");
  // A prefix of the text, whole characters only, then blanks.
  std::string_view kept = std::string_view(fitted).substr(0, fitted.find_last_not_of(' ') + 1);
  zzfuzz::expect(text.substr(0, kept.size()) == kept, "a prefix of the text");
  // Fitted again it stays, but for one case: a lead byte whose next byte is
  // no trail byte stands alone, and the cut may fall right after it; at the
  // end of a text it then counts as dangling and becomes a blank.
  std::string again = ui::fitText(width, fitted, narrow);
  bool lastWasLone = !fitted.empty() && sjis::isLeadByte(static_cast<unsigned char>(fitted.back()));
  zzfuzz::expect(again == fitted || (lastWasLone && again == fitted.substr(0, fitted.size() - 1) + " "),
                 "a fitted text fits as it is");
  return 0;
}
