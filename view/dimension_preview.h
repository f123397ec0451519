// The options dialog's preview: what OK would do with the controls as they stand, without
// writing anything. It runs OK's checks, then the generation into a drawing state of its own,
// read from the exchange file's bytes as they were when the dialog opened, reads the answer back
// from the bytes the exchange file would receive, and composes the picture that
// `jwcview ANSWER --before HOSTFILE` draws of it. When OK would stop with a message instead (a
// failed check, a refused selection), the preview holds that message.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/jg_data.h"
#include "tool/dim_options.h"
#include "view/primitives.h"

namespace dimline {

// What the panel shows: the picture, or the message OK would show.
struct PreviewResult {
  std::optional<Scene> scene;
  std::u16string message;  // empty when there is a picture
};

class DimensionPreview {
 public:
  // `hostBytes` are the exchange file's bytes as read when the dialog opened; nothing when the
  // file could not be read, so that the preview says what OK would say then.
  explicit DimensionPreview(std::optional<std::string> hostBytes);
  ~DimensionPreview();
  DimensionPreview(const DimensionPreview&) = delete;
  DimensionPreview& operator=(const DimensionPreview&) = delete;

  // The exchange file's bytes, or nothing when it cannot be read.
  static std::optional<std::string> KeepBytes(const std::u16string& exchangePath);

  PreviewResult Compute(const OptionControls& controls) const;

  // The bytes OK would write into the exchange file; nothing when it would write nothing.
  std::optional<std::string> AnswerBytes(const OptionControls& controls) const;

 private:
  // What OK would write, or the message it would show.
  struct Answer {
    std::optional<std::string> bytes;
    std::u16string message;
    bool replacesSelection = false;  // the answer begins with "hd"
  };
  Answer Generate(const OptionControls& controls) const;

  std::optional<std::string> hostBytes_;
  // The host's file as read, drawn underneath; never changed after it is read.
  std::unique_ptr<TJGdata> host_;
};

}  // namespace dimline
