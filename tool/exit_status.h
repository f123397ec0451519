// The exit statuses of the programs (dimline, jwcdump, jwcview); each uses the ones its usage
// text names.
#pragma once

namespace dimline {

inline constexpr int kExitWritten = 0;
inline constexpr int kExitFileFailed = 1;  // a file could not be read or written
inline constexpr int kExitCheckFailed = 2;
inline constexpr int kExitRefused = 3;
inline constexpr int kExitUsage = 64;

}  // namespace dimline
