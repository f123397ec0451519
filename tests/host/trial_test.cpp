#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "drawing_support.h"
#include "host/answer_file.h"
#include "host/jg_data.h"
#include "host/jg_internals.h"
#include "test_support.h"

namespace dimline {

// Polyline segments compare by their points, for the record's comparison.
static bool operator==(const TJwwPLine& a, const TJwwPLine& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

static bool operator==(const TJwwNotSent& a, const TJwwNotSent& b) {
  return a.yn == b.yn && a.no == b.no && a.place == b.place && a.reason == b.reason;
}

namespace {

using test::Lines;
using test::SentLines;

// Every field of the writer's record, by name. A field added to the record and not here stops
// this file from compiling, and the test below then asks for a command that changes it.
auto FieldsOf(const detail::WriterRecord& r) {
  const auto& [w_FlgLGrp, w_FlgLay, w_FlgCol, w_FlgLtp, w_FlgWid, w_FlgMjs, w_FlgMbs, w_FlgFont,
               w_FlgPCol, w_FlgSCol, w_IPNo, w_LGrp, w_Lay, w_Col, w_Ltp, w_Wid, w_Mjs, w_MjsW,
               w_MjsH, w_MjsD, w_MjsC, w_Mbs, w_Font, w_Attr, w_CrvNo, w_CrvFl, w_DimFl, w_PtCol,
               w_SlCol, t_PLineN, t_PLine, t_Refused, t_DroppedN, t_NotSent] = r;
  return std::tie(w_FlgLGrp, w_FlgLay, w_FlgCol, w_FlgLtp, w_FlgWid, w_FlgMjs, w_FlgMbs, w_FlgFont,
                  w_FlgPCol, w_FlgSCol, w_IPNo, w_LGrp, w_Lay, w_Col, w_Ltp, w_Wid, w_Mjs, w_MjsW,
                  w_MjsH, w_MjsD, w_MjsC, w_Mbs, w_Font, w_Attr, w_CrvNo, w_CrvFl, w_DimFl, w_PtCol,
                  w_SlCol, t_PLineN, t_PLine, t_Refused, t_DroppedN, t_NotSent);
}

constexpr std::string_view kFieldNames[] = {
    "w_FlgLGrp", "w_FlgLay",  "w_FlgCol",  "w_FlgLtp",  "w_FlgWid",   "w_FlgMjs", "w_FlgMbs",
    "w_FlgFont", "w_FlgPCol", "w_FlgSCol", "w_IPNo",    "w_LGrp",     "w_Lay",    "w_Col",
    "w_Ltp",     "w_Wid",     "w_Mjs",     "w_MjsW",    "w_MjsH",     "w_MjsD",   "w_MjsC",
    "w_Mbs",     "w_Font",    "w_Attr",    "w_CrvNo",   "w_CrvFl",    "w_DimFl",  "w_PtCol",
    "w_SlCol",   "t_PLineN",  "t_PLine",   "t_Refused", "t_DroppedN", "t_NotSent"};

// Calls same(name, equal) for each field of two records.
template <class F>
void CompareFields(const detail::WriterRecord& a, const detail::WriterRecord& b, F&& same) {
  const auto fa = FieldsOf(a);
  const auto fb = FieldsOf(b);
  static_assert(std::tuple_size_v<decltype(fa)> == std::size(kFieldNames));
  [&]<size_t... I>(std::index_sequence<I...>) {
    (same(kFieldNames[I], std::get<I>(fa) == std::get<I>(fb)), ...);
  }
  (std::make_index_sequence<std::size(kFieldNames)>());
}

// A selection of one line, read with widths, the reader left inside a polyline group.
void ReadSelection(TJGdata& d) {
  ASSERT_TRUE(d.OpenTempText(test::HostFile(
      {u"lg0", u"ly0", u"lc1", u"lt1", u"lw1", u"z3", u"0 0 0 1000", u"pl", u"100 0 200 0"})));
  d.S_Init();
}

// The commands of a trial that change every field of the record: attribute commands, lines of the
// reader's groups, a polyline collected, a dropped entity, and last a refusal of memory.
void ChangeEverything(TJGdata& d) {
  d.S_LGrp(3);
  d.S_Lay(4);
  d.S_Col(5, 0);
  d.S_Ltp(2, 0);
  d.S_Wid(7);
  d.S_Mjs(0, 4.5, 5.5, 0.5, 3, 0);
  d.S_Mbs(5);
  d.S_Font(u"<ＭＳ 明朝>");
  d.S_PCol(6, 0);
  d.S_SColRGB(1, 2, 3);
  ParseTempLine(d, u"hhp3");
  ParseTempLine(d, u"z1");
  ParseTempLine(d, u"pl");
  ParseTempLine(d, u"msg");
  d.S_PLineSet(0, 0, 10, 0);
  d.S_Line(5, 5, 5, 5);
  // A text longer than any buffer can hold is refused before anything of it is read.
  const char16_t unit = u'x';
  d.SendMem(std::u16string_view(&unit, static_cast<size_t>(PTRDIFF_MAX) / 2));
}

TEST(Trial, PutsBackEveryFieldOfTheWriterRecord) {
  TJGdata d;
  ReadSelection(d);
  const detail::WriterRecord before = detail::TJGdataAccess::Writer(d);
  const TJwwEntLine selected = d.EntLine[0];
  ASSERT_TRUE(before.w_CrvFl) << "the reader is left inside its group";

  const bool isTried = d.Trial([&] {
    ChangeEverything(d);
    d.EntLine[0].y2 = 4000;
    CompareFields(before, detail::TJGdataAccess::Writer(d), [](std::string_view name, bool equal) {
      EXPECT_FALSE(equal) << name << " is not changed by the trial's commands";
    });
  });

  EXPECT_TRUE(isTried);
  CompareFields(before, detail::TJGdataAccess::Writer(d), [](std::string_view name, bool equal) {
    EXPECT_TRUE(equal) << name << " is not put back";
  });
  EXPECT_EQ(d.EntLine[0].y2, selected.y2);
  EXPECT_EQ(d.EntLine[0].att, selected.att);
  EXPECT_EQ(d.SentLineN(), 0);
}

// After a trial the commands send what they would have sent without it, line for line, and the
// answer is written: nothing of the trial's record, output or refusal is left.
TEST(Trial, LeavesTheAnswerAsWithoutIt) {
  TJGdata tried;
  TJGdata plain;
  ReadSelection(tried);
  ReadSelection(plain);
  const auto answer = [](TJGdata& d) {
    d.SendMem(u"hd");
    d.S_LGrp(3);
    d.S_Lay(4);
    d.S_Col(5, 0);
    d.S_Mjs(0, 4.5, 5.5, 0.5, 3, 0);
    d.S_Font(u"<ＭＳ 明朝>");
    d.S_Line(0, 0, 0, d.EntLine[0].y2);
  };
  tried.SendMem(u"hd");
  plain.SendMem(u"hd");
  ASSERT_TRUE(tried.Trial([&] {
    EXPECT_EQ(tried.SentLineN(), 0) << "the trial's output holds its own lines only";
    answer(tried);
    tried.EntLine[0].y2 = 4000;
    ChangeEverything(tried);
  }));
  answer(tried);
  answer(plain);

  const Lines expected = SentLines(plain);
  EXPECT_EQ(SentLines(tried), expected);
  EXPECT_EQ(expected.back(), u"0 0 0 1000");
  std::string triedBytes, plainBytes;
  EXPECT_TRUE(AnswerBytes(tried, triedBytes));
  EXPECT_TRUE(AnswerBytes(plain, plainBytes));
  EXPECT_EQ(triedBytes, plainBytes);
}

TEST(Trial, PutsBackWhenTheRunThrowsAndInsideAnother) {
  TJGdata d;
  ReadSelection(d);
  d.SendMem(u"hd");
  const detail::WriterRecord before = detail::TJGdataAccess::Writer(d);
  const auto unchanged = [](std::string_view name, bool equal) {
    EXPECT_TRUE(equal) << name << " is not put back";
  };

  EXPECT_THROW(d.Trial([&] {
    d.S_LGrp(9);
    d.EntLine[0].x2 = 7;
    throw std::runtime_error("stopped");
  }),
               std::runtime_error);
  CompareFields(before, detail::TJGdataAccess::Writer(d), unchanged);
  EXPECT_EQ(d.EntLine[0].x2, 0);

  EXPECT_TRUE(d.Trial([&] {
    d.S_LGrp(9);
    EXPECT_TRUE(d.Trial([&] {
      d.S_Lay(2);
      d.EntLine[0].x2 = 7;
      EXPECT_EQ(SentLines(d), (Lines{u"ly2"}));
    }));
    EXPECT_EQ(SentLines(d), (Lines{u"lg9"}));
    EXPECT_EQ(d.w_LGrp, 9);
    EXPECT_TRUE(d.w_FlgLay);
    EXPECT_EQ(d.EntLine[0].x2, 0);
  }));
  CompareFields(before, detail::TJGdataAccess::Writer(d), unchanged);
  EXPECT_EQ(SentLines(d), (Lines{u"hd"}));
}

// A state with no selection has no selected line to keep, and its trial still runs.
TEST(Trial, RunsWithoutASelection) {
  TJGdata d;
  d.S_Init();
  bool isRun = false;
  EXPECT_TRUE(d.Trial([&] {
    isRun = true;
    d.S_Line(0, 0, 1, 1);
  }));
  EXPECT_TRUE(isRun);
  EXPECT_EQ(d.SentLineN(), 0);
  EXPECT_TRUE(d.w_FlgLGrp);
}

}  // namespace
}  // namespace dimline
