#include "cli/command_result.h"

#include <cstdio>
#include <utility>

#include "util/encoding.h"

namespace dimline {

namespace {

// Writes UTF-16 text as UTF-8 through a buffer on the stack, a surrogate pair never cut in two.
void WriteUtf8To(std::FILE* to, std::u16string_view text) noexcept {
  constexpr size_t kUnits = 256;
  char bytes[kUnits * kMaxUtf8PerUnit + kMaxUtf8PerUnit];
  while (!text.empty()) {
    size_t n = text.size() < kUnits ? text.size() : kUnits;
    if (n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    const char* end = WriteUtf8(bytes, text.substr(0, n));
    std::fwrite(bytes, 1, static_cast<size_t>(end - bytes), to);
    text.remove_prefix(n);
  }
}

}  // namespace

int WriteCommandResult(const CommandResult& result) noexcept {
  if (!result.err.empty()) {
    WriteUtf8To(stderr, result.err);
    std::fflush(stderr);
  }
  std::fwrite(result.out.data(), 1, result.out.size(), stdout);
  if (std::fflush(stdout) != 0 && result.status == kExitWritten) return kExitFileFailed;
  return result.status;
}

CommandResult UsageError(std::u16string_view usage, std::u16string_view program,
                         std::u16string_view why) {
  CommandResult result;
  result.status = kExitUsage;
  if (!why.empty()) AppendMessage(result.err, {program, u": ", why, u"\n"});
  result.err += usage;
  return result;
}

CommandResult FileFailed(std::u16string message) {
  CommandResult failed;
  failed.status = kExitFileFailed;
  failed.err = std::move(message);
  return failed;
}

namespace {

// "PROGRAM: not enough memory to VERB PATH" with its line end.
std::u16string NoMemoryTo(std::u16string_view program, std::u16string_view verb,
                          const std::u16string& path) {
  std::u16string message;
  AppendMessage(message, {program, u": not enough memory to ", verb, u" ", path, u"\n"});
  return message;
}

}  // namespace

std::u16string NoMemoryMessage(std::u16string_view program, const std::u16string& path) {
  return NoMemoryTo(program, u"read", path);
}

std::u16string NoMemoryToWriteMessage(std::u16string_view program, const std::u16string& path) {
  return NoMemoryTo(program, u"write", path);
}

std::u16string NoMemoryToDrawMessage(std::u16string_view program, const std::u16string& path) {
  return NoMemoryTo(program, u"draw", path);
}

std::u16string ReadFailedMessage(std::u16string_view program, const std::u16string& path,
                                 const FileResult& result) {
  if (result.outOfMemory) return NoMemoryMessage(program, path);
  return std::u16string(program) + u": cannot read " + path + u": " + result.reason + u"\n";
}

void AppendMessage(std::u16string& text, std::initializer_list<std::u16string_view> pieces) {
  for (std::u16string_view piece : pieces) text += piece;
}

std::u16string_view ReasonOf(const FileResult& result) {
  if (result.outOfMemory) return u"not enough memory";
  return result.reason;
}

}  // namespace dimline
