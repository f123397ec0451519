// The picture checker (tests/picture_check.h) that the bad-input table, jwcview's tests and the
// picture fuzzer trust: it passes a picture as the writer makes it, and refuses each fault it
// exists to find, naming it.
#include "picture_check.h"

#include <gtest/gtest.h>

#include <string>

namespace dimline::test {
namespace {

const std::string kPicture =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" viewBox=\"0 0 100 "
    "50\">\n"
    "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
    "<polyline points=\"10,10 90,40\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.25\"/>\n"
    "<text x=\"20\" y=\"30\" font-size=\"3.5\" font-family=\"MS Gothic\" "
    "fill=\"#000000\">3000</text>\n"
    "</svg>\n";

// The picture with its first `from` replaced by `to`.
std::string With(std::string_view from, std::string_view to) {
  std::string picture = kPicture;
  const size_t at = picture.find(from);
  if (at != std::string::npos) picture.replace(at, from.size(), to);
  return picture;
}

TEST(PictureCheck, PassesThePictureTheWriterMakes) { EXPECT_EQ(PictureFault(kPicture), ""); }

TEST(PictureCheck, RefusesEachFaultItLooksFor) {
  const struct {
    const char* name;
    std::string picture;
    std::string fault;  // a part of the fault it names
  } rows[] = {
      {"a foreign element", With("<rect ", "<script/>\n<rect "), "element <script>"},
      {"an attribute twice", With("stroke=\"#000000\"", "stroke=\"#000000\" stroke=\"#000000\""),
       "attribute stroke twice"},
      {"too many decimals", With("stroke-width=\"0.25\"", "stroke-width=\"0.255\""),
       "polyline stroke-width=\"0.255\""},
      {"a short colour", With("fill=\"#ffffff\"", "fill=\"#fff\""), "rect fill=\"#fff\""},
      {"markup in a text", With(">3000<", "><tspan>3000</tspan><"), "markup in a text"},
      {"markup in an attribute", With("MS Gothic", "<MS>"), "markup in font-family"},
      {"a point off the sheet", With("90,40", "190,40"), "off the sheet"},
      {"U+FFFE", With(">3000<", ">3000\xEF\xBF\xBE<"), "a character the picture may not hold"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.picture, kPicture);
    const std::string fault = PictureFault(row.picture);
    EXPECT_NE(fault.find(row.fault), std::string::npos) << fault;
  }
}

}  // namespace
}  // namespace dimline::test
