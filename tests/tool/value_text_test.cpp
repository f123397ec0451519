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

// A measured length, the options a row names (the others as below: 3 decimals rounded half up,
// zeros dropped, millimetres, nothing else) and the value text.
struct Row {
  const char* name;
  double len = 0;
  int32_t Precision = 3;
  int32_t Rounding = 2;
  int32_t ZeroShow = 0;
  int32_t UnitKind = 0;
  bool Comma = false;
  bool AddUnit = false;
  bool FullWidth = false;
  std::u16string_view Prefix = {};
  std::u16string_view Suffix = {};
  std::u16string_view text;
};

TEST_F(ValueText, Table) {
  const Row cases[] = {
      {.name = "zeros dropped", .len = 1234.5, .text = u"1234.5"},
      {.name = "zeros kept, comma",
       .len = 1234.5,
       .ZeroShow = 1,
       .Comma = true,
       .text = u"1,234.500"},
      {.name = "0 decimals, half", .len = 1234.5, .Precision = 0, .text = u"1235"},
      {.name = "0 decimals, truncate",
       .len = 1234.5,
       .Precision = 0,
       .Rounding = 0,
       .text = u"1234"},
      {.name = "1 decimal, up", .len = 1234.56, .Precision = 1, .Rounding = 1, .text = u"1234.6"},
      {.name = "up ignores a tiny remainder",
       .len = 1234.501,
       .Precision = 1,
       .Rounding = 1,
       .text = u"1234.5"},
      {.name = "metres below the tie",
       .len = 1234.5,
       .UnitKind = 1,
       .AddUnit = true,
       .text = u"1.234ｍ"},
      {.name = "0 decimals, comma",
       .len = 1234567,
       .Precision = 0,
       .Comma = true,
       .text = u"1,234,567"},
      {.name = "metres trimmed", .len = 2500, .UnitKind = 1, .AddUnit = true, .text = u"2.5ｍ"},
      {.name = "full width with prefix",
       .len = 50,
       .FullWidth = true,
       .Prefix = u"R=",
       .text = u"R=５０"},
      {.name = "unit and suffix",
       .len = 50,
       .Precision = 0,
       .AddUnit = true,
       .Suffix = u"(typ.)",
       .text = u"50mm(typ.)"},
      {.name = "rounds to zero", .len = 0.0004, .text = u"0"},
      {.name = "unit stays half width",
       .len = 12.5,
       .Precision = 1,
       .Comma = true,
       .AddUnit = true,
       .FullWidth = true,
       .text = u"１２．５mm"},
      {.name = "full width grouped",
       .len = 1234.5,
       .Precision = 1,
       .ZeroShow = 1,
       .Comma = true,
       .FullWidth = true,
       .text = u"１，２３４．５"},
      {.name = "blank prefix counts as empty",
       .len = 50,
       .Precision = 0,
       .Prefix = u"   ",
       .Suffix = u"\u3000",
       .text = u"50"},
      {.name = "prefix keeps its space",
       .len = 50,
       .Precision = 0,
       .Prefix = u" A",
       .Suffix = u"B ",
       .text = u" A50B "},
      {.name = "prefix never full width",
       .len = 7,
       .Precision = 0,
       .FullWidth = true,
       .Prefix = u"φ1",
       .text = u"φ1７"},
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
