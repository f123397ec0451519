/*
 * Covers the life cycle of a TJGdata: construction, DataInit, DataFree and storing again
 * afterwards, with the two helpers that fill the index and the attributes. ExpectDefaults holds
 * one list of initial values and is run both on a new object and after DataInit, so the two cannot
 * drift apart unnoticed. Throughout, the count of each entity kind has to agree with its array,
 * because appends and the reader rely on both.
 */
#include "host/jg_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drawing_support.h"
#include "host/jg_internals.h"

namespace dimline {
namespace {

void ExpectAttr(const TJwwEntAttr& a, const TJwwEntAttr& e) { EXPECT_EQ(a, e); }

// Leaves out RGB on purpose, since DataInit does not reset it; the caller checks that field
// separately.
void ExpectDefaults(const TJGdata& d) {
  EXPECT_FALSE(d.MojiCode);
  EXPECT_FALSE(d.Zusun);
  EXPECT_FALSE(d.WidF);
  EXPECT_EQ(d.Jikukaku, 0.0);
  EXPECT_EQ(d.ZumenFile, u"");
  EXPECT_EQ(d.CurFont, u"");
  EXPECT_EQ(d.w_Font, u"<ＭＳ ゴシック>");
  for (double s : d.LGrpScale) EXPECT_EQ(s, 1.0);
  EXPECT_EQ(d.ZumenXsize, 1189.0);
  EXPECT_EQ(d.ZumenYsize, 841.0);
  // The styles are numbered from 1 to 10, so the element at index 0 is not part of the check.
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(d.Mojisyu[k].MjsW, 3.0);
    EXPECT_EQ(d.Mojisyu[k].MjsH, 3.0);
    EXPECT_EQ(d.Mojisyu[k].MjsD, 0.0);
    EXPECT_EQ(d.Mojisyu[k].MjsC, 2);
  }
  EXPECT_EQ(d.AreaX1, 0.0);
  EXPECT_EQ(d.AreaY2, 0.0);
  EXPECT_EQ(d.CurLGrp, 0);
  EXPECT_EQ(d.CurLay, 0);
  EXPECT_EQ(d.CurWid, 0);
  EXPECT_EQ(d.CurCol, 1);
  EXPECT_EQ(d.CurLtp, 1);
  EXPECT_EQ(d.CurMjs, 1);
  EXPECT_EQ(d.CurMjsC, 1);
  EXPECT_EQ(d.CurMjsW, 2.0);
  EXPECT_EQ(d.CurMjsH, 2.0);
  EXPECT_EQ(d.CurMjsD, 0.0);
  // The sizes are asserted before the loops below, which would pass without a single comparison on
  // an empty array. There are 16 layer groups, and 16 * 16 = 256 layers.
  ASSERT_EQ(d.LGrpStat.size(), 16u);
  ASSERT_EQ(d.LGrpName.size(), 16u);
  ASSERT_EQ(d.LayStat.size(), 256u);
  ASSERT_EQ(d.LayName.size(), 256u);
  for (int v : d.LGrpStat) EXPECT_EQ(v, 0);
  for (int v : d.LayStat) EXPECT_EQ(v, 0);
  for (const auto& s : d.LGrpName) EXPECT_EQ(s, u"");
  for (const auto& s : d.LayName) EXPECT_EQ(s, u"");
  ASSERT_EQ(d.IPoints.size(), 100u);
  for (const TJwwIndPoint& p : d.IPoints) {
    EXPECT_FALSE(p.flg);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.sta, 0);
  }
  EXPECT_EQ(d.IPointN, 0);
  // Every flag starts as true, whereas the values they accompany start at 0 or 1.
  for (bool flag : {d.w_FlgLGrp, d.w_FlgLay, d.w_FlgCol, d.w_FlgLtp, d.w_FlgWid, d.w_FlgMjs,
                    d.w_FlgMbs, d.w_FlgFont, d.w_FlgPCol, d.w_FlgSCol}) {
    EXPECT_TRUE(flag);
  }
  for (int v : {d.w_IPNo, d.w_LGrp, d.w_Lay, d.w_Wid, d.w_Mbs, d.w_Attr, d.w_CrvNo, d.w_SlCol}) {
    EXPECT_EQ(v, 0);
  }
  for (int v : {d.w_Col, d.w_Ltp, d.w_Mjs, d.w_MjsC, d.w_PtCol}) EXPECT_EQ(v, 1);
  EXPECT_EQ(d.w_MjsW, 2.0);
  EXPECT_EQ(d.w_MjsH, 2.0);
  EXPECT_EQ(d.w_MjsD, 0.0);
  EXPECT_FALSE(d.w_CrvFl);
  EXPECT_FALSE(d.w_DimFl);
  ExpectAttr(d.EntSunLine.att, TJwwEntAttr{0, 0, 0, 1, 1, 0, 0});
  EXPECT_EQ(d.EntSunLine.CrvNo, 0);
  EXPECT_EQ(d.EntSunLine.x1, 0.0);
  EXPECT_EQ(d.EntSunLine.y1, 0.0);
  EXPECT_EQ(d.EntSunLine.x2, 1.0);
  EXPECT_EQ(d.EntSunLine.y2, 0.0);
  // All counts are compared with zero in one loop, so a new entity kind has to be added to this
  // list to be covered.
  for (int n : {d.EntN, d.EntLineN, d.EntCircN, d.EntArcN, d.EntTextN, d.EntPntN, d.EntMarkN,
                d.EntDimN, d.EntBlkN, d.EntSld2N, d.EntSld3N, d.EntSld4N, d.EntSldCN, d.EntSldEN,
                d.EntSldON, d.EntSldGN, d.SentLineN(), d.t_PLineN}) {
    EXPECT_EQ(n, 0);
  }
  EXPECT_TRUE(d.EntNo.empty());
  EXPECT_TRUE(d.EntLine.empty());
  EXPECT_TRUE(d.EntText.empty());
  EXPECT_TRUE(d.EntSldG.empty());
  // The buffer of sent lines is not public; the tests reach it through the access class of
  // jg_internals.h.
  EXPECT_TRUE(detail::TJGdataAccess::Mem(d).empty());
  EXPECT_TRUE(d.t_PLine.empty());
  EXPECT_EQ(d.aCol, 0);
  EXPECT_EQ(d.aSCol, 0);
}

TEST(TJGdataTest, CreateSetsEveryDefault) {
  TJGdata d;
  ExpectDefaults(d);
  for (int v : d.RGB) EXPECT_EQ(v, 0);
  EXPECT_EQ(kDefaultFont, u"<ＭＳ ゴシック>");
  // Pins the kind of blank after the two full-width letters, as different blanks look alike in the
  // source.
  EXPECT_EQ(kDefaultFont[3], u' ');
}

TEST(TJGdataTest, DataInitRestoresDefaultsButLeavesRgb) {
  TJGdata d;
  // Spoils a field from each group, some at a high index such as style 10 or layer 17, so that a
  // reset which stops short is noticed.
  d.MojiCode = true;
  d.LGrpScale[4] = 50;
  d.Mojisyu[10].MjsC = 7;
  d.CurFont = u"<x>";
  d.w_Font = u"<y>";
  d.w_FlgCol = false;
  d.w_CrvFl = true;
  d.IPoints[5].flg = true;
  d.LayName[17] = u"壁";
  d.EntSunLine.x2 = 9;
  d.RGB[3] = 99;
  d.aCol = 5;
  d.SetEntNo(kEntLine, 0);
  d.EntLineN = 1;
  // The array is made far longer than its count of 1, so clearing the count alone would not
  // satisfy the check for an empty array.
  d.EntLine.resize(1000);
  detail::TJGdataAccess::MemN(d) = 1;
  detail::TJGdataAccess::Mem(d).resize(1000);
  d.DataInit();
  ExpectDefaults(d);
  EXPECT_EQ(d.RGB[3], 99);
}

TEST(TJGdataTest, DataFreeReleasesArraysWithTheirCounts) {
  TJGdata d;
  d.A_Line(0, 0, 1, 0);
  d.A_Ten(1, 1);
  d.SendMem(u"hd");
  d.DataFree();
  EXPECT_EQ(d.EntN, 0);
  EXPECT_EQ(d.EntLineN, 0);
  EXPECT_EQ(d.EntPntN, 0);
  EXPECT_EQ(d.SentLineN(), 0);
  EXPECT_TRUE(d.EntLine.empty());
  // Zero capacity shows that the memory is given back, not merely that the elements are cleared.
  // The index points and layer names go as well, so their fixed sizes no longer hold after this
  // call.
  EXPECT_EQ(d.EntNo.capacity(), 0u);
  EXPECT_EQ(d.EntLine.capacity(), 0u);
  EXPECT_EQ(d.IPoints.capacity(), 0u);
  EXPECT_EQ(d.LayName.capacity(), 0u);
}

// A record stored after DataFree, by the reader or by an append, is the first of its array again.
TEST(TJGdataTest, StoringAfterDataFreeStartsTheArraysAgain) {
  // Both ways of storing a line are tried, since each must cope with arrays that have no room
  // left.
  const struct {
    const char* name;
    void (*store)(TJGdata&);
  } cases[] = {
      {"reader", [](TJGdata& d) { ParseTempLine(d, u"0 0 1 1"); }},
      {"append", [](TJGdata& d) { d.A_Line(0, 0, 1, 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    // These lines end at x 2 and the later one at x 1, so a leftover record would be told apart
    // from the new one.
    for (int i = 0; i < 5; ++i) d.A_Line(0, 0, 2, 2);
    d.DataFree();
    c.store(d);
    ASSERT_EQ(d.EntLineN, 1);
    EXPECT_EQ(d.EntLine.size(), 1u);
    EXPECT_EQ(d.EntNo.size(), 1u);
    EXPECT_EQ(d.EntLine[0].x2, 1.0);
  }
}

// The size is the count; the first block of room holds 1000 entries, and a larger list takes
// what its allocator deems worth taking.
TEST(TJGdataTest, SetEntNoGrowsItsRoomInBlocks) {
  struct {
    int entries;
    size_t expectedRoom;  // 0: any room that holds them
  } cases[] = {{1, 1000}, {999, 1000}, {1000, 1000}, {1001, 0}, {2000, 0}, {2001, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entries);
    TJGdata d;
    // The kinds run through 1 to 15 and start over: with 1001 entries the last index is 1000, and
    // 1000 % 15 = 10 gives kind 11.
    for (int i = 0; i < c.entries; ++i) d.SetEntNo(1 + i % 15, i);
    EXPECT_EQ(d.EntN, c.entries);
    EXPECT_EQ(d.EntNo.size(), static_cast<size_t>(c.entries));
    if (c.expectedRoom != 0) {
      EXPECT_EQ(d.EntNo.capacity(), c.expectedRoom);
    }
    EXPECT_EQ(d.EntNo[c.entries - 1].yn, 1 + (c.entries - 1) % 15);
    EXPECT_EQ(d.EntNo[c.entries - 1].no, c.entries - 1);
    EXPECT_EQ(d.EntNo[0].yn, 1);
    EXPECT_EQ(d.EntNo[0].no, 0);
  }
}

TEST(TJGdataTest, SetEntAttrCopiesTheSevenCurrentValues) {
  TJGdata d;
  // The seven values all differ, so two fields copied into each other's place would show.
  d.w_IPNo = 3;
  d.w_LGrp = 4;
  d.w_Lay = 5;
  d.w_Col = 6;
  d.w_Ltp = 7;
  d.w_Wid = 8;
  d.w_Attr = 20;
  TJwwEntAttr at;
  d.SetEntAttr(at);
  ExpectAttr(at, TJwwEntAttr{3, 4, 5, 6, 7, 8, 20});
}

TEST(TJGdataTest, CopyEntAttrCopiesAllSevenFields) {
  TJwwEntAttr a1;
  const TJwwEntAttr a2{11, 12, 13, 14, 15, 16, 17};
  // The first argument is the destination; the source is const and stays as it was.
  TJGdata::CopyEntAttr(a1, a2);
  ExpectAttr(a1, a2);
}

}  // namespace
}  // namespace dimline
