// The items of the text-style list: the host's current style and its ten numbered styles.
#pragma once

#include <string>
#include <vector>

#include "host/jg_data.h"

namespace dimline {

inline constexpr int kTextStyleItemCount = 11;

// Item 0 is "現在の文字種(No3)" or "現在の文字種(Free)"; items 1 to 10 read like
// "No1: W2.5 H2.5 D0". The styles' colours are not shown.
std::vector<std::u16string> TextStyleItems(const TJGdata& JG);

}  // namespace dimline
