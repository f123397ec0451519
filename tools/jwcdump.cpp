// jwcdump FILE: prints the drawing state that the reader builds from an exchange file, as UTF-8
// JSON on stdout, so that people who write external transformations can see what the host sent.
// The work is done by RunJwcDump (host/jg_dump.h); this file only passes the arguments and the
// output through.
#include <cstdio>
#include <string>
#include <vector>

#include "host/jg_dump.h"
#include "util/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(dimline::PathArgument(argv[i]));
  const dimline::DumpRun run = dimline::RunJwcDump(args);
  std::fwrite(run.err.data(), 1, run.err.size(), stderr);
  std::fwrite(run.out.data(), 1, run.out.size(), stdout);
  if (std::fflush(stdout) != 0 && run.exitStatus == 0) return 1;
  return run.exitStatus;
}
