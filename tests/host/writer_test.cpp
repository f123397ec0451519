/*
 * Pins down the lines a TJGdata puts in its output buffer for its commands, and the bytes
 * SaveTempFile makes of that buffer. Most attribute tests are tables run by RunCases: the host's
 * values are set, S_Init resets the record of what was sent, and the output of the calls that
 * follow is compared line for line. Successive calls share that record, so the result of a row
 * depends on the order of its calls. The last tests save into a scratch folder and check that a
 * failed save leaves the folder as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "drawing_support.h"
#include "host/jg_data.h"
#include "host/jg_internals.h"
#include "test_support.h"

namespace dimline {
namespace {

using test::Lines;
using test::SentLines;
namespace fs = std::filesystem;

TEST(SendMem, GrowsTheBufferInBlocksOfAThousandLines) {
  TJGdata d;
  for (int k = 0; k < 1000; ++k) d.SendMem(u"x");
  EXPECT_EQ(d.SentLineN(), 1000);
  EXPECT_EQ(detail::TJGdataAccess::Mem(d).size(), 1000u);
  d.SendMem(u"");
  EXPECT_EQ(d.SentLineN(), 1001);
  EXPECT_EQ(detail::TJGdataAccess::Mem(d).size(), 2000u);
  EXPECT_EQ(d.SentLine(1000), u"") << "an empty text is a line of its own";
}

// Whatever text reaches a command, the answer keeps one command per line and no control
// character.
TEST(SendMem, NoTextBreaksALineOfTheAnswer) {
  TJGdata d;
  // Each control character becomes one space, so the \r\n pair leaves two. A break that got
  // through would turn the "hd" after it into a command of its own.
  d.SendMem(u"a\r\nhd\rb\nc");
  // The length 5 keeps the zero character inside the string; zero, tab and 0x7F then give the
  // three spaces of "x y  ".
  d.SendMem(std::u16string(u"x\0y\t\x7F", 5));
  d.S_Text(2, 0, 0, 10, 0, u"1\r\nhq");
  d.S_Font(u"<a\nb>");
  for (int32_t i = 0; i < d.SentLineN(); ++i) {
    SCOPED_TRACE(i);
    for (char16_t c : d.SentLine(i)) EXPECT_TRUE(c >= 0x20 && c != 0x7F);
  }
  EXPECT_EQ(d.SentLine(0), u"a  hd b c");
  EXPECT_EQ(d.SentLine(1), u"x y  ");
}

TEST(S_Init, ResetsTheRecordAndKeepsEverythingElse) {
  TJGdata d;
  // The flags start cleared because S_Init has to set them. A set flag makes the next command go
  // out even if its value equals the recorded one, as lg0 does while w_LGrp is 0.
  d.w_FlgLGrp = d.w_FlgLay = d.w_FlgCol = d.w_FlgLtp = d.w_FlgWid = false;
  d.w_FlgMjs = d.w_FlgMbs = d.w_FlgFont = d.w_FlgPCol = d.w_FlgSCol = false;
  d.w_LGrp = 3;
  d.w_Lay = 4;
  d.w_Col = 5;
  d.w_Ltp = 6;
  d.w_Wid = 7;
  d.w_Mjs = 0;
  d.w_MjsW = d.w_MjsH = d.w_MjsD = 9;
  d.w_MjsC = 9;
  d.w_Mbs = 8;
  d.w_Font = u"<Arial>";
  d.w_PtCol = 4;
  d.w_SlCol = 255;
  d.w_IPNo = 2;
  d.w_Attr = 4;
  d.w_CrvNo = 3;
  d.w_CrvFl = true;
  d.w_DimFl = true;
  d.SendMem(u"hd");

  d.S_Init();

  EXPECT_TRUE(d.w_FlgLGrp && d.w_FlgLay && d.w_FlgCol && d.w_FlgLtp && d.w_FlgWid);
  EXPECT_TRUE(d.w_FlgMjs && d.w_FlgMbs && d.w_FlgFont && d.w_FlgPCol && d.w_FlgSCol);
  EXPECT_EQ(d.w_LGrp, 0);
  EXPECT_EQ(d.w_Lay, 0);
  EXPECT_EQ(d.w_Col, 1);
  EXPECT_EQ(d.w_Ltp, 1);
  EXPECT_EQ(d.w_Wid, 0);
  EXPECT_EQ(d.w_Mjs, 1);
  EXPECT_EQ(d.w_MjsW, 2.0);
  EXPECT_EQ(d.w_MjsH, 2.0);
  EXPECT_EQ(d.w_MjsD, 0.0);
  EXPECT_EQ(d.w_MjsC, 1);
  EXPECT_EQ(d.w_Mbs, 0);
  EXPECT_EQ(d.w_Font, u"<ＭＳ ゴシック>");
  EXPECT_EQ(d.w_PtCol, 1);
  EXPECT_EQ(d.w_SlCol, 0);
  // From here on the values are the ones set above: S_Init leaves these fields and the lines
  // already sent alone.
  EXPECT_EQ(d.w_IPNo, 2);
  EXPECT_EQ(d.w_Attr, 4);
  EXPECT_EQ(d.w_CrvNo, 3);
  EXPECT_TRUE(d.w_CrvFl);
  EXPECT_TRUE(d.w_DimFl);
  EXPECT_EQ(SentLines(d), Lines{u"hd"});
}

// One row: what the host's file gave, the commands sent right after S_Init, the lines expected.
struct CommandCase {
  const char* name;
  std::function<void(TJGdata&)> host;
  std::function<void(TJGdata&)> calls;
  Lines expected;
};

// For rows where the host gave nothing. It keeps the host member callable, since calling an empty
// std::function throws.
void NoHost(TJGdata&) {}

// Each row gets its own TJGdata, so nothing recorded by one row can suppress a line of the next.
// EXPECT_EQ lets the remaining rows run after a failure, and the trace names the row.
void RunCases(const std::vector<CommandCase>& cases) {
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    c.host(d);
    d.S_Init();
    c.calls(d);
    EXPECT_EQ(SentLines(d), c.expected);
  }
}

TEST(AttributeCommands, LayerGroupAndLayerInHexadecimal) {
  RunCases({
      {"first lg0 is sent although 0 is recorded",
       NoHost,
       [](TJGdata& d) {
         d.S_LGrp(0);
         d.S_LGrp(0);
       },
       {u"lg0"}},
      {"group 10 and layer 15",
       NoHost,
       [](TJGdata& d) {
         d.S_LGrp(10);
         d.S_Lay(15);
       },
       {u"lgA", u"lyF"}},
      {"a sent group makes the same layer go out again",
       NoHost,
       [](TJGdata& d) {
         // lg1 and ly2 go out and the repeated layer is dropped. Sending lg3 makes the layer due
         // again, hence the second ly2. The repeated S_LGrp(3) sends nothing, so it does not make
         // the layer due, and the last S_Lay(2) is dropped.
         d.S_LGrp(1);
         d.S_Lay(2);
         d.S_Lay(2);
         d.S_LGrp(3);
         d.S_Lay(2);
         d.S_LGrp(3);
         d.S_Lay(2);
       },
       {u"lg1", u"ly2", u"lg3", u"ly2"}},
  });
}

TEST(AttributeCommands, PenCommandsFollowTheSendRule) {
  RunCases({
      {"colour once per value",
       NoHost,
       [](TJGdata& d) {
         d.S_Col(5, 0);
         d.S_Col(5, 0);
         d.S_Col(101, 0);
       },
       {u"lc5", u"lc101"}},
      {"colour list indexes",
       [](TJGdata& d) { d.CurCol = 7; },
       [](TJGdata& d) {
         // With 1 as second argument the number is a list index: 0 takes CurCol, and from 10 on 91
         // is added, so 25 gives 116.
         d.S_Col(0, 1);
         d.S_Col(10, 1);
         d.S_Col(25, 1);
       },
       {u"lc7", u"lc101", u"lc116"}},
      {"line types",
       NoHost,
       [](TJGdata& d) {
         d.S_Ltp(1, 0);
         d.S_Ltp(1, 0);
         d.S_Ltp(19, 1);
         d.S_Ltp(10, 1);
       },
       {u"lt1", u"lt31", u"lt11"}},
      {"no width without lw in the host's file",
       NoHost,
       [](TJGdata& d) {
         // WidF is left unset here, and neither a plain width nor -1 is sent.
         d.S_Wid(5);
         d.S_Wid(-1);
       },
       {}},
      {"width normalisation",
       [](TJGdata& d) {
         d.WidF = true;
         d.CurWid = 3;
       },
       [](TJGdata& d) {
         // -1 takes CurWid, so lw3 goes out and the 3 after it is a repeat. 30000 is still
         // accepted, while 30001 becomes 0. -2 becomes 0 as well and is dropped as a repeat of
         // lw0.
         d.S_Wid(-1);
         d.S_Wid(3);
         d.S_Wid(30000);
         d.S_Wid(30001);
         d.S_Wid(-2);
         d.S_Wid(7);
       },
       {u"lw3", u"lw30000", u"lw0", u"lw7"}},
      {"cc codes",
       NoHost,
       [](TJGdata& d) {
         // 9 and -1 both become 0, so the first sends cc0 and the second is a repeat; 8 is the
         // highest code sent as it is.
         d.S_Mbs(9);
         d.S_Mbs(-1);
         d.S_Mbs(8);
         d.S_Mbs(8);
       },
       {u"cc0", u"cc8"}},
      {"point colours",
       NoHost,
       [](TJGdata& d) {
         d.S_PCol(3, 0);
         d.S_PCol(3, 0);
         d.S_PCol(10, 1);
       },
       {u"pn3", u"pn101"}},
  });
}

// A free style, number 0, goes out with its size, spacing and colour values; other styles go out
// as a number alone. In the last row one third is written with 15 digits, and colour index 12
// becomes 12 + 91 = 103.
TEST(AttributeCommands, TextStyles) {
  RunCases({
      {"styles and free styles",
       NoHost,
       [](TJGdata& d) {
         // Style 3 with other sizes is still style 3, so the second call sends nothing. For style
         // 0 the values count too: going from 3 to 3.5 or from colour 2 to 5 sends the whole line
         // again.
         d.S_Mjs(3, 1, 1, 1, 1, 0);
         d.S_Mjs(3, 9, 9, 9, 9, 0);
         d.S_Mjs(0, 3, 3, 0, 2, 0);
         d.S_Mjs(0, 3, 3, 0, 2, 0);
         d.S_Mjs(0, 3, 3.5, 0, 2, 0);
         d.S_Mjs(0, 3, 3.5, 0, 5, 0);
         d.S_Mjs(10, 3, 3.5, 0, 5, 0);
       },
       {u"cn3", u"cn0 3 3 0 2", u"cn0 3 3.5 0 2", u"cn0 3 3.5 0 5", u"cn10"}},
      {"an out-of-range style takes the host's free style whole",
       [](TJGdata& d) {
         // Style 11 is past the last one, 10, so the call's own 9, 8, 7 and 6 are ignored along
         // with it and the host's five values are used together.
         d.CurMjs = 0;
         d.CurMjsW = 2.5;
         d.CurMjsH = 2.5;
         d.CurMjsD = 0;
         d.CurMjsC = 1;
       },
       [](TJGdata& d) { d.S_Mjs(11, 9, 8, 7, 6, 0); },
       {u"cn0 2.5 2.5 0 1"}},
      {"an out-of-range style takes the host's style number",
       [](TJGdata& d) { d.CurMjs = 4; },
       [](TJGdata& d) {
         // -1 is replaced by the host's 4 before it is recorded, which makes the S_Mjs(4) after it
         // a repeat.
         d.S_Mjs(-1, 9, 8, 7, 6, 0);
         d.S_Mjs(4, 1, 1, 1, 1, 0);
       },
       {u"cn4"}},
      {"free-style values with fractions and a colour from a list index",
       [](TJGdata& d) { d.CurCol = 2; },
       [](TJGdata& d) { d.S_Mjs(0, 0.1, 1.0 / 3.0, -0.25, 12, 1); },
       {u"cn0 0.1 0.333333333333333 -0.25 103"}},
  });
}

TEST(AttributeCommands, Fonts) {
  RunCases({
      {"an empty name with no host font",
       NoHost,
       [](TJGdata& d) {
         // The empty name is sent bare and recorded. If it were not recorded, the default name
         // from S_Init would still stand there with its flag used up, and the next call would send
         // nothing.
         d.S_Font(u"");
         d.S_Font(u"<ＭＳ ゴシック>");
         d.S_Font(u"<ＭＳ ゴシック>");
       },
       {u"cn\"$", u"cn\"$<ＭＳ ゴシック>"}},
      {"empty and <> stand for the host's font",
       [](TJGdata& d) { d.CurFont = u"<ＭＳ 明朝>"; },
       [](TJGdata& d) {
         // Both spellings are turned into CurFont before the comparison, so the second call is a
         // repeat.
         d.S_Font(u"<>");
         d.S_Font(u"");
       },
       {u"cn\"$<ＭＳ 明朝>"}},
      {"names compare with letter case",
       NoHost,
       [](TJGdata& d) {
         d.S_Font(u"<Arial>");
         d.S_Font(u"<arial>");
         d.S_Font(u"<arial>");
       },
       {u"cn\"$<Arial>", u"cn\"$<arial>"}},
  });
}

TEST(AttributeCommands, FillColours) {
  RunCases({
      {"out-of-range fill colour", NoHost, [](TJGdata& d) { d.S_SCol(-5); }, {u"lc10 0"}},
      {"fill colour after a colour, then colour 10 is in force",
       NoHost,
       [](TJGdata& d) {
         // A fill goes out as colour 10 and is recorded as such, so S_Col(10) sends nothing and
         // the fill 0 stays in force for the last call.
         d.S_Col(5, 0);
         d.S_SCol(0);
         d.S_Col(10, 0);
         d.S_SCol(0);
       },
       {u"lc5", u"lc10 0"}},
      {"a colour in between makes the same fill go out again",
       NoHost,
       [](TJGdata& d) {
         // After lc5 the fill is no longer in force, so 255 has to go out again. 16777215 is 2^24
         // - 1, the largest value of three colour bytes; one more becomes 0.
         d.S_SCol(255);
         d.S_SCol(255);
         d.S_Col(5, 0);
         d.S_SCol(255);
         d.S_SCol(16777215);
         d.S_SCol(16777216);
       },
       {u"lc10 255", u"lc5", u"lc10 255", u"lc10 16777215", u"lc10 0"}},
      {"RGB fills",
       NoHost,
       [](TJGdata& d) {
         // Red is the lowest byte and blue the highest: 255 * 65536 = 16711680. A component
         // outside 0 to 255 turns the whole colour into 0, so the third call repeats the second
         // and is dropped.
         d.S_SColRGB(255, 0, 0);
         d.S_SColRGB(256, 0, 0);
         d.S_SColRGB(0, -1, 300);
         d.S_SColRGB(0, 0, 255);
       },
       {u"lc10 255", u"lc10 0", u"lc10 16711680"}},
      {"RGB fills leave the colour in force",
       NoHost,
       [](TJGdata& d) {
         // Unlike S_SCol, this command does not record 10 as the colour: 3 stays recorded, and the
         // second S_Col(3) is dropped.
         d.S_Col(3, 0);
         d.S_SColRGB(0, 0, 255);
         d.S_Col(3, 0);
       },
       {u"lc3", u"lc10 16711680"}},
  });
}

// Bits 1, 2, 4, 8 and 16 stand for z1 to z5, but z5 displaces z4: 24 is 8 + 16 and gives z5 alone,
// and 31 gives all but z4. The overload with five flags follows the same rule.
TEST(AttributeCommands, AttributeLines) {
  RunCases({
      {"24", NoHost, [](TJGdata& d) { d.S_Attr(24); }, {u"z5"}},
      {"8", NoHost, [](TJGdata& d) { d.S_Attr(8); }, {u"z4"}},
      {"31", NoHost, [](TJGdata& d) { d.S_Attr(31); }, {u"z1", u"z2", u"z3", u"z5"}},
      {"0 and higher bits",
       NoHost,
       [](TJGdata& d) {
         d.S_Attr(0);
         d.S_Attr(32);
       },
       {}},
      {"sent on every call",
       NoHost,
       [](TJGdata& d) {
         // No record is consulted for attribute lines, so the same value goes out twice.
         d.S_Attr(4);
         d.S_Attr(4);
       },
       {u"z3", u"z3"}},
      {"flags",
       NoHost,
       [](TJGdata& d) { d.S_Attr(true, false, true, true, true); },
       {u"z1", u"z3", u"z5"}},
      {"numbers, non-zero set",
       NoHost,
       [](TJGdata& d) { d.S_Attr(0, 2, 0, -1, 0); },
       {u"z2", u"z4"}},
  });
}

TEST(HeaderLines, AreSentOnEveryCall) {
  TJGdata d;
  // The four values cover the number forms: plain decimals, and exponents with a capital E, no
  // plus sign and no padding zero, where printf's %g would give 2.5e+20 and 1e-05.
  d.AreaX1 = 0.5;
  d.AreaY1 = -2;
  d.AreaX2 = 2.5e20;
  d.AreaY2 = 1e-5;
  d.S_Init();
  d.S_Comment(u"note 注記");
  d.S_Comment(u"note 注記");
  d.S_Area();
  d.S_Area();
  EXPECT_EQ(SentLines(d), (Lines{u"h#note 注記", u"h#note 注記", u"hn 0.5 -2 2.5E20 1E-5",
                                 u"hn 0.5 -2 2.5E20 1E-5"}));
}

// Indexes below 1 take the current value, and 1 to 9 stand for themselves. From 10 colours add 91,
// while line types add 1 up to 18 (giving 19) and 12 from 19 on (giving 31).
TEST(Mappings, ColourAndLineTypeListIndexes) {
  TJGdata d;
  d.CurCol = 6;
  d.CurLtp = 4;
  struct {
    int32_t index, colour, ltype;
  } cases[] = {{-1, 6, 4},    {0, 6, 4},     {1, 1, 1},     {9, 9, 9},
               {10, 101, 11}, {18, 109, 19}, {19, 110, 31}, {25, 116, 37}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(d.GetColorItems(c.index), c.colour);
    EXPECT_EQ(d.GetLtypeItems(c.index), c.ltype);
  }
}

// Red is again the lowest byte, so 102 gives 255 and 104 gives 16711680. Numbers outside 1 to 9
// and 101 to 116 give 0, the same value as colours 2 and 101, so 0 does not tell an unknown number
// from black.
TEST(Mappings, DisplayColours) {
  struct {
    int32_t col, rgb;
  } cases[] = {{1, 12632064}, {2, 0},          {5, 12583104},  {9, 16744703},  {101, 0},
               {102, 255},    {104, 16711680}, {110, 4227264}, {116, 8421504}, {0, 0},
               {10, 0},       {100, 0},        {117, 0},       {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.col);
    EXPECT_EQ(TJGdata::GetColorDisp(c.col), c.rgb);
  }
}

class SaveTempFileTest : public ::testing::Test {
 protected:
  // dir_ must be declared before target_: members are initialised in declaration order, and
  // target_ calls dir_.Path.
  test::ScratchDir dir_;
  std::u16string target_ = dir_.Path(u"JWC_TEMP.TXT");
  static constexpr const char* kHostFile = "hq\r\nhk 0\r\nhp1 0 0\r\n0 0 10 0\r\n";

  // The folder's names, to see that no temporary file is left behind.
  std::vector<std::string> Names() const {
    // Directory iteration has no fixed order, which does not matter while the tests expect at most
    // one name.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.Native())) {
      names.push_back(e.path().filename().string());
    }
    return names;
  }
};

TEST_F(SaveTempFileTest, WritesHqAloneWhenNothingWasSent) {
  TJGdata d;
  EXPECT_TRUE(d.SaveTempFile(target_));
  EXPECT_EQ(test::ReadBytes(target_), "hq\r\n");
  // MojiCode selects the encoding of the answer: UTF-8 with its mark in front when true, the ANSI
  // code page when false.
  d.MojiCode = true;
  EXPECT_TRUE(d.SaveTempFile(target_));
  EXPECT_EQ(test::ReadBytes(target_), "\xEF\xBB\xBFhq\r\n");
}

TEST_F(SaveTempFileTest, WritesEveryLineInTheEncodingThatWasRead) {
  TJGdata d;
  test::WriteBytes(target_, kHostFile);
  d.S_Init();
  d.SendMem(u"hd");
  d.S_Font(u"<ＭＳ ゴシック>");
  d.S_Text(0, 1, 2, 3, 0, u"寸法");
  // An empty text is a line too; it accounts for the second \r\n at the end of the expected bytes.
  d.SendMem(u"");

  ASSERT_TRUE(d.SaveTempFile(target_));
  EXPECT_EQ(test::ReadBytes(target_),
            "hd\r\ncn\"$<\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e>\r\n"
            "ch 1 2 3 0 \"\x90\xa1\x96\x40\r\n\r\n");

  d.MojiCode = true;
  ASSERT_TRUE(d.SaveTempFile(target_));
  EXPECT_EQ(test::ReadBytes(target_),
            "\xEF\xBB\xBFhd\r\ncn\"$<\xEF\xBC\xAD\xEF\xBC\xB3 "
            "\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF>\r\n"
            "ch 1 2 3 0 \"\xE5\xAF\xB8\xE6\xB3\x95\r\n\r\n");
  EXPECT_EQ(d.SentLineN(), 4) << "the buffer stays as it was";
  EXPECT_EQ(Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

// Each character the ANSI code page cannot hold is written as "?" and counted in the result, a
// surrogate pair as one; an answer in UTF-8 holds every one.
TEST_F(SaveTempFileTest, CountsTheCharactersTheCodePageCannotHold) {
  TJGdata d;
  d.S_Init();
  // The surrogate pair, € and ½ count three, and the ½ in the comment line makes four. The file
  // shows five question marks, because the one typed in the text is held and not counted.
  d.S_Text(0, 0, 0, 1, 0, u"𠮷€½あ?");
  d.S_Comment(u"½");
  FileResult result;
  ASSERT_TRUE(d.SaveTempFile(target_, result));
  EXPECT_EQ(result.unheldCharacters, 4u);
  EXPECT_EQ(test::ReadBytes(target_), "ch 0 0 1 0 \"???\x82\xa0?\r\nh#?\r\n");

  d.MojiCode = true;
  // The same result object is passed again, so the 0 below also shows that a save does not add to
  // an earlier count.
  ASSERT_TRUE(d.SaveTempFile(target_, result));
  EXPECT_EQ(result.unheldCharacters, 0u);
}

TEST_F(SaveTempFileTest, AMissingFolderReportsFailureAndCreatesNothing) {
  TJGdata d;
  d.SendMem(u"hd");
  const std::u16string missing = dir_.Path(u"missing/JWC_TEMP.TXT");
  EXPECT_FALSE(d.SaveTempFile(missing));
  EXPECT_FALSE(fs::exists(fs::path(missing)));
  EXPECT_TRUE(Names().empty());
}

TEST_F(SaveTempFileTest, AReadOnlyFileKeepsTheHostsBytes) {
  test::WriteBytes(target_, kHostFile);
  // On POSIX the folder's permissions decide whether a rename may replace a file, so this case
  // needs the target's own permission to be respected although its folder is writable.
  fs::permissions(fs::path(target_),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  TJGdata d;
  d.SendMem(u"hd");
  EXPECT_FALSE(d.SaveTempFile(target_));
  // Write permission returns before the checks, since Windows does not delete a read-only file.
  fs::permissions(fs::path(target_), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(test::ReadBytes(target_), kHostFile);
  EXPECT_EQ(Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

TEST_F(SaveTempFileTest, ATargetThatIsAFolderIsLeftAlone) {
  fs::create_directory(fs::path(target_));
  TJGdata d;
  d.SendMem(u"hd");
  EXPECT_FALSE(d.SaveTempFile(target_));
  EXPECT_TRUE(fs::is_directory(fs::path(target_)));
  EXPECT_EQ(Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

TEST_F(SaveTempFileTest, AFolderThatCannotBeWrittenKeepsTheHostsBytes) {
  test::WriteBytes(target_, kHostFile);
  const fs::path folder(dir_.Native());
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  // Some users (root) and platforms write into such a folder anyway; then the case proves nothing.
  const fs::path probe = folder / "probe";
  // The stream is a temporary that closes at the end of this statement, so the probe file is no
  // longer open when it is removed.
  const bool enforced = !std::ofstream(probe).is_open();
  std::error_code ec;
  fs::remove(probe, ec);
  if (!enforced) {
    // GTEST_SKIP returns from the test, so the folder's permissions have to be put back before it.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    GTEST_SKIP() << "folder permissions are not enforced for this user on this platform";
  }
  TJGdata d;
  d.SendMem(u"hd");
  EXPECT_FALSE(d.SaveTempFile(target_));
  // EXPECT_FALSE does not return on failure, so this line is reached even if the save succeeded,
  // and the folder is writable again before dir_ is destroyed.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(test::ReadBytes(target_), kHostFile);
  EXPECT_EQ(Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

}  // namespace
}  // namespace dimline
