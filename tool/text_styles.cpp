#include "tool/text_styles.h"

#include "io/number_write.h"

namespace dimline {

std::vector<std::u16string> TextStyleItems(const TJGdata& JG) {
  std::vector<std::u16string> items;
  items.reserve(kTextStyleItemCount);
  std::u16string current = u"現在の文字種(";
  if (JG.CurMjs != 0) {
    current += u"No" + IntToText(JG.CurMjs) + u")";
  } else {
    current += u"Free)";
  }
  items.push_back(std::move(current));
  for (int32_t i = 1; i <= 10; ++i) {
    const TJwwMojisyu& style = JG.Mojisyu[static_cast<size_t>(i)];
    items.push_back(u"No" + IntToText(i) + u": W" + FloatToText(style.MjsW) + u" H" +
                    FloatToText(style.MjsH) + u" D" + FloatToText(style.MjsD));
  }
  return items;
}

}  // namespace dimline
