// jwcview FILE [--before HOSTFILE] [-o OUT.svg]: draws an exchange file as the host would draw
// it, as an SVG picture, so that one can look at an answer instead of imagining it. With
// --before, the host's file lies underneath and gives the scales and text styles that an answer
// does not carry. Without -o the picture goes to standard output.
// Exit status: 0 written, 1 a file could not be read or written, 64 usage.
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "util/command_line.h"
#include "view/view_command.h"

int main(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(dimline::PathArgument(argv[i]));
  const std::variant<dimline::ViewCommand, std::string> parsed = dimline::ParseViewCommand(args);
  if (const std::string* why = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "jwcview: %s\nusage: jwcview FILE [--before HOSTFILE] [-o OUT.svg]\n",
                 why->c_str());
    return dimline::kViewUsageExit;
  }
  const dimline::ViewOutcome outcome =
      dimline::RunViewCommand(std::get<dimline::ViewCommand>(parsed));
  if (!outcome.message.empty()) std::fprintf(stderr, "%s\n", outcome.message.c_str());
  if (outcome.exitCode != 0) return outcome.exitCode;
  if (!outcome.svg.empty()) {
    std::fwrite(outcome.svg.data(), 1, outcome.svg.size(), stdout);
    if (std::fflush(stdout) != 0) return 1;
  }
  return 0;
}
