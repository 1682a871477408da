#include "startup/report_request.h"

#include <string_view>

#include "platform/text/sjis.h"

namespace startup {

namespace {

bool isOptionForm(std::string_view a) { return !a.empty() && (a[0] == '-' || a[0] == '/'); }

void setKind(ReportRequest& r, ReportKind kind) {
  if (r.kind != ReportKind::NONE && r.kind != kind) r.error = "--list, --check and --show go one at a time";
  r.kind = kind;
}

// The word after an option that takes one; empty when there is none.
std::string takeValue(const std::vector<std::string>& args, size_t& i) {
  if (i + 1 >= args.size() || isOptionForm(args[i + 1])) return {};
  return args[++i];
}

void checkCombination(ReportRequest& r) {
  if (!r.error.empty()) return;
  if (r.kind == ReportKind::SHOW && r.extension.empty()) r.error = "--show needs the extension of a configuration";
  else if (r.raw != RawText::NONE && r.kind != ReportKind::SHOW) r.error = "--raw goes with --show";
  else if (r.json && r.kind == ReportKind::SHOW) r.error = "--json goes with --list or --check";
}

}  // namespace

ReportRequest reportRequest(const std::vector<std::string>& args) {
  ReportRequest r;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--list") {
      setKind(r, ReportKind::LIST);
    } else if (a == "--check") {
      setKind(r, ReportKind::CHECK);
    } else if (a == "--show") {
      setKind(r, ReportKind::SHOW);
      r.extension = sjis::upper(takeValue(args, i));
    } else if (a == "--json") {
      r.json = true;
    } else if (a == "--raw") {
      std::string which = takeValue(args, i);
      if (which == "config") r.raw = RawText::CONFIG;
      else if (which == "autoexec") r.raw = RawText::AUTOEXEC;
      else r.error = "--raw needs config or autoexec";
    } else if (!isOptionForm(a) && !sjis::upper(a).starts_with("C-")) {
      // The same positional arguments as the menu takes: the last one counts.
      r.menuIndex = uint16_t(i);
    }
  }
  // Without a report the others are unknown options, ignored as ever.
  if (r.kind == ReportKind::NONE) return ReportRequest{};
  checkCombination(r);
  return r;
}

}  // namespace startup
