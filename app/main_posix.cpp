// The program's start on Linux and other POSIX systems: the batch run only.
#include "cli/program_entry.h"

int main(int argc, char** argv) { return dimline::DimlineMain(argc, argv); }
