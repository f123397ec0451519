// libFuzzer target for the exchange-file reader: the bytes are read as a file would be, with the
// plain lines taken as bytes, and again line by line as decoded UTF-16 text; both drawing states
// must stay consistent and be the same state whole (their JSON dumps equal). Read in small pieces,
// as a large file is, the bytes must give the same lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "drawing_support.h"
#include "host/jg_data.h"
#include "host/jg_dump.h"
#include "host/jg_internals.h"
#include "io/text_lines.h"

namespace {

using dimline::TJGdata;

void Require(bool condition) {
  if (!condition) std::abort();
}

// The invariants of the drawing state after any input.
void CheckState(const TJGdata& d) { Require(dimline::test::StateFault(d).empty()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<dimline::TextFile> file = dimline::DecodeTextBytes(bytes);
  TJGdata read;
  Require(read.OpenTempText(bytes) == file.has_value());
  const dimline::ReadBytesAt readAt = [bytes](size_t offset, char* to,
                                              size_t n) -> std::optional<size_t> {
    if (offset >= bytes.size()) return 0;
    n = std::min(n, bytes.size() - offset);
    std::copy_n(bytes.data() + offset, n, to);
    return n;
  };
  dimline::TextLines pieces;
  Require(pieces.Open(readAt, bytes.size(), 4 + size % 29) == file.has_value());
  if (!file) return 0;
  size_t k = 0;
  for (std::u16string_view line; pieces.Next(line); ++k) {
    Require(k < file->lines.size() && line == file->lines[k]);
  }
  Require(k == file->lines.size());
  TJGdata parsed;
  // A file with the UTF-8 mark is answered in UTF-8; the lines alone do not tell.
  parsed.MojiCode = file->encoding == dimline::TextEncoding::Utf8;
  for (const std::u16string& line : file->lines) ParseTempLine(parsed, line);
  CheckState(read);
  CheckState(parsed);
  Require(read.EntN == parsed.EntN);
  for (int32_t i = 0; i < read.EntN; ++i) {
    Require(read.EntNo[static_cast<size_t>(i)].yn == parsed.EntNo[static_cast<size_t>(i)].yn);
  }
  Require(dimline::DumpJson(read) == dimline::DumpJson(parsed));
  return 0;
}
