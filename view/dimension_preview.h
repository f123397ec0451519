// The options dialog's preview as a picture: the answer OK would write (tool/pending_answer.h
// makes its bytes) read back and drawn over the host's file as `jwcview ANSWER --before HOSTFILE`
// draws it, framed to the dimension. The host's file is composed once, when the preview is made;
// each change composes only the answer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/jg_data.h"
#include "view/primitives.h"
#include "view/sheet_frame.h"

namespace dimline {

// What the panel shows: the picture, or the message OK would show.
struct PreviewResult {
  // The host's entities, beneath the answer, composed once (as drawn) and shared by every
  // change; grey when the answer replaces the selection.
  std::shared_ptr<const Scene> before;
  bool replacesSelection = false;
  // Those of them that reach into the frame, which is all the panel draws: every one of them
  // while they are a few thousand; beyond, as many as the panel can tell apart (a line, arc,
  // solid or marker that covers a part of the frame nothing before it covers, a text whose place
  // no text before it takes).
  Scene beforeInFrame;
  // The answer's entities, then the indicated points (view/compose_view.h).
  std::optional<Scene> scene;
  // The answer as the panel shows it when its value and marks would be too small to see beside
  // a long dimension line: the value and the marks enlarged about the line's ends. Nothing when
  // they are shown at their size.
  std::optional<Scene> enlarged;
  // The sheet the panel shows: the dimension with a margin. Extension lines, the host's lines
  // and the indicated points are cut at its edges.
  SheetFrame frame;
  // 「縮尺 1/100」; the band adds the bar it can show and its length (view/panel_text.h).
  std::u16string scaleNote;
  bool isDimensionObject = false;
  std::vector<std::u16string> notes;  // said below the picture
  std::u16string message;             // instead of a picture; empty while there is one
};

// The whole picture of a result, as jwcview draws the answer over the host's file (with its scale
// bar and sheet): for comparing the two.
Scene WholeScene(const PreviewResult& result);

// The roles of an answer's lines, each list the sorted places of such lines among the line
// entities the answer holds (0 the first). A dimension object's line is a dimension line always.
struct AnswerLines {
  std::vector<int32_t> extension;
  std::vector<int32_t> dimension;
};

class DimensionPreview {
 public:
  // `host` is the exchange file as read, composed here once; null when it could not be read.
  explicit DimensionPreview(const TJGdata* host);
  ~DimensionPreview();
  DimensionPreview(const DimensionPreview&) = delete;
  DimensionPreview& operator=(const DimensionPreview&) = delete;

  // The picture of the answer `answerBytes`; `lines` says which of its lines are extension lines,
  // which the frame leaves out, and which dimension lines. Nothing when the answer cannot be read
  // back (memory refused).
  PreviewResult Compose(std::string_view answerBytes, const AnswerLines& lines) const;

 private:
  // The host's lines by where they lie: the box of all of them parted into kSide x kSide
  // buckets, each listing the lines whose box ends in it (at its top right) and spans at most
  // kReach buckets each way, and the larger lines.
  struct LineBuckets {
    static constexpr int kSide = 256;
    static constexpr int kReach = 4;
    static constexpr uint32_t kNone = static_cast<uint32_t>(-1);
    double left = 0, bottom = 0, width = 1, height = 1;  // of one bucket
    std::vector<uint32_t> start;  // where each bucket's lines start in `lines`; one more at the end
    std::vector<uint32_t> lines;
    std::vector<ScenePoint> ends;    // the lineEnds of `lines`, in their order
    std::vector<SceneBounds> reach;  // the box of each bucket's lines
    std::vector<uint32_t> large;

    static LineBuckets Of(const std::vector<SceneBounds>& boxes,
                          const std::vector<ScenePoint>& lineEnds);
    // The bucket of a coordinate, within the buckets.
    int Column(double x) const;
    int Row(double y) const;
  };
  // The host's entities in one tone with the box of each, in the scene's order.
  struct HostPicture {
    std::shared_ptr<const Scene> scene;
    std::vector<SceneBounds> lines, arcs, polygons, texts, markers;
    // The two ends of each line that is one segment, else two points not a number.
    std::vector<ScenePoint> lineEnds;
    LineBuckets buckets;
  };
  // The host's entities shown in the last frame, kept for the next change in the same frame.
  struct HostCache {
    bool isKept = false;
    SheetFrame frame;
    bool replacesSelection = false;
    Scene scene;
  };
  Scene HostInFrame(const SheetFrame& frame, bool replacesSelection) const;

  const TJGdata* host_;
  HostPicture hostPicture_;
  std::unique_ptr<HostCache> hostCache_;
  std::u16string scaleNote_;
};

// Up to this many of the host's primitives in the frame, the panel shows them all; beyond, as
// many as it can tell apart in cells of the frame, kHostCells along its longer side (kTextCells
// for texts).
inline constexpr size_t kAllShown = 4000;
inline constexpr int kHostCells = 150;
inline constexpr int kTextCells = 40;

// The share of the frame's longer side that the value's height takes at least in the panel.
inline constexpr double kLeastValueShare = 0.06;

// The answer with its value texts and its marks (every primitive but the extension lines, the
// indicated points and the dimension lines) enlarged by `factor`: each mark about the end of a
// dimension line nearest to it, and each value about the point below its middle on the nearest
// dimension line's line, so that it keeps its side and its gap grows with it. A value grows less
// where it would meet a line, a mark or another value it stands clear of in the answer.
Scene EnlargeMarks(const Scene& answer, const AnswerLines& lines, double factor);

// The box of the dimensions in `answer`: every primitive of the answer but its extension lines
// and the indicated points; false when nothing is left.
bool DimensionBounds(const Scene& answer, const AnswerLines& lines, SceneBounds& bounds);

}  // namespace dimline
