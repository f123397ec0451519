// jwcdump FILE: prints the drawing state that the reader builds from an exchange file, as UTF-8
// JSON on stdout, so that people who write external transformations can see what the host sent.
// The work is done by RunJwcDump (cli/dump_command.h).
#include "cli/program_entry.h"

int main(int argc, char** argv) { return dimline::JwcDumpMain(argc, argv); }
