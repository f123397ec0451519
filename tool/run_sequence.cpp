#include "tool/run_sequence.h"

#include <utility>

#include "tool/option_controls.h"
#include "tool/text_styles.h"
#include "util/encoding.h"
#include "util/refusal.h"

namespace dimline {

ToolSession::ToolSession(std::u16string programFolder, std::u16string DatFile)
    : programFolder_(std::move(programFolder)),
      DatFile_(std::move(DatFile)),
      exchangePath_(programFolder_ + std::u16string(kExchangeFileName)) {}

ToolSession::~ToolSession() = default;

void ToolSession::Show() {
  OKflag_ = false;
  JG_ = std::make_unique<TJGdata>();
  // A missing or unreadable exchange file leaves the drawing state at its initial values; the
  // dialog opens all the same, and OK is refused.
  JG_->OpenTempFile(exchangePath_, exchangeRead_);
  exchangeWritten_ = FileResult{};
  JG_->S_Init();
  textStyleItems_ = TextStyleItems(*JG_);
  controls_ = OptionControls{};
  settingsRead_ = OpenDatFile(DatFile_, controls_, pos_);
  settingsSaved_ = FileResult{};
}

std::optional<CheckFailure> ToolSession::Confirm(const OptionControls& controls) {
  std::optional<CheckFailure> failure = CheckConfirmation(controls, JG_.get());
  if (failure) return failure;
  controls_ = controls;
  OKflag_ = true;
  return std::nullopt;
}

std::optional<UncomputableOptions> ToolSession::FindUncomputable(const OptionControls& controls) {
  if (!exchangeRead_ || !JG_) return std::nullopt;
  return dimline::FindUncomputable(*JG_, controls);
}

PendingAnswer ToolSession::WhatOkWouldWrite(const OptionControls& controls) {
  // Before Show, or after Close, a fresh state stands for the file that was not read.
  if (!JG_) {
    TJGdata fresh;
    return AnswerOkWouldWrite(fresh, false, controls);
  }
  return AnswerOkWouldWrite(*JG_, exchangeRead_.ok, controls);
}

std::optional<GenerationOutcome> ToolSession::Close(RunView& view,
                                                    const WindowSettings& windowPos) {
  std::optional<GenerationOutcome> outcome;
  if (OKflag_ && JG_) {
    if (exchangeRead_) {
      outcome = AnswerRefusal(
          [&] { return RunGaibuProc(*JG_, controls_, exchangePath_, view, exchangeWritten_); },
          [&] {
            exchangeWritten_ = FileResult::OutOfMemory();
            return GenerationOutcome::WriteFailed;
          });
    } else {
      view.ShowMessage(kUnreadableExchangeMessage);
      outcome = GenerationOutcome::ReadFailed;
    }
    pos_ = windowPos;
    // A settings file that could not be read, or is no settings file, keeps what it holds: the
    // options of this run were not loaded from it.
    settingsSaved_ = settingsRead_ ? SaveDatFile(DatFile_, controls_, pos_, *JG_) : settingsRead_;
  }
  JG_.reset();
  return outcome;
}

}  // namespace dimline
