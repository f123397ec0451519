// What the library's own code and its tests reach of TJGdata past the public interface; not
// installed, so that no program built on the package depends on it.
//   TJGdataAccess             the output buffer and its count themselves, for the re-sending's
//                             reserve and tests.
//   kDefaultFont              the writer's initial font record.
//   ParseTempText/-Line       the reader fed from memory: the dialog's preview reads its own
//                             answer back with it, and the tests and fuzzers feed it; inline, so
//                             that only the programs that call them hold them.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/jg_data.h"
#include "io/line_buffer.h"
#include "io/line_tokens.h"
#include "io/text_lines.h"

namespace dimline {
namespace detail {

struct TJGdataAccess {
  static LineBuffer& Mem(TJGdata& d) { return d.t_Mem; }
  static const LineBuffer& Mem(const TJGdata& d) { return d.t_Mem; }
  static int32_t& MemN(TJGdata& d) { return d.t_MemN; }
};

// The reader's own steps (host/jg_reader.cpp), which OpenTempFile takes: every line of an opened
// file, with `replacesSelection` also whether its first line is "hd"; and one line of text with
// the tokens' storage.
void ReadExchangeLines(TJGdata& d, TextLines& lines, size_t bytes,
                       bool* replacesSelection = nullptr);
void ParseExchangeLine(TJGdata& d, TempLineTokens& tokens, std::u16string_view line);

}  // namespace detail

// The writer's initial font record, "<ＭＳ ゴシック>".
extern const std::u16string_view kDefaultFont;

// Parses the content of an exchange file as OpenTempFile does once it has read it; false when
// the file's encoding rejects its bytes.
inline bool ParseTempText(TJGdata& d, std::string_view content) {
  TextLines lines;
  if (!lines.Open(content)) return false;
  detail::ReadExchangeLines(d, lines, content.size());
  return true;
}
// Parses one line as the reader does.
inline void ParseTempLine(TJGdata& d, std::u16string_view line) {
  thread_local TempLineTokens tokens;
  detail::ParseExchangeLine(d, tokens, line);
}

}  // namespace dimline
