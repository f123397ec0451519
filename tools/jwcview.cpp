// jwcview FILE [--before HOSTFILE] [-o OUT.svg]: draws an exchange file as the host would draw
// it, as an SVG picture, so that one can look at an answer instead of imagining it. With
// --before, the host's file lies underneath and gives the scales and text styles that an answer
// does not carry. Without -o the picture goes to standard output.
// Exit status: 0 written, 1 a file could not be read or written, 64 usage.
#include "cli/program_entry.h"

int main(int argc, char** argv) { return dimline::JwcViewMain(argc, argv); }
