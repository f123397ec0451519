// The command writer: the output buffer, the header and attribute commands with their record of
// what is in force, the colour and line-type mappings, and the writing of the exchange file.
#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "host/answer_file.h"
#include "host/entity_rules.h"
#include "host/jg_data.h"
#include "host/jg_internals.h"
#include "io/line_buffer.h"
#include "io/number_write.h"
#include "io/text_files.h"
#include "util/color.h"
#include "util/encoding.h"
#include "util/file_system.h"
#include "util/files.h"
#include "util/refusal.h"
#include "util/text.h"

namespace dimline {

using detail::Guarded;
using detail::kMaxBytesPerUnit;
using detail::WriteAscii;
using detail::WriteUnits;

namespace {

// Layer-group and layer numbers go out as upper-case hexadecimal without leading zeros; a negative
// number is written as its 32-bit pattern.
char* WriteHex(char* out, int32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  auto v = static_cast<uint32_t>(value);
  char buf[8];
  int n = 0;
  do {
    buf[n++] = kDigits[v & 0xFu];
    v >>= 4;
  } while (v != 0);
  while (n > 0) *out++ = buf[--n];
  return out;
}

// The longest keyword these lines use, with its space.
constexpr size_t kKeywordRoom = 8;

struct DisplayColour {
  int32_t col, r, g, b;
};

constexpr DisplayColour kDisplayColours[] = {
    {1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},
    {5, 192, 0, 192},     {6, 0, 0, 255},     {7, 0, 128, 128},    {8, 255, 0, 128},
    {9, 255, 128, 255},   {101, 0, 0, 0},     {102, 255, 0, 0},    {103, 0, 255, 0},
    {104, 0, 0, 255},     {105, 255, 255, 0}, {106, 255, 0, 255},  {107, 0, 255, 255},
    {108, 0, 0, 0},       {109, 192, 0, 128}, {110, 192, 128, 64}, {111, 255, 128, 0},
    {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192},
    {116, 128, 128, 128},
};

}  // namespace

// The buffer blanks the control characters of every line that holds a text; the other lines are
// keywords and numbers only (SendPlain), so no text that reaches the buffer can break a line of
// the answer.
void TJGdata::SendWritten(char* end) {
  CountLine();
  t_Mem.Close(end);
}

// The room for the line is made before it is counted, so that a refusal of memory counts nothing.
void TJGdata::SendMem(std::u16string_view s) {
  Guarded(*this, [&] {
    char* const w = LineRoom(s.size() * kMaxBytesPerUnit);
    SendWritten(WriteUnits(w, s));
  });
}

void TJGdata::SendKeyword(std::u16string_view keyword) {
  SendPlain(WriteAscii(LineRoom(keyword.size()), keyword));
}

void TJGdata::SendKeywordInt(std::u16string_view keyword, int32_t value) {
  char* w = LineRoom(kKeywordRoom + kMaxIntTextUnits);
  SendPlain(WriteInt(WriteAscii(w, keyword), value));
}

// The writer's record of what is in force, at the defaults of a new drawing state: nothing sent
// yet, so every flag is set.
void TJGdata::S_Init() {
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
  w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
  w_LGrp = 0;
  w_Lay = 0;
  w_Col = 1;
  w_Ltp = 1;
  w_Wid = 0;
  w_Mjs = 1;
  w_MjsW = 2.0;
  w_MjsH = 2.0;
  w_MjsD = 0;
  w_MjsC = 1;
  w_Mbs = 0;
  w_PtCol = 1;
  w_SlCol = 0;
  t_NotSent.clear();
  // With the font's flag set the recorded name only matters once a font has been sent, so a
  // refusal of its memory is kept like any other and the name left as it was.
  Guarded(*this, [&] { w_Font = kDefaultFont; });
}

void TJGdata::NoteNotSent(int32_t yn, NotSentReason reason) {
  TJwwNotSent entry = t_Resending;
  if (yn == 0 || entry.yn == 0) entry.yn = yn;
  entry.reason = reason;
  Guarded(*this, [&] { t_NotSent.push_back(entry); });
}

void TJGdata::S_Comment(std::u16string_view s) {
  constexpr std::u16string_view kKeyword = u"h#";
  Guarded(*this, [&] {
    char* const w = LineRoom(kKeyword.size() + s.size() * kMaxBytesPerUnit);
    SendWritten(WriteUnits(WriteAscii(w, kKeyword), s));
  });
}

void TJGdata::S_Area() {
  if (!entity_rules::AllReadable(AreaX1, AreaY1, AreaX2, AreaY2)) return;
  Guarded(*this, [&] {
    char* w = WriteAscii(LineRoom(2 + 4 * (1 + kMaxFloatTextUnits)), u"hn");
    for (double v : {AreaX1, AreaY1, AreaX2, AreaY2}) {
      *w++ = ' ';
      w = WriteFloat(w, v);
    }
    SendWritten(w);
  });
}

void TJGdata::SendLGrp(int32_t lgrp) {
  Guarded(*this, [&] {
    SendPlain(WriteHex(WriteAscii(LineRoom(2 + 8), u"lg"), lgrp));
    w_LGrp = lgrp;
    w_FlgLGrp = false;
    // The host takes a layer number relative to the group just selected.
    w_FlgLay = true;
  });
}

void TJGdata::SendLay(int32_t lay) {
  Guarded(*this, [&] {
    SendPlain(WriteHex(WriteAscii(LineRoom(2 + 8), u"ly"), lay));
    w_Lay = lay;
    w_FlgLay = false;
  });
}

void TJGdata::SendCol(int32_t col) {
  Guarded(*this, [&] {
    SendKeywordInt(u"lc", col);
    w_Col = col;
    w_FlgCol = false;
    w_FlgSCol = false;
  });
}

void TJGdata::SendLtp(int32_t ltp) {
  Guarded(*this, [&] {
    SendKeywordInt(u"lt", ltp);
    w_Ltp = ltp;
    w_FlgLtp = false;
  });
}

void TJGdata::SendWid(int32_t wid) {
  Guarded(*this, [&] {
    SendKeywordInt(u"lw", wid);
    w_Wid = wid;
    w_FlgWid = false;
  });
}

void TJGdata::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  if (mode == 1) col = GetColorItems(col);
  ResolveTextStyle(mjs, mw, mh, md, col);
  const bool freeStyleDiffers =
      mjs == 0 && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC);
  if (!w_FlgMjs && mjs == w_Mjs && !freeStyleDiffers) return;
  // The host could not read a free style of a size that is not a number.
  if (mjs == 0 && !entity_rules::AllReadable(mw, mh, md)) {
    NoteNotSent(0, NotSentReason::NotANumber);
    return;
  }
  Guarded(*this, [&] {
    if (mjs != 0) {
      SendKeywordInt(u"cn", mjs);
    } else {
      char* w = WriteAscii(LineRoom(4 + 4 * (1 + kMaxFloatTextUnits)), u"cn0 ");
      w = WriteFloat(w, mw);
      *w++ = ' ';
      w = WriteFloat(w, mh);
      *w++ = ' ';
      w = WriteFloat(w, md);
      *w++ = ' ';
      w = WriteFloat(w, static_cast<double>(col));
      SendWritten(w);
      w_MjsW = mw;
      w_MjsH = mh;
      w_MjsD = md;
      w_MjsC = col;
    }
    w_Mjs = mjs;
    w_FlgMjs = false;
  });
}

void TJGdata::S_Mbs(int32_t mbs) {
  if (mbs < 0 || mbs > 8) mbs = 0;
  if (!w_FlgMbs && mbs == w_Mbs) return;
  Guarded(*this, [&] {
    SendKeywordInt(u"cc", mbs);
    w_Mbs = mbs;
    w_FlgMbs = false;
  });
}

// The quote makes the host's tokenizer keep the rest of the line, blanks included, as the name.
void TJGdata::S_Font(std::u16string_view fnt) {
  const std::u16string_view name = entity_rules::IsEmptyFontName(fnt) ? CurFont : fnt;
  if (!w_FlgFont && name == w_Font) return;
  constexpr std::u16string_view kKeyword = u"cn\"$";
  Guarded(*this, [&] {
    // The name is recorded first: should its memory be refused, nothing is sent.
    w_Font = name;
    char* const w = LineRoom(kKeyword.size() + name.size() * kMaxBytesPerUnit);
    SendWritten(WriteUnits(WriteAscii(w, kKeyword), name));
    w_FlgFont = false;
  });
}

void TJGdata::S_PCol(int32_t col, int32_t mode) {
  if (mode == 1) col = GetColorItems(col);
  if (!w_FlgPCol && col == w_PtCol) return;
  Guarded(*this, [&] {
    SendKeywordInt(u"pn", col);
    w_PtCol = col;
    w_FlgPCol = false;
  });
}

// A fill colour is the colour 10 with an RGB value; sending it makes 10 the colour in force.
void TJGdata::S_SCol(int32_t col) {
  col = entity_rules::FillColourOrZero(col);
  if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && col == w_SlCol) return;
  Guarded(*this, [&] {
    SendKeywordInt(u"lc10 ", col);
    w_SlCol = col;
    w_FlgSCol = false;
    w_Col = 10;
    w_FlgCol = false;
  });
}

void TJGdata::S_SColRGB(int32_t r, int32_t g, int32_t b) {
  const int32_t v =
      PackRGB(entity_rules::RgbComponentOrZero(r), entity_rules::RgbComponentOrZero(g),
              entity_rules::RgbComponentOrZero(b));
  if (!w_FlgSCol && v == w_SlCol) return;
  Guarded(*this, [&] {
    SendKeywordInt(u"lc10 ", v);
    w_SlCol = v;
    w_FlgSCol = false;
  });
}

// "z5" takes the place of "z4" when both are asked for.
void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
  Guarded(*this, [&] {
    if (at1) SendKeyword(u"z1");
    if (at2) SendKeyword(u"z2");
    if (at3) SendKeyword(u"z3");
    if (at4 && !at5) SendKeyword(u"z4");
    if (at5) SendKeyword(u"z5");
  });
}

void TJGdata::S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5) {
  S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}

int32_t TJGdata::GetColorItems(int32_t col) const {
  if (col <= 0) return CurCol;
  if (col <= 9) return col;
  return col + 91;
}

int32_t TJGdata::GetLtypeItems(int32_t ltp) const {
  if (ltp <= 0) return CurLtp;
  if (ltp <= 9) return ltp;
  if (ltp <= 18) return ltp + 1;
  return ltp + 12;
}

int32_t TJGdata::GetColorDisp(int32_t col) {
  for (const DisplayColour& c : kDisplayColours) {
    if (c.col == col) return PackRGB(c.r, c.g, c.b);
  }
  return 0;
}

// The record is copied, since the trial's commands start from it; everything else moves, so that
// putting it back cannot fail.
bool TJGdata::BeginTrial(TrialKept& kept) noexcept {
  const bool isCopied = AnswerRefusal(
      [&] {
        kept.writer = static_cast<const detail::WriterRecord&>(*this);
        return true;
      },
      [] { return false; });
  if (!isCopied) return false;
  kept.hasSelected = EntLineN > 0 && !EntLine.empty();
  if (kept.hasSelected) kept.selected = EntLine[0];
  kept.memN = t_MemN;
  kept.mem = std::move(t_Mem);
  t_MemN = 0;
  return true;
}

void TJGdata::EndTrial(TrialKept& kept) noexcept {
  static_cast<detail::WriterRecord&>(*this) = std::move(kept.writer);
  if (kept.hasSelected && !EntLine.empty()) EntLine[0] = kept.selected;
  t_Mem = std::move(kept.mem);
  t_MemN = kept.memN;
}

std::u16string TJGdata::SentLine(int32_t i) const {
  if (i < 0 || i >= t_MemN) return {};
  return AnswerRefusal([&]() -> std::u16string { return t_Mem[static_cast<size_t>(i)]; },
                       [] { return std::u16string(); });
}

namespace {

// The answer's bytes handed to `write`: the lines sent, or the single line "hq" when none was.
// With `unheld`, the characters the ANSI code page cannot hold are counted into it.
bool EncodeAnswer(const TJGdata& d, const PieceWriter& write, size_t* unheld = nullptr) {
  const detail::LineBuffer& lines = detail::TJGdataAccess::Mem(d);
  const int32_t count = detail::TJGdataAccess::MemN(d);
  if (count <= 0) {
    const std::u16string quit(u"hq");
    return EncodeTextLines(&quit, 1, d.MojiCode, write);
  }
  return EncodeTextLines(lines, static_cast<size_t>(count), d.MojiCode, write, unheld);
}

}  // namespace

// The host's file is replaced only by a complete new one: on any failure it keeps what the host
// wrote, whose first line "hq" tells the host to draw nothing, and false is returned.
bool TJGdata::SaveTempFile(const std::u16string& fn) {
  FileResult result;
  return SaveTempFile(fn, result);
}

bool TJGdata::SaveTempFile(const std::u16string& fn, FileResult& result) {
  if (t_Refused) {
    result = FileResult::OutOfMemory();
    return false;
  }
  if (fn.empty()) {
    result = FileResult::Failed(u"no file name", true);
    return false;
  }
  result = AnswerRefusal(
      [&] {
        // Counted as the bytes are made; a retry of the encoding counts afresh.
        size_t unheld = 0;
        FileResult written = ReplaceFileWith(fn, [&](const PieceWriter& write) {
          unheld = 0;
          return EncodeAnswer(*this, write, &unheld);
        });
        if (written.ok) written.unheldCharacters = unheld;
        return written;
      },
      [] { return FileResult::OutOfMemory(); });
  return result.ok;
}

bool AnswerBytes(const TJGdata& d, std::string& bytes) {
  bytes.clear();
  // An answer whose memory was refused is not whole, as SaveTempFile would not write it.
  const bool isEncoded = !detail::TJGdataAccess::Refused(d) &&
                         AnswerRefusal(
                             [&] {
                               return EncodeAnswer(d, [&bytes](std::string_view piece) {
                                 bytes += piece;
                                 return true;
                               });
                             },
                             [] { return false; });
  if (isEncoded) return true;
  bytes.clear();
  bytes.shrink_to_fit();
  return false;
}

}  // namespace dimline
