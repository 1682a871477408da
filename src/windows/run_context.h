// What the windows need of the run: the machine it runs on, the records it uses, the record
// editors of the settings menu and, under the resident loader, the link
// through which they hand the loader what it is to do next. The restart
// cycle owns the run's context and lends it to the restart menu at its
// construction, which hands it on to the windows it opens. One with no
// records works standalone on the built-in records.
//
//   windows::RunContext run(machine, {block.settings, block.zkv, block.wmt}, &state.bootToolRecord, &loaderLink);
//   windows::MenuManager menu(run, &path, 1, 1, 80, ui::windowRows(), nullptr);
//   if (run.underLoader()) run.loader().reopenDriveMenu();
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {
class Machine;
}

namespace windows {

// What the windows tell the resident loader for the next start of the
// program; the restart cycle implements it over the loader's shared block.
class LoaderLink {
 public:
  virtual ~LoaderLink() = default;
  // The restart menu's cursor goes to the row of this item id.
  virtual void rememberCursorRow(int16_t id) = 0;
  // The boot-drive menu opens again at once.
  virtual void reopenDriveMenu() = 0;
  // The command the loader runs before it starts the program again; false,
  // and nothing handed over, when the loader cannot take it whole.
  virtual bool handOverCommand(std::string_view command) = 0;
};

struct RecordEditors;

class RunContext {
 public:
  // The live records, as the current shared block points at them; a null
  // record stands for the program's built-in one.
  struct Records {
    uint8_t* settings = nullptr;
    uint8_t* zkv = nullptr;
    uint8_t* wmt = nullptr;
  };

  // Standalone, on the built-in records.
  explicit RunContext(platform::Machine& machine);
  // currentBootTool: where the run keeps its current boot-tool record
  // (may be null). loader: null when the program runs standalone.
  RunContext(platform::Machine& machine, Records live, uint8_t** currentBootTool = nullptr,
             LoaderLink* loader = nullptr);
  ~RunContext();
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  // Points at the records of this pass; the record editors stay.
  void use(Records live, uint8_t** currentBootTool, LoaderLink* loader);

  platform::Machine& machine() const { return machine_; }

  // The live records, or the built-in ones.
  uint8_t* settingsRecord() const;
  uint8_t* zkvRecord() const;
  uint8_t* wmtRecord() const;
  // The run's current boot-tool record becomes this one at once.
  void switchBootTool(uint8_t* record) const;

  bool underLoader() const { return loader_ != nullptr; }
  LoaderLink& loader() const { return *loader_; }  // under the loader only

  // The settings menu's editors of the program file's records, made the
  // first time it opens in the run and kept for the rest of it; null before.
  RecordEditors* recordEditors() const { return editors_.get(); }
  void keepRecordEditors(std::unique_ptr<RecordEditors> editors);

 private:
  platform::Machine& machine_;
  Records live_;
  uint8_t** currentBootTool_ = nullptr;
  LoaderLink* loader_ = nullptr;
  std::unique_ptr<RecordEditors> editors_;
};

}  // namespace windows
