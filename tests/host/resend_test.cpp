/*
 * Feeds exchange-file lines to a TJGdata, sends the parsed entities back through its S_ methods
 * and compares the lines that come out exactly. A typical test parses with Read, calls S_Init,
 * sends by entity index and looks at the output through SentLines. The object remembers which
 * attributes are already in force, so earlier calls decide which attribute lines still appear. In
 * the override arguments -1 keeps the entity's own value. The grouped send is also compared with a
 * slow model on random selections.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>

#include "drawing_support.h"
#include "host/jg_data.h"
#include "host/jg_internals.h"
#include "io/number_write.h"

namespace dimline {
namespace {

using test::Lines;
using test::SentLines;

// Lines are parsed in order into the same object, so an attribute line stays in force for the
// entities after it, and a later call continues where the previous one stopped.
void Read(TJGdata& d, std::initializer_list<std::u16string_view> lines) {
  for (std::u16string_view line : lines) ParseTempLine(d, line);
}

const std::u16string kFontLine = u"cn\"$<ＭＳ ゴシック>";

TEST(S_EntLine, SendsTheAttributesThatReproduceTheLine) {
  struct {
    const char* name;
    bool withWidth;
    // a1 overrides the layer group and a3 the colour. Zero is a real override, giving lg0 or lc0,
    // while 16 lies past the last hex digit and leaves the entity's own lg2.
    int32_t a1, a3;
    Lines expected;
  } cases[] = {
      {"own attributes", false, -1, -1, {u"lg2", u"ly3", u"lc5", u"lt1", u"z3", u"0 0 10 0"}},
      {"own width too", true, -1, -1, {u"lg2", u"ly3", u"lc5", u"lt1", u"lw4", u"z3", u"0 0 10 0"}},
      {"layer group 16 is no override",
       false,
       16,
       -1,
       {u"lg2", u"ly3", u"lc5", u"lt1", u"z3", u"0 0 10 0"}},
      {"layer group 0", false, 0, -1, {u"lg0", u"ly3", u"lc5", u"lt1", u"z3", u"0 0 10 0"}},
      {"colour 0", false, -1, 0, {u"lg2", u"ly3", u"lc0", u"lt1", u"z3", u"0 0 10 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    Read(d, {u"lg2", u"ly3", u"lc5", u"lt1"});
    if (c.withWidth) ParseTempLine(d, u"lw4");
    Read(d, {u"z3", u"0 0 10 0"});
    ASSERT_EQ(d.EntLineN, 1);
    d.S_Init();
    d.S_EntLine(0, c.a1, -1, c.a3, -1, -1);
    EXPECT_EQ(SentLines(d), c.expected);
  }
}

// Layers and pens are remembered as already in force, but z3 counts for one entity and has to be
// repeated before the second line.
TEST(S_EntLine, ASecondIdenticalCallSendsOnlyTheAttributeLineAndTheLine) {
  TJGdata d;
  Read(d, {u"lg2", u"ly3", u"lc5", u"lt1", u"z3", u"0 0 10 0"});
  d.S_Init();
  d.S_EntLine(0, -1, -1, -1, -1, -1);
  const int32_t before = d.SentLineN();
  d.S_EntLine(0, -1, -1, -1, -1, -1);
  EXPECT_EQ(SentLines(d, before), (Lines{u"z3", u"0 0 10 0"}));
}

TEST(S_EntLine, GroupedLineOpensAndClosesItsGroupByWhatComesNext) {
  struct {
    const char* name;
    int32_t crv0, crv1;
    bool nextIsLine;
    Lines expected;
    // cn is passed in and out: 1 while a group is open, 0 once # has been sent or when none was
    // opened.
    int32_t cnAfter;
  } cases[] = {
      {"next is a line of the same group", 1, 1, true, {u"pl", u"0 0 1 0"}, 1},
      {"next is a line of another group", 1, 2, true, {u"pl", u"0 0 1 0", u"#"}, 0},
      {"next is a circle", 1, 0, false, {u"pl", u"0 0 1 0", u"#"}, 0},
      {"no group", 0, 0, true, {u"0 0 1 0"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    Read(d, {u"lc1", u"lt1", u"0 0 1 0"});
    // S_EntLine gets 0 as the position and looks at the entity after it, so this second entity
    // decides whether the group stays open.
    ParseTempLine(d, c.nextIsLine ? u"0 0 2 0" : u"ci 0 0 5");
    d.EntLine[0].CrvNo = c.crv0;
    if (c.nextIsLine) d.EntLine[1].CrvNo = c.crv1;
    d.S_Init();
    // Puts layers, colour and line type in force first, so that the output counted from before
    // holds just the brackets and the coordinates.
    d.S_LGrp(0);
    d.S_Lay(0);
    d.S_Col(1, 0);
    d.S_Ltp(1, 0);
    const int32_t before = d.SentLineN();
    int32_t cn = 0;
    d.S_EntLine(0, 0, cn, -1, -1, -1, -1, -1);
    EXPECT_EQ(SentLines(d, before), c.expected);
    EXPECT_EQ(cn, c.cnAfter);
  }
}

TEST(S_EntLine, GroupedLineAfterTheLastPositionClosesTheGroup) {
  TJGdata d;
  Read(d, {u"pl", u"0 0 1 0", u"0 0 2 0", u"#"});
  d.S_Init();
  int32_t cn = 1;
  const int32_t before = d.SentLineN();
  // With two entities these positions are 3, 1 and -5. The one after each lies outside the order
  // list, so the group must be closed rather than looked up.
  for (int32_t j : {d.EntN + 1, d.EntN - 1, -5}) {
    SCOPED_TRACE(j);
    cn = 1;
    const int32_t from = d.SentLineN();
    d.S_EntLine(1, j, cn, -1, -1, -1, -1, -1);
    EXPECT_EQ(SentLines(d, from).back(), u"#");
    EXPECT_EQ(cn, 0);
  }
  EXPECT_GT(d.SentLineN(), before);
}

// A text colour override replaces cn3 by cn0 with the style's values written out; a cc override
// leaves the style number alone.
TEST(S_EntText, TextColourTurnsTheStyleIntoAFreeStyleOfTheTextsOwnSize) {
  struct {
    const char* name;
    int32_t textCol, cc;
    Lines expected;
  } cases[] = {
      {"own style", -1, -1, {u"lg0", u"ly0", u"cn3", u"cc2", kFontLine, u"cv 1 2 1 0 \"AB"}},
      {"colour 5",
       5,
       -1,
       {u"lg0", u"ly0", u"cn0 4 5 0.5 5", u"cc2", kFontLine, u"cv 1 2 1 0 \"AB"}},
      {"cc code 4", -1, 4, {u"lg0", u"ly0", u"cn3", u"cc4", kFontLine, u"cv 1 2 1 0 \"AB"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    // Style 3 takes the third value of each table: width 4, height 5, spacing 0.5, colour 6. With
    // colour 5 forced this gives cn0 4 5 0.5 5.
    Read(d, {u"hcw 1 1 4 1 1 1 1 1 1 1", u"hch 1 1 5 1 1 1 1 1 1 1", u"hcd 0 0 0.5 0 0 0 0 0 0 0",
             u"hcc 1 1 6 1 1 1 1 1 1 1", u"cn3", u"cc2", u"cv 1 2 1 0 \"AB"});
    ASSERT_EQ(d.EntTextN, 1);
    d.S_Init();
    d.S_EntText(0, -1, -1, c.textCol, c.cc);
    EXPECT_EQ(SentLines(d), c.expected);
  }
}

TEST(S_EntDim, LayersFromTheDimensionPenFromItsLineStyleFromItsText) {
  TJGdata d;
  Read(d, {u"lw1", u"lg1", u"ly2", u"lc3", u"lt2", u"cn0 2 2.5 0 6", u"cc1", u"cn\"$<Arial>",
           u"msg", u"0 0 3 4", u"cs 0 5 1 0 \"5"});
  ASSERT_EQ(d.EntDimN, 1);
  d.S_Init();
  d.S_EntDim(0, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(SentLines(d), (Lines{u"lg1", u"ly2", u"lc3", u"lt2", u"lw1", u"cn0 2 2.5 0 6", u"cc1",
                                 u"cn\"$<Arial>", u"msg", u"0 0 3 4", u"cs 0 5 1 0 \"5"}));
  d.S_Init();
  const int32_t before = d.SentLineN();
  // The overrides go to layer group, layer, line colour, line type, width, text colour and cc in
  // that order. In the free style only the last number changes, from 6 to 8.
  d.S_EntDim(0, 4, 5, 7, 3, 2, 8, 0);
  EXPECT_EQ(SentLines(d, before),
            (Lines{u"lg4", u"ly5", u"lc7", u"lt3", u"lw2", u"cn0 2 2.5 0 8", u"cc0",
                   u"cn\"$<Arial>", u"msg", u"0 0 3 4", u"cs 0 5 1 0 \"5"}));
}

TEST(S_EntTen, PointAndMarkerTakeThePointColour) {
  TJGdata d;
  Read(d, {u"lw2", u"pn4", u"pt 1 2", u"pt 3 4 0.5 30 2"});
  d.S_Init();
  d.S_EntTen(0, -1, -1, -1, -1);
  // Colour 7 goes out as pn7, not lc7. The layers are already in force from the point, so only pen
  // and width precede the marker.
  d.S_EntMark(0, -1, -1, 7, 3);
  EXPECT_EQ(SentLines(d),
            (Lines{u"lg0", u"ly0", u"pn4", u"lw2", u"pt 1 2", u"pn7", u"lw3", u"pt 3 4 0.5 30 2"}));
}

// A fill value counts only together with colour 10: forcing colour 3, or keeping own colour 5,
// drops the 255 that was passed.
TEST(S_EntSolid, FillColourRules) {
  struct {
    const char* name;
    std::u16string_view colourLine;
    int32_t col, fill;
    Lines expected;
  } cases[] = {
      {"own fill colour", u"lc10 255", -1, -1, {u"lg0", u"ly0", u"lc10 255", u"sl 0 0 1 0 0 1"}},
      {"colour 10 with fill 255",
       u"lc5",
       10,
       255,
       {u"lg0", u"ly0", u"lc10 255", u"sl 0 0 1 0 0 1"}},
      {"colour 3", u"lc10 255", 3, 255, {u"lg0", u"ly0", u"lc3", u"sl 0 0 1 0 0 1"}},
      {"own colour 5", u"lc5", -1, 255, {u"lg0", u"ly0", u"lc5", u"sl 0 0 1 0 0 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    Read(d, {c.colourLine, u"sl 0 0 1 0 0 1"});
    ASSERT_EQ(d.EntSld3N, 1);
    d.S_Init();
    d.S_EntSolid3(0, -1, -1, c.col, c.fill);
    EXPECT_EQ(SentLines(d), c.expected);
  }
}

// The colour line with its fill is sent once and serves the following solids. Width goes out for
// the two-point solid and for se; the last call changes the fill to 1 and so needs a new lc10
// line.
TEST(S_EntSolid, EveryKindWithItsWidthWhereItHasOne) {
  TJGdata d;
  Read(d, {u"lw2", u"lc10 65280", u"sl 0 0 1 1", u"sl 0 0 1 0 1 1 0 1", u"sc 0 0 5 1 0 0 360 5",
           u"se 0 0 5 1 0 0 360 100", u"so 0 0 5 1 0 0 360 4", u"sg 0 0 5 1 0 0 360 3"});
  ASSERT_EQ(d.EntN, 6);
  d.S_Init();
  d.S_EntSolid2(0, -1, -1, -1, -1, -1);
  d.S_EntSolid4(0, -1, -1, -1, -1);
  d.S_EntSolidC(0, -1, -1, -1, -1);
  d.S_EntSolidD(0, -1, -1, -1, -1, 5);
  d.S_EntSolidO(0, -1, -1, -1, -1);
  d.S_EntSolidG(0, -1, -1, 10, 1);
  EXPECT_EQ(SentLines(d),
            (Lines{u"lg0", u"ly0", u"lc10 65280", u"lw2", u"sl 0 0 1 1", u"sl 0 0 1 0 1 1 0 1",
                   u"sc 0 0 5 1 0 0 360 5", u"lw5", u"se 0 0 5 1 0 0 360 100",
                   u"so 0 0 5 1 0 0 360 4", u"lc10 1", u"sg 0 0 5 1 0 0 360 3"}));
}

// The block is left out and counted in the return value. The closing lg1 and ly2 are the first
// layers read, not the lg3 and ly4 of the last entity.
TEST(S_EntAll, SendsEveryEntityButBlocksAndRestoresTheHostsLayer) {
  TJGdata d;
  Read(d, {u"bz", u"lg1", u"ly2", u"lc1", u"lt1", u"0 0 1 0", u"BL 5 5 door", u"lg3", u"ly4",
           u"ci 0 0 5"});
  ASSERT_EQ(d.EntBlkN, 1);
  d.S_Init();
  EXPECT_EQ(d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1), 1);
  EXPECT_EQ(SentLines(d), (Lines{u"bz", u"lg1", u"ly2", u"lc1", u"lt1", u"0 0 1 0", u"lg3", u"ly4",
                                 u"ci 0 0 5", u"lg1", u"ly2"}));
}

// The count of what could not be sent: blocks, and circular solids whose code their command
// refuses; everything else still goes out, in both orders.
TEST(S_EntAll, CountsTheEntitiesItCouldNotSend) {
  struct {
    const char* name;
    Lines selection;
    // Code 1 for sc and 5 for se are refused, while 5 for sc and 100 for se go out, so that case
    // gives two left and two sent.
    int32_t left;
    int32_t sentEntities;  // entity lines among the output, attribute lines not counted
  } cases[] = {
      {"nothing left", {u"0 0 1 0", u"ci 0 0 5"}, 0, 2},
      {"a block", {u"0 0 1 0", u"BL 5 5 door", u"ci 0 0 5"}, 1, 2},
      {"refused solid codes",
       {u"sc 0 0 5 1 0 0 360 1", u"se 0 0 5 1 0 0 360 5", u"sc 0 0 5 1 0 0 360 5",
        u"se 0 0 5 1 0 0 360 100"},
       2,
       2},
      {"a grouped line beside a block", {u"pl", u"0 0 1 0", u"0 0 2 0", u"#", u"BL 1 1 a"}, 1, 2},
  };
  const auto entityLines = [](const Lines& sent) {
    return std::count_if(sent.begin(), sent.end(), [](const std::u16string& line) {
      return line.starts_with(u"0 ") || line.starts_with(u"ci ") || line.starts_with(u"sc ") ||
             line.starts_with(u"se ");
    });
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool grouped : {false, true}) {
      SCOPED_TRACE(grouped ? "S_EntAllp" : "S_EntAll");
      TJGdata d;
      for (const std::u16string& line : c.selection) ParseTempLine(d, line);
      d.S_Init();
      const int32_t left = grouped ? d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1)
                                   : d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
      EXPECT_EQ(left, c.left);
      EXPECT_EQ(entityLines(SentLines(d)), c.sentEntities);
    }
  }
}

TEST(S_EntAll, OverridesReachEveryKind) {
  TJGdata d;
  Read(d,
       {u"lc5", u"lt2", u"0 0 1 0", u"cn2", u"ch 0 0 1 0 \"A", u"pn3", u"pt 1 1", u"sl 0 0 1 1"});
  d.S_Init();
  // Layer 15 is written as the hex digit F. The solid still sends lc10 255 although colour 10 is
  // in force from the line, because its fill is new.
  d.S_EntAll(7, 15, 10, 4, -1, 6, 3, 255);
  EXPECT_EQ(SentLines(d), (Lines{u"lg7", u"lyF", u"lc10", u"lt4", u"0 0 1 0", u"cn0 3 3 0 6",
                                 u"cc3", kFontLine, u"ch 0 0 1 0 \"A", u"pn10", u"pt 1 1",
                                 u"lc10 255", u"sl 0 0 1 1", u"lg0", u"ly0"}));
}

TEST(S_EntAllp, KeepsEachGroupTogetherAfterTheOtherEntities) {
  TJGdata d;
  Read(d, {u"bz", u"lc1", u"lt1", u"0 0 1 0", u"ci 0 0 5", u"0 0 2 0", u"0 0 3 0", u"0 0 4 0"});
  d.EntLine[0].CrvNo = 1;
  d.EntLine[1].CrvNo = 2;
  d.EntLine[2].CrvNo = 1;
  d.S_Init();
  d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(SentLines(d), (Lines{u"bz", u"lg0", u"ly0", u"lc1", u"lt1", u"ci 0 0 5", u"0 0 4 0",
                                 u"pl", u"0 0 1 0", u"0 0 3 0", u"#", u"pl", u"0 0 2 0", u"#"}));
}

TEST(S_EntAllp, AGroupOfOneLineIsStillBracketed) {
  TJGdata d;
  Read(d, {u"pl", u"0 0 1 0", u"#", u"pl", u"#", u"pl", u"z2", u"0 0 2 0", u"0 0 3 0", u"#"});
  // The empty pl and # pair uses up number 2, so the third group has number 3 and number 2 must
  // send nothing.
  ASSERT_EQ(d.EntLine[2].CrvNo, 3);
  d.S_Init();
  d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(SentLines(d), (Lines{u"lg0", u"ly0", u"lc1", u"lt1", u"pl", u"0 0 1 0", u"#", u"pl",
                                 u"z2", u"0 0 2 0", u"0 0 3 0", u"#"}));
}

// The order of S_EntAllp as a literal look-ahead through the order list for each grouped line,
// kept here as the model the faster implementation must match line for line.
void ModelEntAllp(TJGdata& d, int32_t a3) {
  int32_t cn = 0;
  int32_t n = 0;
  for (int32_t p = 0; p < d.EntN; ++p) {
    const TJwwEntNo& en = d.EntNo[static_cast<size_t>(p)];
    if (en.yn == kEntLine) {
      const int32_t crv = d.EntLine[static_cast<size_t>(en.no)].CrvNo;
      if (crv > 0) {
        n = std::max(n, crv);
      } else {
        d.S_EntLine(en.no, p, cn, -1, -1, a3, -1, -1);
      }
    } else {
      // Anything that is not a line is taken for a circle, so the model fits only selections made
      // of these two kinds.
      d.S_EntCircle(en.no, -1, -1, a3, -1, -1);
    }
  }
  auto isLineOf = [&d](int32_t p, int32_t k) {
    const TJwwEntNo& en = d.EntNo[static_cast<size_t>(p)];
    return en.yn == kEntLine && d.EntLine[static_cast<size_t>(en.no)].CrvNo == k;
  };
  for (int32_t k = 1; k <= n; ++k) {
    cn = 0;
    for (int32_t p = 0; p < d.EntN; ++p) {
      if (!isLineOf(p, k)) continue;
      // A position past the end tells S_EntLine that no line follows, which closes the group.
      int32_t j = d.EntN + 1;
      for (int32_t q = p + 1; q < d.EntN; ++q) {
        if (isLineOf(q, k)) {
          // S_EntLine looks at the entity after j, so with the next line of the group at 7, j is 6
          // and whatever lies between is skipped.
          j = q - 1;
          break;
        }
      }
      d.S_EntLine(d.EntNo[static_cast<size_t>(p)].no, j, cn, -1, -1, a3, -1, -1);
    }
  }
  d.S_LGrp(d.CurLGrp);
  d.S_Lay(d.CurLay);
}

// Interleaved groups with pen changes inside them, groups without lines and lines outside groups.
void BuildMixedSelection(TJGdata& d, unsigned seed) {
  // The same seed gives the same sequence, so two objects filled by separate calls hold equal
  // selections.
  std::mt19937 rng(seed);
  for (int k = 0; k < 3000; ++k) {
    std::u16string line;
    if (rng() % 7 == 0) {
      line = u"ci ";
      AppendInt(line, k);
      line += u" 0 5";
    } else {
      AppendInt(line, k);
      line += u" 0 ";
      AppendInt(line, k + 1);
      line += u" 1";
    }
    if (rng() % 5 == 0) {
      std::u16string colour = u"lc";
      AppendInt(colour, static_cast<int32_t>(rng() % 3) + 1);
      ParseTempLine(d, colour);
    }
    if (rng() % 4 == 0) ParseTempLine(d, u"z1");
    ParseTempLine(d, line);
  }
  // About three lines in ten stay ungrouped, the others get a random group from 1 to 60, so a
  // group's lines lie scattered through the selection.
  for (int32_t i = 0; i < d.EntLineN; ++i) {
    const auto r = rng() % 10;
    d.EntLine[static_cast<size_t>(i)].CrvNo = r < 3 ? 0 : static_cast<int32_t>(rng() % 60) + 1;
  }
}

TEST(S_EntAllp, MatchesTheLiteralLookAheadOnInterleavedGroups) {
  for (unsigned seed : {1u, 2u, 3u}) {
    for (int32_t a3 : {-1, 4}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", colour " << a3);
      TJGdata fast;
      TJGdata model;
      BuildMixedSelection(fast, seed);
      BuildMixedSelection(model, seed);
      fast.S_Init();
      model.S_Init();
      fast.S_EntAllp(-1, -1, a3, -1, -1, -1, -1, -1);
      ModelEntAllp(model, a3);
      const Lines got = SentLines(fast);
      const Lines expected = SentLines(model);
      ASSERT_EQ(got.size(), expected.size());
      for (size_t k = 0; k < got.size(); ++k) ASSERT_EQ(got[k], expected[k]) << "line " << k;
    }
  }
}

TEST(StopJwwGaibu, DiscardsTheOutputAndKeepsTheRecord) {
  TJGdata d;
  d.S_Init();
  d.S_Col(5, 0);
  d.S_Line(0, 0, 1, 1);
  d.StopJwwGaibu();
  EXPECT_EQ(d.SentLineN(), 0);
  EXPECT_TRUE(detail::TJGdataAccess::Mem(d).empty());
  // Repeating the colour sends nothing because the record survived, so the next line goes out
  // without an lc line.
  d.S_Col(5, 0);
  EXPECT_EQ(d.SentLineN(), 0) << "colour 5 is still recorded as in force";
  d.S_Line(0, 0, 1, 1);
  EXPECT_EQ(SentLines(d), Lines{u"0 0 1 1"});
}

}  // namespace
}  // namespace dimline
