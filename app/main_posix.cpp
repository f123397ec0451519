// The program's start on Linux and other POSIX systems: the batch run only.
#include <cstdio>
#include <string>
#include <vector>

#include "app/batch.h"
#include "util/encoding.h"
#include "util/files.h"

namespace {

class StderrIo : public dimline::BatchIo {
 public:
  void WriteError(std::u16string_view text) override {
    const std::string bytes = dimline::Utf16ToUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
  }
};

}  // namespace

int main(int argc, char** argv) {
  StderrIo io;
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) {
    std::optional<std::u16string> arg = dimline::Utf8ToUtf16(argv[i]);
    if (!arg) {
      io.WriteError(u"dimline: an argument is not UTF-8\n" + dimline::UsageText());
      return dimline::kExitUsage;
    }
    args.push_back(std::move(*arg));
  }
  if (!dimline::HasBatchFlag(args)) {
    io.WriteError(dimline::UsageText());
    return dimline::kExitUsage;
  }
  return dimline::RunBatch(args, dimline::ExecutablePath(), io);
}
