#include "tool/value_text.h"

#include <gtest/gtest.h>

#include "util/encoding.h"
#include "util/regional.h"

namespace dimline {
namespace {

class ValueText : public ::testing::Test {
 protected:
  void SetUp() override { SetUserSeparators(NumberSeparators{u'.', u','}); }
};

// Options of a row: decimals, rounding and everything else as named; the rest as initial.
struct Row {
  const char* name;
  double len;
  int32_t Precision;
  int32_t Rounding;
  int32_t ZeroShow;
  int32_t UnitKind;
  bool Comma;
  bool AddUnit;
  bool FullWidth;
  std::u16string_view Prefix;
  std::u16string_view Suffix;
  std::u16string_view text;
};

TEST_F(ValueText, Table) {
  const Row cases[] = {
      {"zeros dropped", 1234.5, 3, 2, 0, 0, false, false, false, u"", u"", u"1234.5"},
      {"zeros kept, comma", 1234.5, 3, 2, 1, 0, true, false, false, u"", u"", u"1,234.500"},
      {"0 decimals, half", 1234.5, 0, 2, 0, 0, false, false, false, u"", u"", u"1235"},
      {"0 decimals, truncate", 1234.5, 0, 0, 0, 0, false, false, false, u"", u"", u"1234"},
      {"1 decimal, up", 1234.56, 1, 1, 0, 0, false, false, false, u"", u"", u"1234.6"},
      {"up ignores a tiny remainder", 1234.501, 1, 1, 0, 0, false, false, false, u"", u"",
       u"1234.5"},
      {"metres below the tie", 1234.5, 3, 2, 0, 1, false, true, false, u"", u"", u"1.234ｍ"},
      {"0 decimals, comma", 1234567, 0, 2, 0, 0, true, false, false, u"", u"", u"1,234,567"},
      {"metres trimmed", 2500, 3, 2, 0, 1, false, true, false, u"", u"", u"2.5ｍ"},
      {"full width with prefix", 50, 3, 2, 0, 0, false, false, true, u"R=", u"", u"R=５０"},
      {"unit and suffix", 50, 0, 2, 0, 0, false, true, false, u"", u"(typ.)", u"50mm(typ.)"},
      {"rounds to zero", 0.0004, 3, 2, 0, 0, false, false, false, u"", u"", u"0"},
      {"unit stays half width", 12.5, 1, 2, 0, 0, true, true, true, u"", u"", u"１２．５mm"},
      {"full width grouped", 1234.5, 1, 2, 1, 0, true, false, true, u"", u"", u"１，２３４．５"},
      {"blank prefix counts as empty", 50, 0, 2, 0, 0, false, false, false, u"   ", u"\u3000",
       u"50"},
      {"prefix keeps its space", 50, 0, 2, 0, 0, false, false, false, u" A", u"B ", u" A50B "},
      {"prefix never full width", 7, 0, 2, 0, 0, false, false, true, u"φ1", u"", u"φ1７"},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    DimOptions o;
    o.Precision = row.Precision;
    o.Rounding = row.Rounding;
    o.ZeroShow = row.ZeroShow;
    o.UnitKind = row.UnitKind;
    o.Comma = row.Comma;
    o.AddUnit = row.AddUnit;
    o.FullWidth = row.FullWidth;
    o.Prefix = row.Prefix;
    o.Suffix = row.Suffix;
    EXPECT_EQ(Utf16ToUtf8(DimValueText(row.len, o)), Utf16ToUtf8(row.text));
  }
}

TEST_F(ValueText, StyleChoice) {
  TJGdata JG;
  JG.Mojisyu[1] = TJwwMojisyu{1, 1.5, 0.25, 3};
  JG.Mojisyu[7] = TJwwMojisyu{7, 7.5, 0.75, 9};
  JG.CurMjsW = 2.25;
  JG.CurMjsH = 2.5;
  JG.CurMjsD = 0.5;
  JG.CurMjsC = 6;
  struct {
    const char* name;
    int32_t TextKind;
    int32_t CurMjs;
    TextStyle style;
  } cases[] = {
      {"numbered style", 7, 0, {7, 7, 7.5, 0.75, 9}},
      {"current numbered style", 0, 7, {7, 7, 7.5, 0.75, 9}},
      {"current free style", 0, 0, {0, 2.25, 2.5, 0.5, 6}},
      {"current style beyond 10 counts as 1", 0, 12, {1, 1, 1.5, 0.25, 3}},
      {"negative current style counts as 1", 0, -3, {1, 1, 1.5, 0.25, 3}},
      {"style 1 whatever the current one", 1, 0, {1, 1, 1.5, 0.25, 3}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    JG.CurMjs = row.CurMjs;
    DimOptions o;
    o.TextKind = row.TextKind;
    EXPECT_EQ(ChooseTextStyle(o, JG), row.style);
  }
}

}  // namespace
}  // namespace dimline
