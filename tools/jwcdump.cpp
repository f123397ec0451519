// jwcdump FILE: prints the drawing state that the reader builds from an exchange file, as UTF-8
// JSON on stdout, so that people who write external transformations can see what the host sent.
// The work is done by RunJwcDump (host/jg_dump.h); this file only passes the arguments and the
// output through.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/jg_dump.h"
#include "util/encoding.h"

namespace {

// The argument arrives as UTF-8 on POSIX systems and in the ANSI code page on Windows; a name
// that is valid UTF-8 is taken as such, anything else through the code page.
std::u16string PathArgument(const char* arg) {
  std::string_view bytes(arg);
  if (std::optional<std::u16string> utf8 = dimline::Utf8ToUtf16(bytes)) return *utf8;
  if (std::optional<std::u16string> ansi = dimline::AnsiToUtf16(bytes)) return *ansi;
  return std::u16string(bytes.begin(), bytes.end());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(PathArgument(argv[i]));
  const dimline::DumpRun run = dimline::RunJwcDump(args);
  std::fwrite(run.err.data(), 1, run.err.size(), stderr);
  std::fwrite(run.out.data(), 1, run.out.size(), stdout);
  if (std::fflush(stdout) != 0 && run.exitStatus == 0) return 1;
  return run.exitStatus;
}
