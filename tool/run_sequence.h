// One run of the tool without its window: read the exchange file, fill the text-style items,
// load the settings, check the options on OK, and on closing generate and save the settings.
// The dialog and the batch run both drive it; the dialog only copies between OptionControls and
// its controls.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/jg_data.h"
#include "tool/computable_fields.h"
#include "tool/dim_options.h"
#include "tool/generation.h"
#include "tool/option_checks.h"
#include "tool/pending_answer.h"
#include "tool/run_view.h"
#include "tool/settings_file.h"

namespace dimline {

inline constexpr std::u16string_view kExchangeFileName = u"JWC_TEMP.TXT";
// The application title and the dialog's caption.
inline constexpr std::u16string_view kAppTitle = u"k352－指定した寸法補助線に寸法線を追加作図";

class ToolSession {
 public:
  // programFolder ends in a path separator; DatFile is the settings file's full path.
  ToolSession(std::u16string programFolder, std::u16string DatFile);
  ~ToolSession();
  ToolSession(const ToolSession&) = delete;
  ToolSession& operator=(const ToolSession&) = delete;

  // When the dialog is first shown: reads the exchange file into a new JG, starts the output
  // afresh, fills the text-style items, and loads the settings file over the form's initial
  // controls (no text style selected). Afterwards controls() and pos() hold what to show.
  void Show();

  const std::vector<std::u16string>& textStyleItems() const { return textStyleItems_; }
  const OptionControls& controls() const { return controls_; }
  const WindowSettings& pos() const { return pos_; }
  const std::u16string& exchangePath() const { return exchangePath_; }
  const std::u16string& datFile() const { return DatFile_; }
  // How reading the exchange file and the settings file went in Show, and writing the answer
  // and saving the settings in Close (ok until then; a refusal of memory included).
  const FileResult& exchangeRead() const { return exchangeRead_; }
  const FileResult& exchangeWritten() const { return exchangeWritten_; }
  const FileResult& settingsRead() const { return settingsRead_; }
  const FileResult& settingsSaved() const { return settingsSaved_; }
  // The drawing state between Show and Close; null otherwise.
  TJGdata* JG() { return JG_.get(); }

  // What OK would write with `controls` now, from the drawing state Show read, which is left as
  // it was (tool/pending_answer.h); the message OK would show instead when it would not write.
  PendingAnswer WhatOkWouldWrite(const OptionControls& controls);
  // FindUncomputable on the drawing state Show read; nothing when it read none, as OK then meets
  // another refusal.
  std::optional<UncomputableOptions> FindUncomputable(const OptionControls& controls);

  // The OK button: checks the controls; when every check passes, keeps them and marks the run
  // as confirmed, so that the dialog may close. A failure changes nothing. After the option
  // checks, an answer to be written in the ANSI code page must be able to hold the prefix and
  // the suffix.
  std::optional<CheckFailure> Confirm(const OptionControls& controls);
  // The Cancel button: the run is not confirmed.
  void Cancel() { OKflag_ = false; }
  bool isConfirmed() const { return OKflag_; }

  // Every way of closing the dialog. After a confirmed run: the generation (or, when the
  // exchange file could not be read, a refusal saying so), then the window position is kept and
  // the settings file saved, whether or not the generation refused. A settings file that Show
  // could not read, or that is no settings file, is never saved over: settingsSaved() then
  // repeats settingsRead(). Memory refused while the answer is made or written is a failed write
  // (the exchange file keeps what it held), and one while the settings are saved a failed save:
  // nothing is thrown from here on. JG is freed in every case. Returns the generation's outcome,
  // nothing when not confirmed; the outcome and the file results say what the run must tell.
  [[nodiscard]] std::optional<GenerationOutcome> Close(RunView& view,
                                                       const WindowSettings& windowPos);

 private:
  std::u16string programFolder_;
  std::u16string DatFile_;
  std::u16string exchangePath_;
  bool OKflag_ = false;
  WindowSettings pos_;
  OptionControls controls_;
  std::vector<std::u16string> textStyleItems_;
  std::unique_ptr<TJGdata> JG_;
  FileResult exchangeRead_;
  FileResult exchangeWritten_;
  FileResult settingsRead_;
  FileResult settingsSaved_;
};

}  // namespace dimline
