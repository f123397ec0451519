/*
 * Checks how TJGdata builds a drawing in memory: the A_ setters normalise a value into the current
 * w_ fields, and the A_ appends copy those fields into a typed record. An accepted append adds the
 * record to the array of its kind, raises that kind's count and enters kind and index in EntNo,
 * with EntN as the total. Setters therefore have to run before the append they are meant for. The
 * table tests share RunCases, which gives each row its own TJGdata, so no attribute passes from
 * one row to the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "drawing_support.h"
#include "host/jg_data.h"

namespace dimline {
namespace {

TEST(AttributeSetters, NormaliseAsTheyShould) {
  TJGdata d;
  d.CurWid = 6;
  d.CurCol = 3;
  // A negative width takes the host's CurWid, here 6, while a width above 30000 becomes 0; 30000
  // itself is the largest that is kept.
  d.A_Wid(-1);
  EXPECT_EQ(d.w_Wid, 6);
  d.A_Wid(30001);
  EXPECT_EQ(d.w_Wid, 0);
  d.A_Wid(30000);
  EXPECT_EQ(d.w_Wid, 30000);
  d.A_Mbs(9);
  EXPECT_EQ(d.w_Mbs, 0);
  d.A_Mbs(8);
  EXPECT_EQ(d.w_Mbs, 8);
  // Colour 0 stands for the host's CurCol, here 3. The shown colour has red in the lowest byte, so
  // 0, 192, 0 gives 192 * 256 = 49152.
  d.A_Col(0, 1);
  EXPECT_EQ(d.w_Col, 3);
  EXPECT_EQ(d.aCol, 49152) << "colour 3 shows as 0, 192, 0";
  d.A_Col(12, 0);
  EXPECT_EQ(d.w_Col, 12) << "colours are stored without a range check";
  EXPECT_EQ(d.aCol, 0);
  // With the last argument 1 the number is shifted: line type 19 is stored as 31, and point colour
  // 11 below as 102.
  d.A_Ltp(19, 1);
  EXPECT_EQ(d.w_Ltp, 31);
  d.A_PCol(11, 1);
  EXPECT_EQ(d.w_PtCol, 102);
  EXPECT_EQ(d.aCol, 255);
  // 16777216 is 2^24, one more than three colour bytes can hold, and falls back to 0.
  d.A_SCol(16777216);
  EXPECT_EQ(d.w_SlCol, 0);
  d.A_SCol(5);
  EXPECT_EQ(d.w_SlCol, 5);
  EXPECT_EQ(d.aSCol, 12583104) << "a fill colour is shown through the colour-number table";
  // The channels combine as 1 + 2 * 256 = 513; the 256 passed for blue does not fit a byte and
  // adds nothing.
  d.A_SColRGB(1, 2, 256);
  EXPECT_EQ(d.w_SlCol, 513);
  EXPECT_EQ(d.aSCol, 513);
  d.A_LGrp(17);
  d.A_Lay(-3);
  EXPECT_EQ(d.w_LGrp, 17);
  EXPECT_EQ(d.w_Lay, -3);
  EXPECT_TRUE(d.w_FlgLGrp && d.w_FlgCol && d.w_FlgWid) << "setters leave the flags alone";
  EXPECT_EQ(d.SentLineN(), 0) << "setters send nothing";
}

TEST(AttributeSetters, FontAndAttributeBits) {
  TJGdata d;
  d.CurFont = u"<ＭＳ 明朝>";
  // Both an empty name in brackets and an empty string select the host's CurFont, so w_Font is not
  // left without a name.
  d.A_Font(u"<>");
  EXPECT_EQ(d.w_Font, u"<ＭＳ 明朝>");
  d.A_Font(u"<Arial>");
  EXPECT_EQ(d.w_Font, u"<Arial>");
  d.A_Font(u"");
  EXPECT_EQ(d.w_Font, u"<ＭＳ 明朝>");
  struct {
    // Bits above 31 are dropped, and the 8 bit is cleared when the 16 bit is set: 24 is 16 + 8 and
    // leaves 16, 31 leaves 23, and -1, with every bit set, also leaves 23. Alone, 8 is kept.
    int32_t att, expected;
  } cases[] = {{24, 16}, {7, 7}, {8, 8}, {31, 23}, {32, 0}, {-1, 23}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.att);
    d.A_Attr(c.att);
    EXPECT_EQ(d.w_Attr, c.expected);
  }
}

TEST(AttributeSetters, TextStyleOutOfRangeTakesTheHostsStyle) {
  TJGdata d;
  d.CurMjs = 0;
  d.CurMjsW = 2.5;
  d.CurMjsH = 3.5;
  d.CurMjsD = 0.25;
  d.CurMjsC = 4;
  // Style 11 is out of range, so CurMjs applies. As that is the free style 0, the sizes and colour
  // come from the CurMjs fields and the four nines are ignored.
  d.A_Mjs(11, 9, 9, 9, 9, 0);
  EXPECT_EQ(d.w_Mjs, 0);
  EXPECT_EQ(d.w_MjsW, 2.5);
  EXPECT_EQ(d.w_MjsH, 3.5);
  EXPECT_EQ(d.w_MjsD, 0.25);
  EXPECT_EQ(d.w_MjsC, 4);
  EXPECT_EQ(d.aCol, 49344) << "colour 4 shows as 192, 192, 0";
  d.CurMjs = 5;
  // The host's style is now 5, not the free one, so the passed sizes are stored instead of the
  // CurMjs ones. Colour 10 with the last argument 1 becomes 101.
  d.A_Mjs(-1, 1, 2, 3, 10, 1);
  EXPECT_EQ(d.w_Mjs, 5);
  EXPECT_EQ(d.w_MjsW, 1) << "free-style values are stored whatever the style";
  EXPECT_EQ(d.w_MjsC, 101);
}

// One row: the setters, the append, and what must be stored.
struct AppendCase {
  const char* name;
  // Runs on a fresh object, so a row that needs other attributes has to call its setters here,
  // before the append.
  std::function<void(TJGdata&)> append;
  // Takes the object as const: a check can read the records but not alter them.
  std::function<void(const TJGdata&)> check;
};

void RunCases(const std::vector<AppendCase>& cases) {
  for (const AppendCase& c : cases) {
    // Adds the row's name to a failure message, as the expectations inside the lambdas do not tell
    // which row ran them.
    SCOPED_TRACE(c.name);
    TJGdata d;
    c.append(d);
    c.check(d);
  }
}

// Looks at the common index instead of the count of each kind, so one check serves rows of every
// entity type.
void StoresNothing(const TJGdata& d) {
  EXPECT_EQ(d.EntN, 0);
  EXPECT_TRUE(d.EntNo.empty());
}

TEST(Appends, DegenerateInputsStoreNothing) {
  // The rows sit on the edge of the 1e-10 tolerance or beyond it: a circle needs a radius above
  // 1e-10, and two points 5e-11 apart coincide. The dimension from -1e308 to 1e308 has finite
  // ends, but its length of 2e308 exceeds the largest double, so no text can be made from it.
  RunCases({
      {"line of 1e-11", [](TJGdata& d) { d.A_Line(0, 0, 0, 1e-11); }, StoresNothing},
      {"circle of radius 1e-10", [](TJGdata& d) { d.A_Circle(0, 0, 1e-10); }, StoresNothing},
      {"arc of radius 0", [](TJGdata& d) { d.A_Arc(0, 0, 0, 0, 90, 1, 0); }, StoresNothing},
      {"text of blanks", [](TJGdata& d) { d.A_Text(0, 0, 0, 1, 0, u" \u3000 "); }, StoresNothing},
      {"text without direction", [](TJGdata& d) { d.A_Text(0, 0, 0, 1e-10, 0, u"A"); },
       StoresNothing},
      {"dimension without line", [](TJGdata& d) { d.A_Dim(1, 1, 1, 1, 0, 0, 1, 0, u"5"); },
       StoresNothing},
      {"dimension without text direction",
       [](TJGdata& d) { d.A_Dim(0, 0, 1, 1, 0, 0, 0, 0, u"5"); }, StoresNothing},
      {"solid of two coinciding points", [](TJGdata& d) { d.A_Solid2(0, 0, 5e-11, 0); },
       StoresNothing},
      {"solid of three points, two coinciding",
       [](TJGdata& d) { d.A_Solid3(0, 0, 1, 1, 1, 1 + 5e-11); }, StoresNothing},
      {"four points, the third repeating the first",
       [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 0, 0, 0, 1); }, StoresNothing},
      {"four points, the fourth repeating the second",
       [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 1, 1, 1, 0); }, StoresNothing},
      {"sc code 1", [](TJGdata& d) { d.A_SolidC(0, 0, 5, 1, 0, 0, 360, 1); }, StoresNothing},
      {"sc flattening 0", [](TJGdata& d) { d.A_SolidC(0, 0, 5, 0, 0, 0, 360, 0); }, StoresNothing},
      {"se code 5", [](TJGdata& d) { d.A_SolidD(0, 0, 5, 1, 0, 0, 360, 5); }, StoresNothing},
      {"so inner radius not below the outer",
       [](TJGdata& d) { d.A_SolidO(0, 0, 5, 1, 0, 0, 360, 5 - 1e-10); }, StoresNothing},
      {"sg inner radius 0", [](TJGdata& d) { d.A_SolidG(0, 0, 5, 1, 0, 0, 360, 0); },
       StoresNothing},
      {"so inner radius not a number",
       [](TJGdata& d) {
         // Every ordered comparison with a NaN is false, so a test for an inner radius that is too
         // large would let it through; it has to be rejected all the same.
         d.A_SolidO(0, 0, 5, 1, 0, 0, 360, std::numeric_limits<double>::quiet_NaN());
       },
       StoresNothing},
      {"explicit attributes do not store a rejected input",
       [](TJGdata& d) { d.A_Circle(TJwwEntAttr{}, 0, 0, -1); }, StoresNothing},
      {"line to infinity",
       [](TJGdata& d) { d.A_Line(0, 0, std::numeric_limits<double>::infinity(), 0); },
       StoresNothing},
      {"point not a number",
       [](TJGdata& d) { d.A_Ten(std::numeric_limits<double>::quiet_NaN(), 0); }, StoresNothing},
      {"marker of an infinite angle",
       [](TJGdata& d) { d.A_Mark(0, 0, 1, -std::numeric_limits<double>::infinity(), 1); },
       StoresNothing},
      {"arc of an angle not a number",
       [](TJGdata& d) { d.A_Arc(0, 0, 5, 0, std::numeric_limits<double>::quiet_NaN(), 1, 0); },
       StoresNothing},
      {"text from infinity",
       [](TJGdata& d) { d.A_Text(0, std::numeric_limits<double>::infinity(), 0, 1, 0, u"A"); },
       StoresNothing},
      {"dimension measured past the largest double",
       [](TJGdata& d) { d.A_Dim(-1e308, 0, 1e308, 0, 0, 0, 1, 0, u""); }, StoresNothing},
      {"four-point solid with a point not a number",
       [](TJGdata& d) {
         // The NaN is the x of the fourth point. The first three points are distinct, so the row
         // does not depend on the folding of coinciding points.
         d.A_Solid4(0, 0, 1, 0, 1, 1, std::numeric_limits<double>::quiet_NaN(), 1);
       },
       StoresNothing},
      {"sc of an infinite radius",
       [](TJGdata& d) {
         // An infinite radius is above any tolerance, so the lower limit on the radius cannot stop
         // it.
         d.A_SolidC(0, 0, std::numeric_limits<double>::infinity(), 1, 0, 0, 360, 0);
       },
       StoresNothing},
  });
}

TEST(Appends, StoreRecordsAsTheReaderWould) {
  RunCases({
      {"line of 1e-10, the comparison being strict", [](TJGdata& d) { d.A_Line(0, 0, 0, 1e-10); },
       [](const TJGdata& d) {
         // The fatal form ends the check when nothing was stored, before element 0 of an empty
         // array is read.
         ASSERT_EQ(d.EntLineN, 1);
         EXPECT_EQ(d.EntLine[0].y2, 1e-10);
         EXPECT_EQ(d.EntLine[0].CrvNo, 0);
         EXPECT_EQ(d.EntNo[0].yn, kEntLine);
       }},
      {"marker values",
       [](TJGdata& d) {
         // A marker takes the point colour set here, not the line colour in w_Col.
         d.A_PCol(6, 0);
         // Size 0 is stored as 1 and code 12, being above 11, as -3. The next call shows that size
         // 2 and code -7 are kept.
         d.A_Mark(1, 2, 0, 30, 12);
         d.A_Mark(1, 2, 2, 30, -7);
       },
       [](const TJGdata& d) {
         ASSERT_EQ(d.EntMarkN, 2);
         EXPECT_EQ(d.EntMark[0].bai, 1);
         EXPECT_EQ(d.EntMark[0].cod, -3);
         EXPECT_EQ(d.EntMark[0].att.Col, 6);
         EXPECT_EQ(d.EntMark[1].cod, -7);
       }},
      {"arc with flattening 0", [](TJGdata& d) { d.A_Arc(1, 2, 3, 10, 20, 0, 5); },
       [](const TJGdata& d) {
         ASSERT_EQ(d.EntArcN, 1);
         EXPECT_EQ(d.EntArc[0].he, 1);
         EXPECT_EQ(d.EntArc[0].ka, 5);
       }},
      {"text with leading blanks and a kind out of range",
       [](TJGdata& d) {
         // Style 2 takes its sizes and colour from this table entry, so the ones passed to A_Mjs
         // below must not appear in the record.
         d.Mojisyu[2] = TJwwMojisyu{4, 5, 0.5, 7};
         d.A_Mjs(2, 1, 1, 1, 1, 0);
         d.A_Mbs(3);
         d.A_Font(u"<Arial>");
         // Kind 12 is out of range and is stored as 0. The leading blanks stay part of the text,
         // since a text is dropped only when it is blank throughout.
         d.A_Text(12, 1, 2, 3, 4, u"  寸法");
       },
       [](const TJGdata& d) {
         ASSERT_EQ(d.EntTextN, 1);
         const TJwwEntText& t = d.EntText[0];
         EXPECT_EQ(t.st, u"  寸法");
         EXPECT_EQ(t.no, 0);
         EXPECT_EQ(t.cc, 3);
         EXPECT_EQ(t.cn, 2);
         EXPECT_EQ(t.mw, 4);
         EXPECT_EQ(t.mh, 5);
         EXPECT_EQ(t.md, 0.5);
         EXPECT_EQ(t.att.Col, 7);
         EXPECT_EQ(t.fo, u"<Arial>");
       }},
      {"dimension with an empty text", [](TJGdata& d) { d.A_Dim(0, 0, 3, 4, 1, 1, 1, 0, u""); },
       [](const TJGdata& d) {
         ASSERT_EQ(d.EntDimN, 1);
         // The blank text is replaced by the measured length, the root of 3 * 3 + 4 * 4, which is
         // 5.
         EXPECT_EQ(d.EntDim[0].txt.st, u"5");
         EXPECT_EQ(d.EntDim[0].txt.no, 2);
         EXPECT_EQ(d.EntDim[0].lin.y2, 4);
         EXPECT_EQ(d.EntNo[0].yn, kEntDim);
         // The line and the text live inside the dimension record and are not counted among the
         // free lines and texts.
         EXPECT_EQ(d.EntLineN + d.EntTextN, 0);
       }},
      {"four points, the second repeating the first",
       [](TJGdata& d) {
         d.A_SColRGB(0, 0, 255);
         // The second point equals the first and is left out, so points 1, 3 and 4 make a
         // three-point solid.
         d.A_Solid4(0, 0, 0, 0, 1, 0, 1, 1);
       },
       [](const TJGdata& d) {
         ASSERT_EQ(d.EntSld3N, 1);
         EXPECT_EQ(d.EntSld4N, 0);
         const TJwwEntSld3& s = d.EntSld3[0];
         EXPECT_EQ(s.x2, 1);
         EXPECT_EQ(s.y2, 0);
         EXPECT_EQ(s.x3, 1);
         EXPECT_EQ(s.y3, 1);
         // Blue is the highest byte: 255 * 65536 = 16711680.
         EXPECT_EQ(s.Color, 16711680);
         EXPECT_EQ(d.EntNo[0].yn, kEntSld3);
       }},
      {"four distinct points", [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1); },
       [](const TJGdata& d) {
         ASSERT_EQ(d.EntSld4N, 1);
         EXPECT_EQ(d.EntSld4[0].y4, 1);
       }},
      {"se solids go to their own array",
       [](TJGdata& d) {
         // A_SolidD fills EntSldE and A_SolidC fills EntSldC; each has its own count, but both are
         // entered in EntNo in the order of the calls.
         d.A_SolidD(0, 0, 5, 1, 0, 0, 360, 100);
         d.A_SolidC(0, 0, 5, 1, 0, 0, 360, -1);
       },
       [](const TJGdata& d) {
         ASSERT_EQ(d.EntSldEN, 1);
         ASSERT_EQ(d.EntSldCN, 1);
         EXPECT_EQ(d.EntNo[0].yn, kEntSldE);
         EXPECT_EQ(d.EntSldE[0].fl, 100);
         EXPECT_EQ(d.EntSldC[0].fl, -1);
       }},
  });
}

TEST(Appends, AttributeBitsAndPointNumberStayForEveryAppend) {
  TJGdata d;
  d.w_IPNo = 2;
  d.A_Attr(4);
  d.A_Line(0, 0, 1, 0);
  d.A_Line(0, 0, 2, 0);
  ASSERT_EQ(d.EntLineN, 2);
  EXPECT_EQ(d.EntLine[0].att.Attr, 4);
  EXPECT_EQ(d.EntLine[1].att.Attr, 4);
  EXPECT_EQ(d.EntLine[1].att.IPNo, 2);
}

TEST(Appends, GrowTheirRoomFromABlockOfAThousand) {
  TJGdata d;
  for (int k = 0; k < 1000; ++k) d.A_Ten(k, 0);
  EXPECT_EQ(d.EntPnt.size(), 1000u);
  EXPECT_EQ(d.EntPnt.capacity(), 1000u);
  // The first block is full at 1000, so this append needs new room. The new capacity is not
  // checked, just the size and the zero-based index 1000.
  d.A_Ten(0, 0);
  EXPECT_EQ(d.EntPnt.size(), 1001u);
  EXPECT_EQ(d.EntN, 1001);
  EXPECT_EQ(d.EntNo[1000].no, 1000);
}

TEST(Appends, ExplicitAttributesReplaceTheCurrentOnes) {
  TJGdata d;
  d.Mojisyu[2].MjsC = 3;
  d.A_Mjs(2, 0, 0, 0, 0, 0);
  d.A_PCol(8, 0);
  d.A_SCol(255);
  // The fields are w_IPNo, w_LGrp, w_Lay, w_Col, w_Ltp, w_Wid and w_Attr in that order, so 4 is
  // the layer group and the second 5 the colour.
  const TJwwEntAttr at{9, 4, 5, 5, 2, 1, 16};
  d.A_Text(at, 0, 0, 0, 1, 0, u"A");
  d.A_Dim(at, 0, 0, 1, 0, 0, 0, 1, 0, u"1");
  d.A_Ten(at, 1, 1);
  // The fourth point repeats the first, so the solid is reduced to points 1, 2 and 3 before it is
  // stored.
  d.A_Solid4(at, 0, 0, 1, 0, 1, 1, 0, 0);
  ASSERT_EQ(d.EntN, 4);
  EXPECT_EQ(d.EntText[0].att, at) << "a text takes the explicit colour 5";
  EXPECT_EQ(d.EntDim[0].att, at);
  EXPECT_EQ(d.EntDim[0].lin.att, at);
  EXPECT_EQ(d.EntDim[0].txt.att.Col, 3) << "the dimension's text keeps the colour of style 2";
  EXPECT_EQ(d.EntDim[0].txt.att.LGrp, 4);
  EXPECT_EQ(d.EntPnt[0].att, at) << "a point takes the explicit colour, not the point colour";
  ASSERT_EQ(d.EntSld3N, 1) << "the reduced solid is the record that takes the attributes";
  EXPECT_EQ(d.EntSld3[0].att, at);
  EXPECT_EQ(d.EntSld3[0].Color, 255) << "the fill colour stays the current one";
}

TEST(Appends, DimensionOfAFreeStyleTakesTheExplicitColourForItsText) {
  TJGdata d;
  // Style 0 has no table entry to supply a colour, so the dimension's text gives up the 6 set here
  // for the explicit 5, unlike the text of style 2 above.
  d.A_Mjs(0, 2, 2, 0, 6, 0);
  TJwwEntAttr at;
  at.Col = 5;
  d.A_Dim(at, 0, 0, 1, 0, 0, 0, 1, 0, u"1");
  ASSERT_EQ(d.EntDimN, 1);
  EXPECT_EQ(d.EntDim[0].txt.att.Col, 5);
}

}  // namespace
}  // namespace dimline
