// Command-line arguments of the developer tools as UTF-16 text.
#pragma once

#include <string>

namespace dimline {

// The argument arrives as UTF-8 on POSIX systems and in the ANSI code page on Windows; a name
// that is valid UTF-8 is taken as such, anything else through the code page.
std::u16string PathArgument(const char* arg);

}  // namespace dimline
