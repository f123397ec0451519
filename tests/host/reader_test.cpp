/*
 * Checks what lines of the host's exchange text do to a TJGdata. Lines act on the state that
 * earlier lines left: attribute rows set the w_ values, an entity row copies them into its record,
 * and "pl" and "msg" change what the rows after them mean. Most tests therefore feed a short run
 * of lines to a fresh object through ParseTempLine and look at its fields. The later ones read
 * whole files with OpenTempFile and compare the result with fixed values, with a line-by-line
 * parse or with a fresh object's read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "drawing_support.h"
#include "host/jg_data.h"
#include "host/jg_dump.h"
#include "host/jg_internals.h"
#include "io/text_lines.h"
#include "test_support.h"
#include "util/ansi_code_page.h"

namespace dimline {
namespace {

using test::DataPath;

// Parses the lines in order into the same object without resetting it, so pen values, pending bits
// and an open group carry over from one Feed to the next.
void Feed(TJGdata& d, std::initializer_list<std::u16string_view> lines) {
  for (std::u16string_view line : lines) ParseTempLine(d, line);
}

// Keeps ASCII and puts one '?' for each other UTF-16 unit, so a trace label is plain text; a
// character stored as a surrogate pair shows as two.
std::string Narrow(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// An empty string stands for no fault, so a failing check prints the text that StateFault
// returned.
void ExpectConsistent(const TJGdata& d) { EXPECT_EQ(test::StateFault(d), ""); }

// --- Settings rows.

TEST(ReaderTest, SettingsRows) {
  // Each check sees an object that has read this one line alone. Where the line has too few
  // numbers, the expected value is therefore the default: "hzs 420" leaves a width of 1189.
  struct {
    std::u16string line;
    std::function<void(const TJGdata&)> check;
  } cases[] = {
      {u"file=C:\\jw dir\\plan 1.jww",
       [](const TJGdata& d) { EXPECT_EQ(d.ZumenFile, u"C:\\jw dir\\plan 1.jww"); }},
      {u"file=", [](const TJGdata& d) { EXPECT_EQ(d.ZumenFile, u""); }},
      // "contains": the name is still taken from position 5 of the first token.
      {u"xfile=abc", [](const TJGdata& d) { EXPECT_EQ(d.ZumenFile, u"=abc"); }},
      {u"hk 30.5", [](const TJGdata& d) { EXPECT_EQ(d.Jikukaku, 30.5); }},
      {u"hk", [](const TJGdata& d) { EXPECT_EQ(d.Jikukaku, 0.0); }},
      {u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16",
       [](const TJGdata& d) {
         // Sixteen numbers fill the sixteen groups in order, the first number going to group 0.
         for (int g = 0; g < 16; ++g) EXPECT_EQ(d.LGrpScale[g], g + 1.0);
       }},
      {u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15",
       [](const TJGdata& d) {
         // One number short, the row stores none of the fifteen instead of filling part of the
         // table, and the line is not taken for an entity either.
         for (int g = 0; g < 16; ++g) EXPECT_EQ(d.LGrpScale[g], 1.0);
         EXPECT_EQ(d.EntN, 0);
       }},
      {u"hzs 420 297",
       [](const TJGdata& d) {
         EXPECT_EQ(d.ZumenXsize, 420.0);
         EXPECT_EQ(d.ZumenYsize, 297.0);
       }},
      {u"hzs 420", [](const TJGdata& d) { EXPECT_EQ(d.ZumenXsize, 1189.0); }},
      {u"hcw 1 2 3 4 5 6 7 8 9 10.5",
       [](const TJGdata& d) {
         // The ten numbers go to entries 1 to 10, not 0 to 9. The row sets widths alone, so the
         // height of entry 10 keeps its default of 3.0.
         EXPECT_EQ(d.Mojisyu[1].MjsW, 1.0);
         EXPECT_EQ(d.Mojisyu[10].MjsW, 10.5);
         EXPECT_EQ(d.Mojisyu[10].MjsH, 3.0);
       }},
      {u"hch 1 2 3 4 5 6 7 8 9 10.5",
       [](const TJGdata& d) {
         EXPECT_EQ(d.Mojisyu[2].MjsH, 2.0);
         EXPECT_EQ(d.Mojisyu[10].MjsH, 10.5);
       }},
      {u"hcd 1 2 3 4 5 6 7 8 9 0.25",
       [](const TJGdata& d) {
         EXPECT_EQ(d.Mojisyu[3].MjsD, 3.0);
         EXPECT_EQ(d.Mojisyu[10].MjsD, 0.25);
       }},
      {u"hcc 1 2 3 4 5 6 7 8 9 $A",
       [](const TJGdata& d) {
         // "$A" is read as hexadecimal, giving 10. With nine numbers, as in the case after this
         // one, nothing is stored and entry 1 keeps its default of 2.
         EXPECT_EQ(d.Mojisyu[9].MjsC, 9);
         EXPECT_EQ(d.Mojisyu[10].MjsC, 10);
       }},
      {u"hcc 1 2 3 4 5 6 7 8 9", [](const TJGdata& d) { EXPECT_EQ(d.Mojisyu[1].MjsC, 2); }},
      {u"bz", [](const TJGdata& d) { EXPECT_TRUE(d.Zusun); }},
      {u"bz 1 2", [](const TJGdata& d) { EXPECT_TRUE(d.Zusun); }},
      {u"hn -1 -2.5 3 4e2",
       [](const TJGdata& d) {
         EXPECT_EQ(d.AreaX1, -1.0);
         EXPECT_EQ(d.AreaY1, -2.5);
         EXPECT_EQ(d.AreaX2, 3.0);
         EXPECT_EQ(d.AreaY2, 400.0);
       }},
      {u"hrgb 1 2 3 4 5 6 7 8",
       [](const TJGdata& d) {
         // Eight numbers are the fewest the row accepts: the case with seven leaves RGB[0] at 0.
         EXPECT_EQ(d.RGB[0], 1);
         EXPECT_EQ(d.RGB[7], 8);
         EXPECT_EQ(d.RGB[8], 0);
       }},
      {u"hrgb 1 2 3 4 5 6 7", [](const TJGdata& d) { EXPECT_EQ(d.RGB[0], 0); }},
      {u"hrgb 1 2 3 4 5 6 7 8 x",
       [](const TJGdata& d) {
         // A ninth token that is not a number reads as 0 and does not spoil the eight before it.
         EXPECT_EQ(d.RGB[7], 8);
         EXPECT_EQ(d.RGB[8], 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    TJGdata d;
    ParseTempLine(d, c.line);
    c.check(d);
  }
}

TEST(ReaderTest, RgbValuesBeyondTheTableAreIgnored) {
  // The keyword and 399 numbers make 400 tokens, the most a line is split into. Number i lands in
  // RGB[i - 1], so index 355 holds 356; the rest of the long line must not turn into an entity.
  std::u16string line = u"hrgb";
  for (int i = 1; i <= 399; ++i) {
    line += u' ';
    for (char ch : std::to_string(i)) line += static_cast<char16_t>(ch);
  }
  TJGdata d;
  ParseTempLine(d, line);
  EXPECT_EQ(d.RGB[0], 1);
  EXPECT_EQ(d.RGB[355], 356);
  EXPECT_EQ(d.EntN, 0);
}

// --- Attribute rows.

TEST(ReaderTest, LayerGroupAndLayerAreOneHexDigit) {
  // Just the one character after the keyword counts, in either case: "lgB7" gives 11. A missing
  // character, a letter past F or a full-width letter gives 0.
  struct {
    std::u16string line;
    int expected;
  } cases[] = {{u"lg0", 0}, {u"lg9", 9}, {u"lgA", 10}, {u"lga", 10}, {u"lgF", 15}, {u"lgf", 15},
               {u"lg", 0},  {u"lgG", 0}, {u"lg-", 0},  {u"lgＡ", 0}, {u"lgB7", 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    TJGdata d;
    ParseTempLine(d, c.line);
    EXPECT_EQ(d.w_LGrp, c.expected);
    EXPECT_EQ(d.CurLGrp, c.expected);
    // The same ending is tried on the layer row, so "lgB7" is followed by "lyB7" and both rows are
    // held to one table.
    std::u16string layer = u"ly" + c.line.substr(2);
    ParseTempLine(d, layer);
    EXPECT_EQ(d.w_Lay, c.expected);
    EXPECT_EQ(d.CurLay, c.expected);
  }
}

// The first row of a kind fills both its Cur and its w_ value, a later one moves the w_ value
// alone. After "lc5" and "lc3", CurCol is 5 and w_Col is 3; entities take their colour from the
// second.
TEST(ReaderTest, FirstValueOfEachKindIsTheHostsCurrentValue) {
  TJGdata d;
  Feed(d, {u"lg2", u"ly3", u"lc5", u"lt4", u"lw2", u"cn0 2.5 3.5 0.5 6", u"cn\"$<ＭＳ 明朝>"});
  Feed(d, {u"lg5", u"ly6", u"lc3", u"lt2", u"lw7", u"cn0 1 1 1 1", u"cn\"$<ＭＳ ゴシック>"});
  EXPECT_EQ(d.CurLGrp, 2);
  EXPECT_EQ(d.w_LGrp, 5);
  EXPECT_EQ(d.CurLay, 3);
  EXPECT_EQ(d.w_Lay, 6);
  EXPECT_EQ(d.CurCol, 5);
  EXPECT_EQ(d.w_Col, 3);
  EXPECT_EQ(d.CurLtp, 4);
  EXPECT_EQ(d.w_Ltp, 2);
  EXPECT_EQ(d.CurWid, 2);
  EXPECT_EQ(d.w_Wid, 7);
  EXPECT_TRUE(d.WidF);
  EXPECT_EQ(d.CurMjs, 0);
  EXPECT_EQ(d.CurMjsW, 2.5);
  EXPECT_EQ(d.CurMjsH, 3.5);
  EXPECT_EQ(d.CurMjsD, 0.5);
  EXPECT_EQ(d.CurMjsC, 6);
  EXPECT_EQ(d.w_Mjs, 0);
  EXPECT_EQ(d.w_MjsW, 1.0);
  EXPECT_EQ(d.w_MjsC, 1);
  EXPECT_EQ(d.CurFont, u"<ＭＳ 明朝>");
  EXPECT_EQ(d.w_Font, u"<ＭＳ ゴシック>");
  // Each flag is down once a row of its kind has been read, which is what keeps the second batch
  // away from the Cur values.
  for (bool flag : {d.w_FlgLGrp, d.w_FlgLay, d.w_FlgCol, d.w_FlgLtp, d.w_FlgWid, d.w_FlgMjs}) {
    EXPECT_FALSE(flag);
  }
}

TEST(ReaderTest, PenValuesHaveNoRangeCheck) {
  // The defaults are 1, 1, 0 and 1, and each case moves one of them. Negative and large numbers
  // are stored as they come, "$1F" is hexadecimal for 31, and a missing or unreadable number gives
  // 0.
  struct {
    std::u16string line;
    int col, ltp, wid, mjs;
  } cases[] = {
      {u"lc-3", -3, 1, 0, 1}, {u"lc", 0, 1, 0, 1},
      {u"lcx", 0, 1, 0, 1},   {u"lc$1F", 31, 1, 0, 1},
      {u"lt99", 1, 99, 0, 1}, {u"lw1000", 1, 1, 1000, 1},
      {u"cn12", 1, 1, 0, 12}, {u"cn-1 1 2 3 4", 1, 1, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    TJGdata d;
    ParseTempLine(d, c.line);
    EXPECT_EQ(d.w_Col, c.col);
    EXPECT_EQ(d.w_Ltp, c.ltp);
    EXPECT_EQ(d.w_Wid, c.wid);
    EXPECT_EQ(d.w_Mjs, c.mjs);
    // The four numbers after "cn-1" are not taken as sizes, so the width stays at its default of
    // 2.0.
    EXPECT_EQ(d.w_MjsW, 2.0);
  }
}

TEST(ReaderTest, FreeStyleValuesNeedFourNumbers) {
  TJGdata d;
  Feed(d, {u"cn0 2.5 3.5 0.5"});
  EXPECT_EQ(d.CurMjs, 0);
  EXPECT_EQ(d.CurMjsW, 2.0);
  EXPECT_EQ(d.w_MjsW, 2.0);
  // The short row took no sizes, yet it counted as the first "cn" row. The full row after it
  // therefore sets w_MjsW to 4.0 while CurMjsW stays at the default of 2.0.
  EXPECT_FALSE(d.w_FlgMjs);
  Feed(d, {u"cn0 4 5 6 7"});
  EXPECT_EQ(d.CurMjsW, 2.0);
  EXPECT_EQ(d.w_MjsW, 4.0);
  EXPECT_EQ(d.w_MjsH, 5.0);
  EXPECT_EQ(d.w_MjsD, 6.0);
  EXPECT_EQ(d.w_MjsC, 7);
}

TEST(ReaderTest, ColourTenWithAValueSetsTheFillColour) {
  TJGdata d;
  Feed(d, {u"lc10"});
  EXPECT_EQ(d.w_SlCol, 0);
  Feed(d, {u"lc10 65280"});
  EXPECT_EQ(d.w_SlCol, 65280);
  // A second number is a fill colour after "lc10" alone: this row changes the pen colour to 9 and
  // leaves 65280 in place.
  Feed(d, {u"lc9 255"});
  EXPECT_EQ(d.w_SlCol, 65280);
  EXPECT_EQ(d.w_Col, 9);
}

TEST(ReaderTest, NamesAndStatesOfGroupsAndLayers) {
  TJGdata d;
  Feed(d, {u"lg3 2", u"lgn設計  図面", u"ly5 1", u"lyn壁 芯 ", u"lgA", u"lyB 3", u"lyn外構"});
  EXPECT_EQ(d.LGrpStat[3], 2);
  // The name is put together from the line's tokens with one blank between them, so the two blanks
  // in the row come out as one.
  EXPECT_EQ(d.LGrpName[3], u"設計 図面");
  // Layers lie in one array, sixteen to a group, so layer 5 of group 3 is entry 53. A name row
  // goes to the group or layer selected last, which makes the order of these rows matter.
  EXPECT_EQ(d.LayStat[3 * 16 + 5], 1);
  // The trailing blank opens an empty last token, and joining the tokens puts that blank back.
  EXPECT_EQ(d.LayName[3 * 16 + 5], u"壁 芯 ");
  EXPECT_EQ(d.LGrpStat[10], 0);
  EXPECT_EQ(d.LayStat[10 * 16 + 11], 3);
  EXPECT_EQ(d.LayName[10 * 16 + 11], u"外構");
  EXPECT_EQ(d.LGrpName[0], u"");
}

TEST(ReaderTest, FontLines) {
  // The double quote ends the splitting, so a quoted name keeps its blanks, leading and trailing
  // ones too. Without the quote the name stops at the first blank.
  struct {
    std::u16string line;
    std::u16string expected;
  } cases[] = {
      {u"cn\"$<ＭＳ 明朝>", u"<ＭＳ 明朝>"},
      {u"cn$<ＭＳ 明朝>", u"<ＭＳ"},
      {u"cn$", u""},
      {u"cn\"$  two  blanks ", u"  two  blanks "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    TJGdata d;
    ParseTempLine(d, c.line);
    EXPECT_EQ(d.w_Font, c.expected);
    EXPECT_EQ(d.CurFont, c.expected);
    // A font row starts with "cn" like a style row but must leave the style number at its default
    // of 1.
    EXPECT_EQ(d.w_Mjs, 1);
  }
}

TEST(ReaderTest, TextCodeIsOneDigitUpToEight) {
  struct {
    std::u16string line;
    int expected;
  } cases[] = {{u"cc0", 0}, {u"cc5", 5}, {u"cc8", 8},  {u"cc9", 0},
               {u"cc", 0},  {u"ccx", 0}, {u"cc12", 1}, {u"cc-1", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    TJGdata d;
    // Starts from 7, a value no case expects, so an expected 0 proves that the row wrote it.
    d.w_Mbs = 7;
    ParseTempLine(d, c.line);
    EXPECT_EQ(d.w_Mbs, c.expected);
  }
}

TEST(ReaderTest, AttributeBitsApplyToTheNextEntityOnly) {
  TJGdata d;
  Feed(d, {u"z3", u"0 0 1 1", u"0 0 2 2", u"z1", u"z3", u"z1", u"ci 0 0 1", u"z5", u"z2", u"pt 1 1",
           u"pt 2 2"});
  ASSERT_EQ(d.EntLineN, 2);
  // Row "zN" sets bit N - 1, and the next entity takes the bits and clears them. "z3" gives 4;
  // "z1", "z3", "z1" give 5, since setting a bit again changes nothing; "z5" and "z2" give 16 + 2
  // = 18.
  EXPECT_EQ(d.EntLine[0].att.Attr, 4);
  EXPECT_EQ(d.EntLine[1].att.Attr, 0);
  EXPECT_EQ(d.EntCirc[0].att.Attr, 5);
  EXPECT_EQ(d.EntPnt[0].att.Attr, 18);
  EXPECT_EQ(d.EntPnt[1].att.Attr, 0);
}

TEST(ReaderTest, UnknownAttributeLinesAreSkipped) {
  TJGdata d;
  Feed(d, {u"z6", u"z0", u"z", u"z3 1"});
  // The 4 comes from "z3 1", whose extra token does no harm; the three rows before it add no bit.
  EXPECT_EQ(d.w_Attr, 4);
  EXPECT_EQ(d.EntN, 0);
}

// --- Indicated points.

TEST(ReaderTest, IndicatedPoints) {
  // The ending after the number picks the state: none gives 0, "-" gives 1, "ln" 2, "ci" 3 and
  // "ch" 4. Tokens after the second coordinate are ignored.
  struct {
    std::u16string line;
    int k;
    double x, y;
    int sta;
  } cases[] = {
      {u"hp1 100 200", 1, 100, 200, 0},    {u"hp3- 10 20", 3, 10, 20, 1},
      {u"hp12ln 1 2", 12, 1, 2, 2},        {u"hp4ci 3 4", 4, 3, 4, 3},
      {u"hp5ch -1.5 2e1", 5, -1.5, 20, 4}, {u"hp99 7 8", 99, 7, 8, 0},
      {u"hp7 5 6 extra", 7, 5, 6, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    TJGdata d;
    ParseTempLine(d, c.line);
    EXPECT_EQ(d.IPointN, 1);
    // The point's number is itself the index into IPoints, so entry 1 is the first a row can fill.
    const TJwwIndPoint& p = d.IPoints[c.k];
    EXPECT_TRUE(p.flg);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(p.sta, c.sta);
  }
}

TEST(ReaderTest, IndicatedPointsOutsideOneToNinetyNineAreSkipped) {
  // Besides numbers outside the range, this covers a keyword with no digits and "hp6-ln", whose
  // two endings together are refused even though 6 is a good number.
  for (std::u16string_view line :
       {u"hp0 1 2", u"hp100 1 2", u"hp 1 2", u"hp-1 1 2", u"hpx 1 2", u"hpch 1 2", u"hp6-ln 1 1"}) {
    SCOPED_TRACE(Narrow(line));
    TJGdata d;
    ParseTempLine(d, line);
    EXPECT_EQ(d.IPointN, 0);
    for (const TJwwIndPoint& p : d.IPoints) EXPECT_FALSE(p.flg);
    EXPECT_EQ(d.EntN, 0);
  }
}

TEST(ReaderTest, IndicatedPointGivenTwiceCountsTwiceAndKeepsTheLater) {
  TJGdata d;
  Feed(d, {u"hp2 1 1", u"hp2- 5 6"});
  // IPointN counts the rows read, not the different points, so it can exceed the number of entries
  // whose flg is set.
  EXPECT_EQ(d.IPointN, 2);
  EXPECT_EQ(d.IPoints[2].x, 5.0);
  EXPECT_EQ(d.IPoints[2].sta, 1);
}

TEST(ReaderTest, IndicatedPointWithTooFewTokensFallsThrough) {
  TJGdata d;
  Feed(d, {u"hp3 1", u"hp3 1 2 3"});
  // Two tokens are too few for a point. The second row has four, as many as a plain line, but the
  // point row takes it first and ignores the last.
  EXPECT_EQ(d.IPointN, 1);
  EXPECT_EQ(d.EntN, 0);
}

TEST(ReaderTest, PointNumberMarksTheNextEntityOnly) {
  struct {
    std::u16string line;
    int expected;
  } cases[] = {{u"hhp2ln", 2}, {u"hhp15", 15}, {u"hhp3ci", 3},  {u"hhp4ch", 4},
               {u"hhp", 0},    {u"hhpx", 0},   {u"hhp7ln 1", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    TJGdata d;
    Feed(d, {c.line, u"0 0 1 1", u"ci 0 0 1"});
    EXPECT_EQ(d.EntLine[0].att.IPNo, c.expected);
    // The line before the circle used the number up; like the "z" bits, it does not last beyond
    // one entity.
    EXPECT_EQ(d.EntCirc[0].att.IPNo, 0);
  }
}

// --- Entities.

TEST(ReaderTest, CircleAndArcCounts) {
  // A circle needs exactly three numbers, and the empty token after a trailing blank counts as a
  // fourth. An arc needs seven or more, so there a trailing blank or an extra number does no harm.
  struct {
    std::u16string line;
    int circles, arcs;
  } cases[] = {
      {u"ci 1 2 3", 1, 0},
      {u"ci 1 2 3 ", 0, 0},
      {u"ci 1 2 3 4", 0, 0},
      {u"ci 1 2 3 4 5 6", 0, 0},
      {u"ci 1 2 3 0 90 1 0", 0, 1},
      {u"ci 1 2 3 0 90 1 0 ", 0, 1},
      {u"ci 1 2 3 0 90 1 0 9", 0, 1},
      {u"cix 1 2 3", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    TJGdata d;
    ParseTempLine(d, c.line);
    EXPECT_EQ(d.EntCircN, c.circles);
    EXPECT_EQ(d.EntArcN, c.arcs);
    ExpectConsistent(d);
  }
}

TEST(ReaderTest, StoresEveryEntityKindWithItsFields) {
  TJGdata d;
  Feed(d, {u"lg1", u"ly2", u"lc3", u"lt4", u"lw5", u"pn6", u"lc10 255", u"lc7", u"1 2 3 4",
           u"ci 5 6 7", u"ci 1 2 3 10 20 0.5 30", u"pt 8 9", u"pt 1 2 1.5 45 3",
           u"BL 10 20 部品 extra", u"sc 1 2 3 1 0 0 360 4", u"se 1 2 3 0.5 10 0 180 2",
           u"so 1 2 3 1 0 0 360 1.5", u"sg 1 2 3 1 0 90 180 2.5"});
  ExpectConsistent(d);
  ASSERT_EQ(d.EntN, 10);
  // The colour is 7, from the last "lc" row before the entities. "lc10 255" came just before that
  // and leaves its mark in the fill colour that the solids carry.
  const TJwwEntAttr common{0, 1, 2, 7, 4, 5, 0};
  auto expectAttr = [](const TJwwEntAttr& a, const TJwwEntAttr& e) {
    EXPECT_EQ(a.IPNo, e.IPNo);
    EXPECT_EQ(a.LGrp, e.LGrp);
    EXPECT_EQ(a.Lay, e.Lay);
    EXPECT_EQ(a.Col, e.Col);
    EXPECT_EQ(a.Ltp, e.Ltp);
    EXPECT_EQ(a.Wid, e.Wid);
    EXPECT_EQ(a.Attr, e.Attr);
  };
  expectAttr(d.EntLine[0].att, common);
  EXPECT_EQ(d.EntLine[0].CrvNo, 0);
  EXPECT_EQ(d.EntLine[0].x1, 1.0);
  EXPECT_EQ(d.EntLine[0].y2, 4.0);
  expectAttr(d.EntCirc[0].att, common);
  EXPECT_EQ(d.EntCirc[0].cr, 7.0);
  const TJwwEntArc& a = d.EntArc[0];
  EXPECT_EQ(a.cx, 1.0);
  EXPECT_EQ(a.cy, 2.0);
  EXPECT_EQ(a.cr, 3.0);
  EXPECT_EQ(a.sa, 10.0);
  EXPECT_EQ(a.ea, 20.0);
  EXPECT_EQ(a.he, 0.5);
  EXPECT_EQ(a.ka, 30.0);
  // Points and markers take their colour from the "pn" row instead of "lc", so 6 replaces 7 and
  // the other attributes are shared.
  TJwwEntAttr pointAttr = common;
  pointAttr.Col = 6;
  expectAttr(d.EntPnt[0].att, pointAttr);
  EXPECT_EQ(d.EntPnt[0].px, 8.0);
  EXPECT_EQ(d.EntPnt[0].py, 9.0);
  expectAttr(d.EntMark[0].att, pointAttr);
  EXPECT_EQ(d.EntMark[0].bai, 1.5);
  EXPECT_EQ(d.EntMark[0].ang, 45.0);
  EXPECT_EQ(d.EntMark[0].cod, 3);
  expectAttr(d.EntBlk[0].att, common);
  EXPECT_EQ(d.EntBlk[0].px, 10.0);
  // The name is the fourth token alone; the word after it is dropped.
  EXPECT_EQ(d.EntBlk[0].nam, u"部品");
  EXPECT_EQ(d.EntSldC[0].Color, 255);
  EXPECT_EQ(d.EntSldC[0].da, 360.0);
  EXPECT_EQ(d.EntSldC[0].fl, 4);
  EXPECT_EQ(d.EntSldE[0].he, 0.5);
  EXPECT_EQ(d.EntSldE[0].ka, 10.0);
  EXPECT_EQ(d.EntSldE[0].fl, 2);
  EXPECT_EQ(d.EntSldO[0].ri, 1.5);
  EXPECT_EQ(d.EntSldG[0].sa, 90.0);
  EXPECT_EQ(d.EntSldG[0].ri, 2.5);
  // EntNo lists entities of all kinds together in the order they were read, so it follows the
  // order of the rows fed above. Kinds 9 to 11 are the cornered solids, tested further down.
  const int kinds[] = {1, 2, 3, 5, 6, 8, 12, 13, 14, 15};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(d.EntNo[i].yn, kinds[i]);
}

TEST(ReaderTest, PointAndMarkerCounts) {
  // Two numbers make a point and five or more a marker. "pt" with four tokens, the empty one after
  // a blank included, falls through to the plain line; with five it matches no row.
  struct {
    std::u16string line;
    int points, markers, lines;
  } cases[] = {
      {u"pt 1 2", 1, 0, 0},     {u"pt 1 2 ", 0, 0, 1},      {u"pt 1 2 3", 0, 0, 1},
      {u"pt 1 2 3 4", 0, 0, 0}, {u"pt 1 2 3 4 5", 0, 1, 0}, {u"pt 1 2 3 4 5 6", 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    TJGdata d;
    ParseTempLine(d, c.line);
    EXPECT_EQ(d.EntPntN, c.points);
    EXPECT_EQ(d.EntMarkN, c.markers);
    EXPECT_EQ(d.EntLineN, c.lines);
  }
}

TEST(ReaderTest, TextKindsFollowTheKeyword) {
  // The position of a keyword in this list is the number stored in the text's no field, so the
  // order must not change.
  const std::u16string_view keywords[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                          u"cp", u"ct", u"ck", u"cz", u"c2"};
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    TJGdata d;
    ParseTempLine(d, std::u16string(keywords[k]) + u" 1 2 3 4 \"x");
    ASSERT_EQ(d.EntTextN, 1);
    EXPECT_EQ(d.EntText[0].no, k);
    EXPECT_EQ(d.EntNo[0].yn, kEntText);
  }
}

TEST(ReaderTest, TextTakesItsStyleFontAndCode) {
  TJGdata d;
  Feed(d, {u"hcw 1 2 3 4 5 6 7 8 9 10", u"hch 11 12 13 14 15 16 17 18 19 20",
           u"hcd 0 0 0.5 0 0 0 0 0 0 0", u"hcc 1 2 3 4 5 6 7 8 9 1", u"lc5", u"cn3", u"cc4",
           u"cn\"$<ＭＳ 明朝>", u"ch 10 20 0.5 0.25 \"寸法  記入 \"A\" ", u"cn0 2.5 3.5 0.5 6",
           u"cs 1 2 3 4 plain words", u"cn11", u"cv 1 2 3 4 \""});
  ASSERT_EQ(d.EntTextN, 3);
  const TJwwEntText& t = d.EntText[0];
  EXPECT_EQ(t.no, 0);
  EXPECT_EQ(t.cc, 4);
  EXPECT_EQ(t.cn, 3);
  EXPECT_EQ(t.mw, 3.0);
  EXPECT_EQ(t.mh, 13.0);
  EXPECT_EQ(t.md, 0.5);
  // The colour comes from the text style, 3 for style 3, and not from the "lc5" row. Width 3,
  // height 13 and spacing 0.5 come from the third entries of the tables above.
  EXPECT_EQ(t.att.Col, 3);
  EXPECT_EQ(t.x1, 10.0);
  EXPECT_EQ(t.y1, 20.0);
  EXPECT_EQ(t.x2, 0.5);
  EXPECT_EQ(t.y2, 0.25);
  EXPECT_EQ(t.fo, u"<ＭＳ 明朝>");
  // The first double quote is dropped and ends the splitting, so the two blanks, the inner quotes
  // and the trailing blank are all kept.
  EXPECT_EQ(t.st, u"寸法  記入 \"A\" ");
  const TJwwEntText& free = d.EntText[1];
  EXPECT_EQ(free.cn, 0);
  EXPECT_EQ(free.mw, 2.5);
  EXPECT_EQ(free.mh, 3.5);
  EXPECT_EQ(free.md, 0.5);
  EXPECT_EQ(free.att.Col, 6);
  // Without a quote the text is the sixth token alone, so "words" is lost.
  EXPECT_EQ(free.st, u"plain");
  const TJwwEntText& other = d.EntText[2];
  // Style 11 has no table entry, so the sizes and colour set by the "cn0" row before it stay in
  // force: width 2.5, colour 6.
  EXPECT_EQ(other.cn, 11);
  EXPECT_EQ(other.mw, 2.5);
  EXPECT_EQ(other.att.Col, 6);
  // A quote with nothing after it still opens a token. That makes six, so a text is stored, with
  // an empty string.
  EXPECT_EQ(other.st, u"");
}

TEST(ReaderTest, TextNeedsSixTokens) {
  TJGdata d;
  Feed(d, {u"ch 1 2 3 4", u"ch 1 2 3", u"ch 1 2"});
  EXPECT_EQ(d.EntTextN, 0);
  // The line comes from "ch 1 2 3", which has four tokens: "ch" reads as 0 and becomes x1, and 1
  // becomes y1. The rows with five and three tokens store nothing.
  EXPECT_EQ(d.EntLineN, 1);
  EXPECT_EQ(d.EntLine[0].x1, 0.0);
  EXPECT_EQ(d.EntLine[0].y1, 1.0);
}

TEST(ReaderTest, BlockNeedsFourTokens) {
  TJGdata d;
  Feed(d, {u"BL 1 2", u"BL 1 2 3", u"bl 1 2 名前"});
  // The name is the fourth token even when it looks like a number. The keyword is matched in
  // capitals, so the "bl" row, with four tokens, becomes a line instead.
  EXPECT_EQ(d.EntBlkN, 1);
  EXPECT_EQ(d.EntBlk[0].nam, u"3");
  EXPECT_EQ(d.EntLineN, 1);
}

TEST(ReaderTest, AnyOtherLineOfFourTokensIsALine) {
  // Tokens that are not numbers read as 0, keywords included, so "hn" with one number too few
  // becomes a line from x1 = 0. A decimal comma is not understood: "1,5" gives 0, not 1.
  struct {
    std::u16string line;
    double x1, y1, x2, y2;
  } cases[] = {
      {u"hn 1 2 3", 0, 1, 2, 3},
      {u"abc def ghi jkl", 0, 0, 0, 0},
      {u"  10\t20   30 40", 10, 20, 30, 40},
      {u"-1.5 .5 5. 1e3", -1.5, 0.5, 5, 1000},
      {u"1,5 2 3 4", 0, 2, 3, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    TJGdata d;
    ParseTempLine(d, c.line);
    ASSERT_EQ(d.EntLineN, 1);
    EXPECT_EQ(d.EntLine[0].x1, c.x1);
    EXPECT_EQ(d.EntLine[0].y1, c.y1);
    EXPECT_EQ(d.EntLine[0].x2, c.x2);
    EXPECT_EQ(d.EntLine[0].y2, c.y2);
  }
}

TEST(ReaderTest, EarlierRowsTakeFourTokenLinesFirst) {
  // Each of these rows has four tokens and would do as a line, but its keyword is tested before
  // the line row. Moving the line row up would swallow all four.
  TJGdata d;
  Feed(d, {u"hk 1 2 3", u"ci 1 2 3", u"lg1 2 3 4", u"bz 1 2 3"});
  EXPECT_EQ(d.EntLineN, 0);
  EXPECT_EQ(d.Jikukaku, 1.0);
  EXPECT_EQ(d.EntCircN, 1);
  EXPECT_EQ(d.LGrpStat[1], 2);
  EXPECT_TRUE(d.Zusun);
}

TEST(ReaderTest, LinesOfOtherCountsAreSkipped) {
  TJGdata d;
  // "1 2 3 4 " has a fifth, empty token and so is no line, although it shows four numbers.
  Feed(d, {u"", u"   ", u"\t", u"1 2 3", u"1 2 3 4 5", u"1 2 3 4 ", u"\"", u"unknown"});
  EXPECT_EQ(d.EntN, 0);
}

// --- Solids.

struct SolidCase {
  std::u16string line;
  // 9, 10 or 11, for two, three or four corners left once repeated ones are dropped.
  int kind;
  std::vector<double> coords;
};

// Returns the corners of the one cornered solid stored, in order. With none, or two of a kind, it
// gives an empty list, which matches no case and so fails the test.
std::vector<double> SolidCoords(const TJGdata& d) {
  if (d.EntSld2N == 1) {
    const auto& s = d.EntSld2[0];
    return {s.x1, s.y1, s.x2, s.y2};
  }
  if (d.EntSld3N == 1) {
    const auto& s = d.EntSld3[0];
    return {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
  }
  if (d.EntSld4N == 1) {
    const auto& s = d.EntSld4[0];
    return {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
  }
  return {};
}

TEST(ReaderTest, SolidsDropRepeatedCorners) {
  // Corners 1e-12 apart count as the same point, those 2e-12 apart do not. Repeats need not be
  // neighbours: in "sl 0 0 1 0 0 0 2 2" the third corner equals the first and goes, leaving a
  // triangle. The corners kept stay in the order given.
  const SolidCase cases[] = {
      {u"sl 0 0 1 1", 9, {0, 0, 1, 1}},
      // Three points.
      {u"sl 0 0 0 0 2 2", 9, {0, 0, 2, 2}},
      {u"sl 0 0 1e-12 -1e-12 2 2", 9, {0, 0, 2, 2}},
      {u"sl 0 0 2e-12 0 2 2", 10, {0, 0, 2e-12, 0, 2, 2}},
      {u"sl 0 0 1 1 1 1", 9, {0, 0, 1, 1}},
      {u"sl 0 0 1 0 1 1", 10, {0, 0, 1, 0, 1, 1}},
      // Four points, one case per rule in order.
      {u"sl 0 0 0 0 0 0 3 3", 9, {0, 0, 3, 3}},
      {u"sl 0 0 1 1 1 1 1 1", 9, {0, 0, 1, 1}},
      {u"sl 0 0 0 0 2 2 2 2", 9, {0, 0, 2, 2}},
      {u"sl 0 0 1 0 1 1 0 0", 10, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 1 0 1 1 1 0", 10, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 1 0 1 1 1 1", 10, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 1 0 0 0 2 2", 10, {0, 0, 1, 0, 2, 2}},
      {u"sl 0 0 1 0 1 0 2 2", 10, {0, 0, 1, 0, 2, 2}},
      {u"sl 0 0 0 0 1 1 2 0", 10, {0, 0, 1, 1, 2, 0}},
      {u"sl 0 0 1 0 1 1 0 1", 11, {0, 0, 1, 0, 1, 1, 0, 1}},
      {u"sl 0 0 1 0 1 1 0 1 ", 11, {0, 0, 1, 0, 1, 1, 0, 1}},
  };
  for (const SolidCase& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    TJGdata d;
    Feed(d, {u"lc10 255", c.line});
    ASSERT_EQ(d.EntN, 1);
    EXPECT_EQ(d.EntNo[0].yn, c.kind);
    EXPECT_EQ(SolidCoords(d), c.coords);
    // The kind tells which of the three arrays holds the solid, so the array read here is the one
    // that has an element.
    const int color = c.kind == 9    ? d.EntSld2[0].Color
                      : c.kind == 10 ? d.EntSld3[0].Color
                                     : d.EntSld4[0].Color;
    EXPECT_EQ(color, 255);
    ExpectConsistent(d);
  }
}

TEST(ReaderTest, SolidsOfOtherCountsAreSkipped) {
  TJGdata d;
  // "sl" takes four, six or at least eight numbers, so two, five and seven are refused. The round
  // kinds need eight, and seven fall one short.
  Feed(d, {u"sl 1 2", u"sl 1 2 3 4 5", u"sl 0 0 1 1 9", u"sl 1 2 3 4 5 6 7", u"sc 1 2 3 4 5 6 7",
           u"se 1", u"so 1 2 3 4 5 6 7", u"sg"});
  EXPECT_EQ(d.EntN, 0);
}

// --- Groups.

TEST(ReaderTest, PolylineGroupsNumberTheirLines) {
  TJGdata d;
  Feed(d, {u"pl", u"0 0 1 0", u"1 0 1 1", u"1 1 0 1", u"#", u"5 5 6 6", u"pl", u"0 0 2 2", u"z1",
           u"hhp3", u"hp5 1 1", u"2 2 3 3", u"lc2", u"3 3 4 4"});
  ASSERT_EQ(d.EntLineN, 7);
  // The numbers count groups, not lines. The "z1", "hhp3" and "hp5" rows leave the second group
  // open, so the line after them is still 2, while "lc2" closes it and the last line gets 0.
  const int expected[] = {1, 1, 1, 0, 2, 2, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(d.EntLine[i].CrvNo, expected[i]) << i;
  EXPECT_EQ(d.EntLine[5].att.Attr, 1);
  EXPECT_EQ(d.EntLine[5].att.IPNo, 3);
  // The number outlives its group, so the next "pl" can count on from it.
  EXPECT_EQ(d.w_CrvNo, 2);
}

TEST(ReaderTest, PolylineGroupEndsAtAttributeLinesAndOtherEntities) {
  const std::u16string_view enders[] = {u"#",
                                        u"lg1",
                                        u"ly1",
                                        u"lc1",
                                        u"lt1",
                                        u"lw1",
                                        u"cn$x",
                                        u"cn1",
                                        u"cc1",
                                        u"pn1",
                                        u"ci 0 0 1",
                                        u"pt 0 0",
                                        u"ch 0 0 1 0 \"a",
                                        u"sl 0 0 1 1",
                                        u"lgnName"};
  for (std::u16string_view ender : enders) {
    SCOPED_TRACE(Narrow(ender));
    TJGdata d;
    Feed(d, {u"pl", u"0 0 1 1", ender, u"1 1 2 2"});
    ASSERT_GE(d.EntLineN, 2);
    EXPECT_EQ(d.EntLine[0].CrvNo, 1);
    // "lgnName" is the counterexample: it begins like the group row "lg1", which ends a polyline,
    // but giving a name leaves the polyline open.
    const bool ends = ender != u"lgnName";
    EXPECT_EQ(d.EntLine[d.EntLineN - 1].CrvNo, ends ? 0 : 1);
  }
}

TEST(ReaderTest, MsgEndsAPolylineGroup) {
  TJGdata d;
  Feed(d, {u"pl", u"0 0 1 1", u"msg"});
  // One flag goes down as the other goes up, both ways round, so a line read next belongs to one
  // sort of group at most.
  EXPECT_FALSE(d.w_CrvFl);
  EXPECT_TRUE(d.w_DimFl);
  Feed(d, {u"pl"});
  EXPECT_TRUE(d.w_CrvFl);
  EXPECT_FALSE(d.w_DimFl);
}

TEST(ReaderTest, PolylineGroupSurvivesAttributeBitsAndPoints) {
  // These rows set something for later entities or for the drawing, not a pen value, so the line
  // after them still belongs to group 1.
  for (std::u16string_view keep : {u"z1", u"z5", u"hhp2", u"hp1 1 1", u"hk 5", u"bz"}) {
    SCOPED_TRACE(Narrow(keep));
    TJGdata d;
    Feed(d, {u"pl", u"0 0 1 1", keep, u"1 1 2 2"});
    ASSERT_EQ(d.EntLineN, 2);
    EXPECT_EQ(d.EntLine[1].CrvNo, 1);
  }
}

TEST(ReaderTest, DimensionFromMsgLineAndValueText) {
  TJGdata d;
  Feed(d, {u"lg1", u"ly2", u"lc3", u"msg", u"z3", u"hhp4", u"0 0 100 0", u"lc4", u"z3",
           u"cs 40 5 1 0 \"100\"", u"0 10 100 10"});
  ASSERT_EQ(d.EntDimN, 1);
  // Inside a "msg" group the line and the "cs" text are held back for the dimension instead of
  // being stored on their own. The one free line is the last row, read after the dimension closed
  // the group.
  EXPECT_EQ(d.EntTextN, 0);
  EXPECT_EQ(d.EntLineN, 1);
  EXPECT_EQ(d.EntN, 2);
  EXPECT_EQ(d.EntNo[0].yn, kEntDim);
  const TJwwEntDim& dim = d.EntDim[0];
  // The dimension takes the attributes in force when its text is read, so "lc4" counts here. Its
  // line was read before that row and keeps colour 3, and it alone has the number from "hhp4".
  EXPECT_EQ(dim.att.Col, 4);
  EXPECT_EQ(dim.att.Attr, 4);
  EXPECT_EQ(dim.att.LGrp, 1);
  EXPECT_EQ(dim.att.Lay, 2);
  EXPECT_EQ(dim.lin.att.Col, 3);
  EXPECT_EQ(dim.lin.att.Attr, 4);
  EXPECT_EQ(dim.lin.att.IPNo, 4);
  EXPECT_EQ(dim.lin.CrvNo, 0);
  EXPECT_EQ(dim.lin.x1, 0.0);
  EXPECT_EQ(dim.lin.x2, 100.0);
  EXPECT_EQ(dim.txt.no, 2);
  EXPECT_EQ(dim.txt.x1, 40.0);
  // The opening quote is dropped and the closing one stays as part of the text.
  EXPECT_EQ(dim.txt.st, u"100\"");
  // The text is coloured by its style, here the default style 1 with colour 2, although the
  // dimension itself has 4.
  EXPECT_EQ(dim.txt.att.Col, 2);
  EXPECT_EQ(dim.txt.att.Attr, 4);
  EXPECT_EQ(dim.txt.mw, 3.0);
  EXPECT_EQ(dim.txt.fo, u"<ＭＳ ゴシック>");
  // The dimension ends the group: the next four numbers are a line again.
  EXPECT_EQ(d.EntLine[0].y1, 10.0);
  EXPECT_FALSE(d.w_DimFl);
  EXPECT_EQ(d.w_Attr, 0);
  ExpectConsistent(d);
}

TEST(ReaderTest, DimensionGroupEndsWithoutADimension) {
  struct {
    std::vector<std::u16string_view> lines;
    int dims, texts, lineCount;
  } cases[] = {
      {{u"msg", u"0 0 1 0", u"#", u"cs 1 2 3 4 \"x"}, 0, 1, 0},
      {{u"msg", u"0 0 1 0", u"pl", u"0 0 2 2", u"cs 1 2 3 4 \"x"}, 0, 1, 1},
      {{u"msg", u"0 0 1 0", u"ch 1 2 3 4 \"x", u"cs 1 2 3 4 \"x"}, 0, 2, 0},
      {{u"msg", u"0 0 1 0", u"ci 1 2 3", u"cs 1 2 3 4 \"x"}, 0, 1, 0},
      {{u"msg", u"0 0 1 0", u"0 0 2 0", u"cs 1 2 3 4 \"x"}, 1, 0, 0},
      {{u"msg", u"cs 1 2 3 4 \"x", u"cs 1 2 3 4 \"x"}, 1, 1, 0},
      {{u"msg", u"0 0 1 0", u"cs 1 2 3", u"cs 1 2 3 4 \"x"}, 1, 0, 0},
  };
  for (const auto& c : cases) {
    // The third line labels a case, so each case needs at least three.
    SCOPED_TRACE(Narrow(c.lines[2]));
    TJGdata d;
    for (std::u16string_view line : c.lines) ParseTempLine(d, line);
    EXPECT_EQ(d.EntDimN, c.dims);
    EXPECT_EQ(d.EntTextN, c.texts);
    EXPECT_EQ(d.EntLineN, c.lineCount);
    ExpectConsistent(d);
  }
}

TEST(ReaderTest, LaterMsgLineReplacesTheDimensionLine) {
  TJGdata d;
  Feed(d, {u"msg", u"0 0 1 0", u"5 5 6 6", u"cs 1 2 3 4 \"x"});
  ASSERT_EQ(d.EntDimN, 1);
  EXPECT_EQ(d.EntDim[0].lin.x1, 5.0);
  // The line waits in EntSunLine until the value text arrives; a second line overwrites it, and it
  // is still there afterwards.
  EXPECT_EQ(d.EntSunLine.y2, 6.0);
}

TEST(ReaderTest, DimensionWithoutLineTakesTheDefaultLine) {
  TJGdata d;
  Feed(d, {u"msg", u"cs 1 2 3 4 \"x"});
  ASSERT_EQ(d.EntDimN, 1);
  // The default line runs to x2 = 1.0 with colour 1.
  EXPECT_EQ(d.EntDim[0].lin.x2, 1.0);
  EXPECT_EQ(d.EntDim[0].lin.att.Col, 1);
}

// --- Growth.

TEST(ReaderTest, ArraysAreAsLongAsTheirCounts) {
  struct {
    int lines;
  } cases[] = {{1000}, {1001}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    TJGdata d;
    for (int i = 0; i < c.lines; ++i) ParseTempLine(d, u"0 0 1 1");
    ParseTempLine(d, u"ci 0 0 1");
    EXPECT_EQ(d.EntLineN, c.lines);
    EXPECT_EQ(d.EntLine.size(), static_cast<size_t>(c.lines));
    EXPECT_EQ(d.EntCirc.size(), 1u);
    // Room is reserved for 1000 at once, so 1000 and 1001 lines fall either side of a full block,
    // while size() must stay equal to the count.
    EXPECT_EQ(d.EntCirc.capacity(), 1000u);
    EXPECT_EQ(d.EntN, c.lines + 1);
    EXPECT_EQ(d.EntNo.size(), static_cast<size_t>(c.lines) + 1);
    EXPECT_EQ(d.EntNo[c.lines].yn, kEntCirc);
    EXPECT_EQ(d.EntNo[c.lines].no, 0);
    ExpectConsistent(d);
  }
}

// --- Files.

void ExpectCommonContent(const TJGdata& d) {
  EXPECT_EQ(d.ZumenFile, u"C:\\jww\\図面 1.jww");
  EXPECT_EQ(d.LGrpScale[0], 100.0);
  EXPECT_EQ(d.LGrpScale[1], 50.0);
  EXPECT_EQ(d.LGrpScale[15], 20.0);
  EXPECT_EQ(d.ZumenXsize, 420.0);
  EXPECT_EQ(d.Mojisyu[2].MjsW, 2.5);
  EXPECT_EQ(d.Mojisyu[10].MjsC, 5);
  EXPECT_EQ(d.AreaX1, -10.0);
  EXPECT_EQ(d.CurLGrp, 2);
  EXPECT_EQ(d.LGrpStat[2], 2);
  EXPECT_EQ(d.LGrpName[2], u"平面図");
  EXPECT_EQ(d.LayStat[2 * 16 + 3], 2);
  EXPECT_EQ(d.LayName[2 * 16 + 3], u"壁 芯");
  EXPECT_EQ(d.CurCol, 5);
  EXPECT_TRUE(d.WidF);
  EXPECT_EQ(d.CurFont, u"<ＭＳ 明朝>");
  EXPECT_EQ(d.CurMjs, 3);
  EXPECT_EQ(d.w_PtCol, 2);
  EXPECT_EQ(d.IPointN, 2);
  EXPECT_EQ(d.IPoints[2].x, 300.5);
  EXPECT_EQ(d.IPoints[2].y, -40.25);
  EXPECT_EQ(d.IPoints[2].sta, 1);
  ASSERT_EQ(d.EntLineN, 1);
  EXPECT_EQ(d.EntLine[0].att.IPNo, 1);
  EXPECT_EQ(d.EntLine[0].att.Attr, 4);
  EXPECT_EQ(d.EntLine[0].att.LGrp, 2);
  EXPECT_EQ(d.EntLine[0].att.Lay, 3);
  EXPECT_EQ(d.EntLine[0].x2, 300.0);
  ASSERT_EQ(d.EntTextN, 1);
  EXPECT_EQ(d.EntText[0].st, u"寸法 記入  \"テスト\"");
  EXPECT_EQ(d.EntText[0].fo, u"<ＭＳ 明朝>");
  EXPECT_EQ(d.EntText[0].mw, 3.0);
  EXPECT_EQ(d.EntText[0].att.Col, 2);
  EXPECT_EQ(d.EntN, 2);
}

TEST(ReaderTest, ReadsEveryEncoding) {
  struct {
    std::string file;
    bool mojiCode;
  } cases[] = {{"reader/utf8_bom.txt", true},
               {"reader/utf16le.txt", false},
               {"reader/utf16be.txt", false},
               {"reader/cp932.txt", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TJGdata d;
    EXPECT_TRUE(d.OpenTempFile(DataPath(c.file)));
    EXPECT_EQ(d.MojiCode, c.mojiCode);
    ExpectCommonContent(d);
  }
}

TEST(ReaderTest, Utf8WithoutMarkIsNotMojiCode) {
  test::ScratchDir dir;
  const std::u16string withMark = dir.Path(u"with.txt");
  const std::u16string without = dir.Path(u"without.txt");
  // The mark is a literal of its own because a hex escape has no length limit: written together,
  // the 0 after "\xBF" would become part of the escape.
  test::WriteBytes(withMark,
                   "\xEF\xBB\xBF"
                   "0 0 1 1\r\n");
  test::WriteBytes(without, "0 0 1 1\r\n");
  TJGdata a;
  EXPECT_TRUE(a.OpenTempFile(withMark));
  EXPECT_TRUE(a.MojiCode);
  EXPECT_EQ(a.EntLineN, 1);
  TJGdata b;
  EXPECT_TRUE(b.OpenTempFile(without));
  EXPECT_FALSE(b.MojiCode);
  EXPECT_EQ(b.EntLineN, 1);
}

TEST(ReaderTest, MissingEmptyAndRejectedFilesStoreNothing) {
  struct {
    std::u16string path;
    bool read;
  } cases[] = {
      {DataPath("reader/missing.txt"), false},
      {DataPath("reader/empty.txt"), true},
      {DataPath("reader/invalid_cp932.txt"), false},
      {DataPath("reader"), false},
      {u"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.path));
    TJGdata d;
    // Set beforehand to show that opening clears it, even when the read fails.
    d.MojiCode = true;
    EXPECT_EQ(d.OpenTempFile(c.path), c.read);
    EXPECT_FALSE(d.MojiCode);
    EXPECT_EQ(d.EntN, 0);
    EXPECT_EQ(d.EntLineN, 0);
    EXPECT_TRUE(d.EntLine.empty());
    EXPECT_EQ(d.IPointN, 0);
  }
}

TEST(ReaderTest, RejectedUtf8StoresNothing) {
  test::ScratchDir dir;
  const std::u16string path = dir.Path(u"bad.txt");
  // A good line stands before the cut-off character, so a count of 0 shows that nothing was stored
  // ahead of the rejection.
  test::WriteBytes(path,
                   "\xEF\xBB\xBF"
                   "0 0 1 1\r\n\xE3\x81\r\n");
  TJGdata d;
  EXPECT_FALSE(d.OpenTempFile(path));
  EXPECT_FALSE(d.MojiCode);
  EXPECT_EQ(d.EntN, 0);
}

// The reason names the first line that holds a byte its encoding rejects, counted from 1 with CR
// LF, CR and LF each ending a line.
TEST(ReaderTest, RejectedBytesNameTheirLine) {
  struct {
    const char* name;
    std::string bytes;
    std::u16string reason;
  } cases[] = {
      {"UTF-8, first line", "\xEF\xBB\xBF\xE3\x81\r\n0 0 1 1\r\n",
       u"its line 1 is not text in its encoding"},
      {"UTF-8, after every kind of line end",
       "\xEF\xBB\xBF"
       "a\r\nb\rc\nd\r\n\r\n\xE3\x81 x\r\n",
       u"its line 6 is not text in its encoding"},
      {"UTF-8, a good line of text before", "\xEF\xBB\xBF\xE3\x81\x82\r\n\xFF\r\n",
       u"its line 2 is not text in its encoding"},
      {"UTF-16, an odd byte at the end",
       std::string("\xFF\xFE"
                   "a\0\r\0\n\0b\0\n\0c\0x",
                   15),
       u"its line 3 is not text in its encoding"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchDir dir;
    const std::u16string path = dir.Path(u"JWC_TEMP.TXT");
    test::WriteBytes(path, c.bytes);
    TJGdata d;
    FileResult result;
    EXPECT_FALSE(d.OpenTempFile(path, result));
    EXPECT_TRUE(result.notText);
    EXPECT_EQ(result.reason, c.reason);
  }
}

// A file larger than the pieces it is read in reads as its bytes parsed at once, and a byte its
// encoding rejects in the last piece still stores nothing.
TEST(ReaderTest, AFileOfManyPiecesReadsAsItsBytes) {
  // The file has no mark, so its two-byte characters depend on the machine's ANSI code page.
  if (!test::AnsiIsCp932()) GTEST_SKIP() << test::kNotCp932;
  std::string file = "lc3\r\n";
  std::u16string lastText;
  for (size_t i = 0; file.size() < 2 * TextLines::kPieceBytes + 100; ++i) {
    const std::string n = std::to_string(i);
    if (i % 7 != 0) {
      file += n + " 0 1 " + n + "\n";
      continue;
    }
    // The second byte of this character is 0x5C, the ASCII backslash, and row lengths vary with
    // the digits.
    file += "ch 0 " + n + " 1 0 \x95\x5C" + n + "\r\n";
    lastText = u"表";
    for (char c : n) lastText += static_cast<char16_t>(c);
  }
  test::ScratchDir dir;
  const std::u16string path = dir.Path(u"JWC_TEMP.TXT");
  test::WriteBytes(path, file);
  TJGdata read;
  ASSERT_TRUE(read.OpenTempFile(path));
  TJGdata parsed;
  ASSERT_TRUE(ParseTempText(parsed, file));
  ASSERT_EQ(read.EntN, parsed.EntN);
  ASSERT_EQ(read.EntTextN, parsed.EntTextN);
  EXPECT_EQ(read.EntLineN, parsed.EntLineN);
  EXPECT_GT(read.EntTextN, 20000);
  for (int32_t i = 0; i < read.EntTextN; ++i) {
    ASSERT_EQ(read.EntText[static_cast<size_t>(i)].st, parsed.EntText[static_cast<size_t>(i)].st);
  }
  EXPECT_EQ(read.EntText[static_cast<size_t>(read.EntTextN) - 1].st, lastText);

  test::WriteBytes(path, file + "\x81\x20\r\n");
  TJGdata rejected;
  FileResult result;
  EXPECT_FALSE(rejected.OpenTempFile(path, result));
  // Each row ends in one '\n', so the bad row's number is their count plus one.
  const std::string line = std::to_string(std::count(file.begin(), file.end(), '\n') + 1);
  EXPECT_EQ(result.reason, u"its line " + std::u16string(line.begin(), line.end()) +
                               u" is not text in its encoding");
  EXPECT_EQ(rejected.EntN, 0);
  EXPECT_EQ(rejected.EntTextN, 0);
}

TEST(ReaderTest, NulEndsTheText) {
  TJGdata d;
  EXPECT_TRUE(d.OpenTempFile(DataPath("reader/nul_ends_text.txt")));
  ASSERT_EQ(d.EntLineN, 1);
  EXPECT_EQ(d.EntLine[0].x2, 1.0);
}

// A second read starts afresh: nothing of the first file, of the appends or of what was sent is
// kept, and a failed second read leaves the defaults.
TEST(ReaderTest, ASecondOpenStartsAfresh) {
  struct {
    const char* name;
    std::string second;  // empty: the first file again
    bool read;
  } cases[] = {
      {"the same file again", "", true},
      {"another file", "hs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2\r\n0 0 5 5\r\n", true},
      {"a file its encoding rejects", "\xEF\xBB\xBF\xE3\x81\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchDir dir;
    const std::u16string path = dir.Path(u"JWC_TEMP.TXT");
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(DataPath("reader/groups.txt")));
    ASSERT_EQ(d.EntLineN, 8);
    // Leaves a setting, an appended point and a sent line behind, which the second open must
    // clear.
    d.Zusun = true;
    d.A_Ten(1, 1);
    d.SendMem(u"hd");
    std::u16string second = DataPath("reader/groups.txt");
    if (!c.second.empty()) {
      test::WriteBytes(path, c.second);
      second = path;
    }
    EXPECT_EQ(d.OpenTempFile(second), c.read);
    // An object that never saw the first file gives the expected state, for a failed read too.
    TJGdata fresh;
    EXPECT_EQ(fresh.OpenTempFile(second), c.read);
    EXPECT_EQ(DumpJson(d), DumpJson(fresh));
    EXPECT_EQ(d.EntLine.size(), static_cast<size_t>(fresh.EntLineN));
    EXPECT_FALSE(d.Zusun);
    EXPECT_EQ(d.SentLineN(), 0);
    ExpectConsistent(d);
  }
}

TEST(ReaderTest, GroupsFixture) {
  TJGdata d;
  ASSERT_TRUE(d.OpenTempFile(DataPath("reader/groups.txt")));
  ASSERT_EQ(d.EntLineN, 8);
  const int expected[] = {1, 1, 1, 0, 2, 0, 3, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d.EntLine[i].CrvNo, expected[i]) << i;
  EXPECT_EQ(d.EntLine[1].att.Attr, 1);
  EXPECT_EQ(d.EntLine[1].att.IPNo, 3);
  EXPECT_EQ(d.EntLine[2].att.Attr, 0);
  EXPECT_EQ(d.IPoints[5].flg, true);
  EXPECT_EQ(d.EntPntN, 1);
  ExpectConsistent(d);
}

TEST(ReaderTest, DimensionFixture) {
  TJGdata d;
  ASSERT_TRUE(d.OpenTempFile(DataPath("reader/dimension.txt")));
  ASSERT_EQ(d.EntDimN, 2);
  EXPECT_EQ(d.EntDim[0].lin.y1, 0.0);
  EXPECT_EQ(d.EntDim[0].txt.st, u"100");
  EXPECT_EQ(d.EntDim[0].txt.no, 2);
  EXPECT_EQ(d.EntDim[0].att.Attr, 4);
  EXPECT_EQ(d.EntDim[1].lin.y1, 60.0);
  EXPECT_EQ(d.EntDim[1].txt.st, u"寸法");
  EXPECT_EQ(d.EntTextN, 1);
  EXPECT_EQ(d.EntText[0].st, u"not a value");
  ASSERT_EQ(d.EntLineN, 2);
  EXPECT_EQ(d.EntLine[0].y1, 10.0);
  EXPECT_EQ(d.EntLine[1].y1, 30.0);
  EXPECT_EQ(d.EntLine[1].CrvNo, 1);
  ExpectConsistent(d);
}

TEST(ReaderTest, SolidsFixture) {
  TJGdata d;
  ASSERT_TRUE(d.OpenTempFile(DataPath("reader/solids.txt")));
  EXPECT_EQ(d.EntSld2N, 6);
  EXPECT_EQ(d.EntSld3N, 4);
  EXPECT_EQ(d.EntSld4N, 1);
  EXPECT_EQ(d.EntSldCN, 1);
  EXPECT_EQ(d.EntSldEN, 1);
  EXPECT_EQ(d.EntSldON, 1);
  EXPECT_EQ(d.EntSldGN, 1);
  EXPECT_EQ(d.EntSld4[0].Color, 255);
  EXPECT_EQ(d.EntSldC[0].Color, 65280);
  ExpectConsistent(d);
}

TEST(ReaderTest, OddTokensFixture) {
  TJGdata d;
  ASSERT_TRUE(d.OpenTempFile(DataPath("reader/odd_tokens.txt")));
  EXPECT_EQ(d.EntCircN, 1);
  EXPECT_EQ(d.EntArcN, 1);
  ASSERT_EQ(d.EntLineN, 7);
  const double x2[] = {2, 0, 30, 2, 2, 7, 11};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(d.EntLine[i].x2, x2[i]) << i;
  EXPECT_EQ(d.w_Mbs, 0);
  EXPECT_EQ(d.w_LGrp, 0);
  EXPECT_EQ(d.IPointN, 0);
  ExpectConsistent(d);
}

TEST(ReaderTest, HostileLinesDoNotBreakTheReader) {
  TJGdata d;
  // A million tokens, cut to 400, match no row.
  std::u16string many(2'000'000, u' ');
  for (size_t i = 0; i < many.size(); i += 2) many[i] = u'9';
  ParseTempLine(d, many);
  std::u16string quoted = u"ch 1 2 3 4 \"" + std::u16string(1'000'000, u'x');
  ParseTempLine(d, quoted);
  ParseTempLine(d, std::u16string(100, u'\0'));
  ParseTempLine(d,
                u"\xFEFF"
                u"0 0 1 1");
  ParseTempLine(d, u"\xD800 \xDC00 \xDBFF \xDFFF");
  ParseTempLine(d, u"hs");
  ParseTempLine(d, u"hp99999999999999999999 1 2");
  ParseTempLine(d, u"lc99999999999999999999");
  EXPECT_EQ(d.EntTextN, 1);
  EXPECT_EQ(d.EntText[0].st.size(), 1'000'000u);
  // The two lines are the one after U+FEFF and the four lone surrogates, which read as zeros.
  EXPECT_EQ(d.EntLineN, 2);
  EXPECT_EQ(d.EntLine[0].x1, 0.0);
  EXPECT_EQ(d.w_Col, 0);
  ExpectConsistent(d);
}

// A file of lines of four decimals, near misses among them, read whole as bytes, must give what
// parsing each line on its own gives.
TEST(ReaderTest, FileOfFourNumberLinesReadsAsLineByLineParsing) {
  test::SeededRandom random(777);
  auto next = [&random]() { return random.Next(); };
  // The digits appear twice, so 20 of the 24 units are digits and many tokens are real numbers.
  static constexpr std::string_view kUnits = "01234567890123456789.-e+";
  static constexpr std::string_view kOther[] = {"pl", "msg", "#", "ch 1 2 3 4 \"t", "lc3", "z2"};
  std::string file;
  std::vector<std::u16string> lines;
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    if (next() % 10 == 0) {
      line = kOther[next() % std::size(kOther)];
    } else {
      if (next() % 20 == 0) line += ' ';
      // Three to five tokens; a trailing blank adds an empty one, so three numbers can reach four
      // tokens and five tokens come from four.
      const uint32_t tokens = 3 + next() % 3;
      for (uint32_t t = 0; t < tokens; ++t) {
        if (t > 0) line += next() % 4 == 0 ? (next() % 2 == 0 ? "\t" : "  ") : " ";
        const uint32_t length = 1 + next() % 18;
        for (uint32_t k = 0; k < length; ++k) line += kUnits[next() % kUnits.size()];
        if (next() % 50 == 0) line += '\x01';
      }
      if (next() % 20 == 0) line += ' ';
    }
    file += line + (next() % 2 == 0 ? "\r\n" : "\n");
    lines.emplace_back(line.begin(), line.end());
  }
  test::ScratchDir dir;
  const std::u16string path = dir.Path(u"JWC_TEMP.TXT");
  test::WriteBytes(path, file);
  TJGdata read;
  ASSERT_TRUE(read.OpenTempFile(path));
  TJGdata parsed;
  for (const std::u16string& line : lines) ParseTempLine(parsed, line);
  EXPECT_EQ(DumpJson(read), DumpJson(parsed));
  ASSERT_EQ(read.EntN, parsed.EntN);
  ASSERT_EQ(read.EntLineN, parsed.EntLineN);
  EXPECT_EQ(read.EntDimN, parsed.EntDimN);
  EXPECT_GT(read.EntLineN, 1000);
  for (int32_t i = 0; i < read.EntN; ++i) {
    EXPECT_EQ(read.EntNo[static_cast<size_t>(i)].yn, parsed.EntNo[static_cast<size_t>(i)].yn);
    EXPECT_EQ(read.EntNo[static_cast<size_t>(i)].no, parsed.EntNo[static_cast<size_t>(i)].no);
  }
  auto same = [](double a, double b) {
    // Comparing bits tells -0.0 from 0.0, which == would not, and lets a NaN equal itself.
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
  };
  for (int32_t i = 0; i < read.EntLineN; ++i) {
    const TJwwEntLine& a = read.EntLine[static_cast<size_t>(i)];
    const TJwwEntLine& b = parsed.EntLine[static_cast<size_t>(i)];
    SCOPED_TRACE(i);
    EXPECT_EQ(a.CrvNo, b.CrvNo);
    EXPECT_EQ(a.att.Col, b.att.Col);
    EXPECT_EQ(a.att.Attr, b.att.Attr);
    EXPECT_TRUE(same(a.x1, b.x1) && same(a.y1, b.y1) && same(a.x2, b.x2) && same(a.y2, b.y2));
  }
  // A dimension keeps its line outside EntLine, so the loop above does not reach it.
  for (int32_t i = 0; i < read.EntDimN; ++i) {
    const TJwwEntLine& a = read.EntDim[static_cast<size_t>(i)].lin;
    const TJwwEntLine& b = parsed.EntDim[static_cast<size_t>(i)].lin;
    EXPECT_TRUE(same(a.x1, b.x1) && same(a.y1, b.y1) && same(a.x2, b.x2) && same(a.y2, b.y2));
  }
}

}  // namespace
}  // namespace dimline
