// What the library's own code and its tests reach of TJGdata past the public interface; not
// installed, so that no program built on the package depends on it.
//   TJGdataAccess             the output buffer and its count themselves, for the re-sending's
//                             reserve and tests; the record of a refusal of memory; the count of
//                             dropped entities, the entity being re-sent and the entry of what
//                             was not sent, for the entity commands and the re-sending; the lines
//                             of the numbers the reader could not read; and the writer's record
//                             as one value, for tests.
//   Guarded                   runs a command's work, a refusal of memory kept instead of thrown.
//   kDefaultFont              the writer's initial font record.
//   ParseTempLine             the reader fed one line, for tests and fuzzing; inline, so that
//                             only the programs that call it hold it.
#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "host/jg_data.h"
#include "io/line_buffer.h"
#include "io/line_tokens.h"
#include "io/text_lines.h"
#include "util/refusal.h"

namespace dimline {
namespace detail {

struct TJGdataAccess {
  static LineBuffer& Mem(TJGdata& d) { return d.t_Mem; }
  static const LineBuffer& Mem(const TJGdata& d) { return d.t_Mem; }
  static int32_t& MemN(TJGdata& d) { return d.t_MemN; }
  static int32_t MemN(const TJGdata& d) { return d.t_MemN; }
  static bool& Refused(TJGdata& d) { return d.t_Refused; }
  static bool Refused(const TJGdata& d) { return d.t_Refused; }
  static int32_t& DroppedN(TJGdata& d) { return d.t_DroppedN; }
  static TJwwNotSent& Resending(TJGdata& d) { return d.t_Resending; }
  static std::vector<int32_t>& UnreadLines(TJGdata& d) { return d.t_UnreadLines; }
  static void NoteNotSent(TJGdata& d, int32_t yn, NotSentReason reason) {
    d.NoteNotSent(yn, reason);
  }
  // The writer's record as one value, for the tests that check a trial puts back all of it.
  static const WriterRecord& Writer(const TJGdata& d) { return d; }
};

// Runs `work`, the sending or storing of a command, unless the memory of a command was refused
// before; a refusal of memory during it (std::bad_alloc, or std::length_error for a size past
// any allocation) is kept in `d` rather than thrown, and the commands after it do nothing. What
// each step writes is whole or not there at all, so the state stays consistent either way.
template <class Work>
void Guarded(TJGdata& d, Work&& work) noexcept {
  bool& refused = TJGdataAccess::Refused(d);
  if (refused) [[unlikely]]
    return;
  AnswerRefusal(work, [&refused] { refused = true; });
}

// The reader's own steps (host/jg_reader.cpp), which OpenTempFile takes: every line of an opened
// file, with `replacesSelection` also whether its first line is "hd"; and one line of text with
// the tokens' storage, as line `lineNo` of a file (0 for none) for the numbers it cannot read.
void ReadExchangeLines(TJGdata& d, TextLines& lines, size_t bytes,
                       bool* replacesSelection = nullptr);
void ParseExchangeLine(TJGdata& d, TempLineTokens& tokens, std::u16string_view line,
                       size_t lineNo = 0);

}  // namespace detail

// The writer's initial font record, "<ＭＳ ゴシック>".
extern const std::u16string_view kDefaultFont;

// Parses one line as the reader does.
inline void ParseTempLine(TJGdata& d, std::u16string_view line) {
  thread_local TempLineTokens tokens;
  detail::ParseExchangeLine(d, tokens, line);
}

}  // namespace dimline
