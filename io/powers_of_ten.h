// The powers of ten that the number reader and writer divide by and compare with, as the nearest
// doubles: 10^-8 up to 10^22, the powers from 10^0 on being exact.
#pragma once

namespace dimline {

inline constexpr int kLeastPowerOfTen = -8;
inline constexpr int kGreatestPowerOfTen = 22;
inline constexpr double kPowersOfTen[] = {
    1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// 10^k for kLeastPowerOfTen <= k <= kGreatestPowerOfTen.
constexpr double PowerOfTen(int k) { return kPowersOfTen[k - kLeastPowerOfTen]; }

}  // namespace dimline
