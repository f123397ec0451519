// Read a generated exchange file, send every entity back and read the answer again: what the line
// formats carry must come back unchanged, in both encodings of the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "host/jg_data.h"
#include "host/jg_internals.h"
#include "io/number_write.h"
#include "io/text_lines.h"
#include "test_support.h"
#include "util/encoding.h"
#include "util/files.h"

namespace dimline {
namespace {

using Lines = std::vector<std::u16string>;

// The host's text-style table; the answer does not carry it, the host keeps it.
const Lines kStyleTable = {
    u"hcw 1 2 2.5 3 3.5 4 5 6 7 10",
    u"hch 1 2 2.5 3 3.5 4 5 6 7 10",
    u"hcd 0 0 0.5 0 0.25 1 0 0 2 0",
    u"hcc 1 2 3 4 5 6 7 8 9 2",
};

// Builds a random but reproducible exchange file. Build writes the header, the style table and 600
// picks; a picker adds the attribute lines of its entity first and the entity after them, since
// attributes act on what follows. The values stay inside what the answer can carry, so that a
// difference after the round trip is a real loss.
class CorpusWriter {
 public:
  explicit CorpusWriter(unsigned seed) : rng_(seed) {}

  Lines Build() {
    lines_ = {u"hk 0", u"hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", u"bz"};
    lines_.insert(lines_.end(), kStyleTable.begin(), kStyleTable.end());
    // With no width line read, entities go out without lw; an explicit 0 gives them a width that
    // can be compared.
    Add(u"lw0");
    for (int k = 0; k < 600; ++k) {
      switch (Pick(12)) {
        case 0:
          Pens();
          Bits();
          Add(Reals(u"", {Real(), Real(), Real(), Real()}));
          break;
        case 1:
          Polyline();
          break;
        case 2:
          Pens();
          Bits();
          Add(Reals(u"ci ", {Real(), Real(), Positive()}));
          break;
        case 3:
          Pens();
          Bits();
          Add(Reals(u"ci ", {Real(), Real(), Positive(), Real(), Real(), Positive(), Real()}));
          break;
        case 4:
          Text();
          break;
        case 5:
          Point();
          break;
        case 6:
          Dimension();
          break;
        case 7:
          // Blocks are read but not sent back, so ExpectedOrder leaves them out.
          Add(u"BL 1 2 door");
          break;
        default:
          Solid();
          break;
      }
    }
    return lines_;
  }

 private:
  std::mt19937 rng_;
  Lines lines_;

  int32_t Pick(uint32_t n) { return static_cast<int32_t>(rng_() % n); }
  void Add(std::u16string line) { lines_.push_back(std::move(line)); }
  // Values of at most 15 significant digits survive the general format unchanged.
  double Real() { return static_cast<double>(Pick(2000001) - 1000000) / 1000.0; }
  // From 0.01 to 1000 in hundredths, never 0, for radii, sizes and factors.
  double Positive() { return static_cast<double>(Pick(100000) + 1) / 100.0; }

  // The keyword brings its own trailing space; an empty keyword makes a plain line of coordinates
  // without a leading space.
  static std::u16string Reals(std::u16string_view keyword, std::initializer_list<double> values) {
    std::u16string line(keyword);
    bool first = true;
    for (double v : values) {
      if (!first) line += u' ';
      first = false;
      AppendFloat(line, v);
    }
    return line;
  }

  void KeywordInt(std::u16string_view keyword, int32_t v) {
    std::u16string line(keyword);
    AppendInt(line, v);
    Add(std::move(line));
  }

  // Changes some of the pen and layer attributes, as the host writes them before an entity.
  void Pens() {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    if (Pick(3) == 0) Add(std::u16string(u"lg") + kHex[Pick(16)]);
    if (Pick(3) == 0) Add(std::u16string(u"ly") + kHex[Pick(16)]);
    // Half the colours are 1 to 9, half 101 to 116. Colour 10 is left out here because it travels
    // with a fill value, which Solid writes.
    if (Pick(3) == 0) KeywordInt(u"lc", Pick(2) == 0 ? Pick(9) + 1 : Pick(16) + 101);
    if (Pick(4) == 0) KeywordInt(u"lt", Pick(9) + 1);
    if (Pick(4) == 0) KeywordInt(u"lw", Pick(5));
  }

  // Attribute bits for the next entity; "z4" and "z5" never together.
  void Bits() {
    if (Pick(3) != 0) return;
    if (Pick(2) == 0) Add(u"z1");
    if (Pick(2) == 0) Add(u"z2");
    if (Pick(2) == 0) Add(u"z3");
    const int32_t last = Pick(3);
    if (last == 1) Add(u"z4");
    if (last == 2) Add(u"z5");
  }

  void Polyline() {
    Pens();
    Add(u"pl");
    const int32_t n = Pick(4) + 1;
    for (int32_t k = 0; k < n; ++k) {
      Bits();
      Add(Reals(u"", {Real(), Real(), Real(), Real()}));
    }
    Add(u"#");
  }

  void Style() {
    // One third free styles, one third numbered ones, one third no line, which leaves the previous
    // style in force. Spacing steps of a quarter are exact in binary.
    if (Pick(3) == 0) {
      Add(Reals(u"cn0 ", {Positive(), Positive(), static_cast<double>(Pick(5)) / 4,
                          static_cast<double>(Pick(9) + 1)}));
    } else if (Pick(2) == 0) {
      KeywordInt(u"cn", Pick(10) + 1);
    }
    if (Pick(3) == 0) KeywordInt(u"cc", Pick(9));
    static const char16_t* const kFonts[] = {u"cn\"$<ＭＳ 明朝>", u"cn\"$<Arial Narrow>",
                                             u"cn\"$<ＭＳ ゴシック>"};
    if (Pick(3) == 0) Add(kFonts[Pick(3)]);
  }

  std::u16string Content() {
    // Spaces at both ends, a quote inside the text, an equals sign and half-width kana each test
    // the reading of a text. All of them must exist in CP932, because the same corpus is also
    // written as ANSI.
    static const char16_t* const kTexts[] = {u"寸法 1,234.5",    u"A",         u"  前後に空白  ",
                                             u"引用符\"と=記号", u"ｶﾀｶﾅ ﾃｷｽﾄ", u"x = 5"};
    return kTexts[Pick(6)];
  }

  void Text() {
    Pens();
    Style();
    Bits();
    static const char16_t* const kKinds[] = {u"ch ", u"cv ", u"cs ", u"cr ", u"co ",
                                             u"cp ", u"ct ", u"ck ", u"cz ", u"c2 "};
    std::u16string line = Reals(kKinds[Pick(10)], {Real(), Real(), Positive(), Real()});
    line += u" \"";
    line += Content();
    Add(std::move(line));
  }

  void Point() {
    if (Pick(2) == 0) KeywordInt(u"pn", Pick(9) + 1);
    Pens();
    Bits();
    if (Pick(2) == 0) {
      Add(Reals(u"pt ", {Real(), Real()}));
    } else {
      std::u16string line = Reals(u"pt ", {Real(), Real(), Positive(), Real()});
      line += u' ';
      AppendInt(line, Pick(19) - 7);
      Add(std::move(line));
    }
  }

  // Attribute bits before a dimension mark its line on reading, not the dimension, so none here.
  void Dimension() {
    Pens();
    Style();
    Add(u"msg");
    // The first x is at most 1000 and the second at least 1000, so the dimension line does not run
    // from right to left.
    Add(Reals(u"", {Real(), Real(), Real() + 2000, Real()}));
    std::u16string line = Reals(u"cs ", {Real(), Real(), Positive(), Real()});
    line += u" \"";
    line += Pick(2) == 0 ? Content() : u"12.5";
    Add(std::move(line));
  }

  void Solid() {
    if (Pick(2) == 0) {
      // The fill is any 24-bit value, 0 to 16777215. It stays in force for later solids until Pens
      // happens to write another colour.
      KeywordInt(u"lc10 ", Pick(16777216));
    } else {
      Pens();
    }
    Bits();
    const double x = Real();
    const double y = Real();
    switch (Pick(7)) {
      case 0:
        Add(Reals(u"sl ", {x, y, x + 1, y + 2}));
        break;
      case 1:
        Add(Reals(u"sl ", {x, y, x + 1, y, x, y + 1}));
        break;
      case 2:
        Add(Reals(u"sl ", {x, y, x + 1, y, x + 1, y + 1, x, y + 1}));
        break;
      case 3: {
        // Only codes the send accepts, here and for se below: a refused solid would be missing
        // from the answer while ExpectedOrder still lists it.
        static constexpr int32_t kCodes[] = {-1, 0, 5, 100};
        std::u16string line = Reals(u"sc ", {x, y, Positive(), Positive(), Real(), Real(), Real()});
        line += u' ';
        AppendInt(line, kCodes[Pick(4)]);
        Add(std::move(line));
        break;
      }
      case 4: {
        std::u16string line = Reals(u"se ", {x, y, Positive(), Positive(), Real(), Real(), Real()});
        line += Pick(2) == 0 ? u" 0" : u" 100";
        Add(std::move(line));
        break;
      }
      default: {
        // r is at least 1.01 and the last value half of it, so that stays above 0 and below r.
        const double r = Positive() + 1;
        Add(Reals(Pick(2) == 0 ? u"so " : u"sg ",
                  {x, y, r, Positive(), Real(), Real(), Real(), r / 2}));
        break;
      }
    }
  }
};

// Both forms hold the same text with CRLF after each line. The UTF-8 one starts with the byte
// order mark, the ANSI one has none, and the reader's MojiCode is expected to tell them apart.
std::string Encode(const Lines& lines, bool utf8) {
  std::u16string text;
  for (const std::u16string& line : lines) {
    text += line;
    text += u"\r\n";
  }
  return utf8 ? "\xEF\xBB\xBF" + Utf16ToUtf8(text) : Utf16ToAnsi(text);
}

struct Entity {
  int32_t yn;
  int32_t no;
};

// Every entity the answer sends, in the order it sends them: all but the grouped lines in reading
// order, then each group's lines.
std::vector<Entity> ExpectedOrder(const TJGdata& d) {
  std::vector<Entity> out;
  // A std::map walks its keys in ascending order, which is the order in which S_EntAllp sends the
  // groups. Lines inside a group keep their reading order.
  std::map<int32_t, std::vector<Entity>> groups;
  for (int32_t p = 0; p < d.EntN; ++p) {
    const TJwwEntNo& en = d.EntNo[static_cast<size_t>(p)];
    if (en.yn == kEntBlk) continue;
    if (en.yn == kEntLine && d.EntLine[static_cast<size_t>(en.no)].CrvNo > 0) {
      groups[d.EntLine[static_cast<size_t>(en.no)].CrvNo].push_back({en.yn, en.no});
    } else {
      out.push_back({en.yn, en.no});
    }
  }
  for (const auto& [crv, lines] : groups) out.insert(out.end(), lines.begin(), lines.end());
  return out;
}

// Which pen values an entity's commands carry besides its layers, colour and attribute bits.
constexpr int kLtp = 1;
// The values are bits, so a caller can pass both, one or 0 for neither.
constexpr int kWid = 2;

// The host's point number is not sent back, nor a line type or width for the kinds that go out
// without them.
void ExpectSameAttr(const TJwwEntAttr& a, const TJwwEntAttr& b, int carried = kLtp | kWid) {
  EXPECT_EQ(a.LGrp, b.LGrp);
  EXPECT_EQ(a.Lay, b.Lay);
  EXPECT_EQ(a.Col, b.Col);
  // Skipped when the kind sends no line type: the second read then holds whatever an earlier
  // entity left in force.
  if ((carried & kLtp) != 0) {
    EXPECT_EQ(a.Ltp, b.Ltp);
  }
  if ((carried & kWid) != 0) {
    EXPECT_EQ(a.Wid, b.Wid);
  }
  EXPECT_EQ(a.Attr, b.Attr);
}

// Texts send neither line type nor width, hence the 0. The numbers are compared exactly, because
// the decimals in the corpus are short enough to survive printing.
void ExpectSameText(const TJwwEntText& a, const TJwwEntText& b) {
  ExpectSameAttr(a.att, b.att, 0);
  EXPECT_EQ(a.no, b.no);
  EXPECT_EQ(a.cc, b.cc);
  EXPECT_EQ(a.cn, b.cn);
  EXPECT_EQ(a.mw, b.mw);
  EXPECT_EQ(a.mh, b.mh);
  EXPECT_EQ(a.md, b.md);
  EXPECT_EQ(a.x1, b.x1);
  EXPECT_EQ(a.y1, b.y1);
  EXPECT_EQ(a.x2, b.x2);
  EXPECT_EQ(a.y2, b.y2);
  EXPECT_EQ(a.fo, b.fo);
  EXPECT_EQ(a.st, b.st);
}

// Serves both TJwwEntSldC and TJwwEntSldD through the member names they share; fl and ri, which
// differ, are left to the caller.
template <class Record>
void ExpectSameArea(const Record& a, const Record& b, int carried) {
  ExpectSameAttr(a.att, b.att, carried);
  EXPECT_EQ(a.cx, b.cx);
  EXPECT_EQ(a.cy, b.cy);
  EXPECT_EQ(a.cr, b.cr);
  EXPECT_EQ(a.he, b.he);
  EXPECT_EQ(a.ka, b.ka);
  EXPECT_EQ(a.sa, b.sa);
  EXPECT_EQ(a.da, b.da);
}

// The fill colour travels only with colour 10; any other colour leaves the host's fill alone.
void ExpectSameFill(const TJwwEntAttr& att, int32_t a, int32_t b) {
  if (att.Col == 10) {
    EXPECT_EQ(a, b);
  }
}

// Compares one entity from each read by kind. The ASSERT only leaves this function, so the caller
// has to look at HasFailure itself. groupMap gathers, over all calls, which group of the first
// read became which group of the second.
void ExpectSameEntity(const TJGdata& d1, Entity e1, const TJGdata& d2, Entity e2,
                      std::map<int32_t, int32_t>& groupMap) {
  ASSERT_EQ(e1.yn, e2.yn);
  const auto i = static_cast<size_t>(e1.no);
  const auto k = static_cast<size_t>(e2.no);
  switch (e1.yn) {
    case kEntLine: {
      const TJwwEntLine& a = d1.EntLine[i];
      const TJwwEntLine& b = d2.EntLine[k];
      ExpectSameAttr(a.att, b.att);
      EXPECT_EQ(a.x1, b.x1);
      EXPECT_EQ(a.y1, b.y1);
      EXPECT_EQ(a.x2, b.x2);
      EXPECT_EQ(a.y2, b.y2);
      EXPECT_EQ(a.CrvNo > 0, b.CrvNo > 0);
      if (a.CrvNo > 0) {
        // The numbers may change, the membership may not. emplace keeps the first pairing, so if
        // group 4 once came back as 2, a later line of 4 that comes back in 3 fails.
        const auto [it, added] = groupMap.emplace(a.CrvNo, b.CrvNo);
        EXPECT_EQ(it->second, b.CrvNo) << "a group comes back as one group";
      }
      break;
    }
    case kEntCirc:
      ExpectSameAttr(d1.EntCirc[i].att, d2.EntCirc[k].att);
      EXPECT_EQ(d1.EntCirc[i].cx, d2.EntCirc[k].cx);
      EXPECT_EQ(d1.EntCirc[i].cy, d2.EntCirc[k].cy);
      EXPECT_EQ(d1.EntCirc[i].cr, d2.EntCirc[k].cr);
      break;
    case kEntArc: {
      const TJwwEntArc& a = d1.EntArc[i];
      const TJwwEntArc& b = d2.EntArc[k];
      ExpectSameAttr(a.att, b.att);
      EXPECT_EQ(a.cx, b.cx);
      EXPECT_EQ(a.cy, b.cy);
      EXPECT_EQ(a.cr, b.cr);
      EXPECT_EQ(a.sa, b.sa);
      EXPECT_EQ(a.ea, b.ea);
      EXPECT_EQ(a.he, b.he);
      EXPECT_EQ(a.ka, b.ka);
      break;
    }
    case kEntText:
      ExpectSameText(d1.EntText[i], d2.EntText[k]);
      break;
    case kEntPnt:
      ExpectSameAttr(d1.EntPnt[i].att, d2.EntPnt[k].att, kWid);
      EXPECT_EQ(d1.EntPnt[i].px, d2.EntPnt[k].px);
      EXPECT_EQ(d1.EntPnt[i].py, d2.EntPnt[k].py);
      break;
    case kEntMark: {
      const TJwwEntMark& a = d1.EntMark[i];
      const TJwwEntMark& b = d2.EntMark[k];
      ExpectSameAttr(a.att, b.att, kWid);
      EXPECT_EQ(a.px, b.px);
      EXPECT_EQ(a.py, b.py);
      EXPECT_EQ(a.bai, b.bai);
      EXPECT_EQ(a.ang, b.ang);
      EXPECT_EQ(a.cod, b.cod);
      break;
    }
    case kEntDim: {
      const TJwwEntDim& a = d1.EntDim[i];
      const TJwwEntDim& b = d2.EntDim[k];
      ExpectSameAttr(a.att, b.att);
      // A dimension has attributes of its own besides those of its line and its text, and all
      // three must agree.
      ExpectSameAttr(a.lin.att, b.lin.att);
      EXPECT_EQ(a.lin.x1, b.lin.x1);
      EXPECT_EQ(a.lin.y1, b.lin.y1);
      EXPECT_EQ(a.lin.x2, b.lin.x2);
      EXPECT_EQ(a.lin.y2, b.lin.y2);
      ExpectSameText(a.txt, b.txt);
      break;
    }
    case kEntSld2: {
      const TJwwEntSld2& a = d1.EntSld2[i];
      const TJwwEntSld2& b = d2.EntSld2[k];
      ExpectSameAttr(a.att, b.att, kWid);
      ExpectSameFill(a.att, a.Color, b.Color);
      EXPECT_EQ(a.x1, b.x1);
      EXPECT_EQ(a.y2, b.y2);
      break;
    }
    case kEntSld3: {
      const TJwwEntSld3& a = d1.EntSld3[i];
      const TJwwEntSld3& b = d2.EntSld3[k];
      ExpectSameAttr(a.att, b.att, 0);
      ExpectSameFill(a.att, a.Color, b.Color);
      EXPECT_EQ(a.x1, b.x1);
      EXPECT_EQ(a.x2, b.x2);
      EXPECT_EQ(a.y3, b.y3);
      break;
    }
    case kEntSld4: {
      const TJwwEntSld4& a = d1.EntSld4[i];
      const TJwwEntSld4& b = d2.EntSld4[k];
      ExpectSameAttr(a.att, b.att, 0);
      ExpectSameFill(a.att, a.Color, b.Color);
      EXPECT_EQ(a.x1, b.x1);
      EXPECT_EQ(a.y2, b.y2);
      EXPECT_EQ(a.x3, b.x3);
      EXPECT_EQ(a.y4, b.y4);
      break;
    }
    case kEntSldC:
    case kEntSldE: {
      // Both kinds use the same record type in separate arrays; only kEntSldE sends a width.
      const TJwwEntSldC& a = e1.yn == kEntSldC ? d1.EntSldC[i] : d1.EntSldE[i];
      const TJwwEntSldC& b = e1.yn == kEntSldC ? d2.EntSldC[k] : d2.EntSldE[k];
      ExpectSameArea(a, b, e1.yn == kEntSldE ? kWid : 0);
      ExpectSameFill(a.att, a.Color, b.Color);
      EXPECT_EQ(a.fl, b.fl);
      break;
    }
    case kEntSldO:
    case kEntSldG: {
      const TJwwEntSldD& a = e1.yn == kEntSldO ? d1.EntSldO[i] : d1.EntSldG[i];
      const TJwwEntSldD& b = e1.yn == kEntSldO ? d2.EntSldO[k] : d2.EntSldG[k];
      ExpectSameArea(a, b, 0);
      ExpectSameFill(a.att, a.Color, b.Color);
      EXPECT_EQ(a.ri, b.ri);
      break;
    }
    default:
      FAIL() << "unexpected kind " << e1.yn;
  }
}

// Each attribute line of the answer changes the value of its kind, but for the layer that the
// host takes afresh after every layer group.
void ExpectOnlyChanges(const Lines& lines) {
  // Holds the last line of each kind; colour and fill are kept apart because an lc10 line sets two
  // values at once.
  std::map<std::u16string, std::u16string> last;
  std::optional<std::u16string> colour;
  std::optional<std::u16string> fill;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::u16string& line = lines[n];
    SCOPED_TRACE(testing::Message() << "answer line " << n);
    std::u16string kind;
    // Has to come before the plain lc test, which would also match. The line is a repeat only if
    // colour 10 is in force with the same fill: lc10 255, lc3, lc10 255 is fine.
    if (line.rfind(u"lc10 ", 0) == 0) {
      EXPECT_FALSE(colour == u"10" && fill == line.substr(5)) << "fill colour sent again";
      colour = u"10";
      fill = line.substr(5);
      continue;
    }
    if (line.rfind(u"lc", 0) == 0) {
      EXPECT_NE(colour, line.substr(2)) << "colour sent again";
      colour = line.substr(2);
      continue;
    }
    // Fonts share the prefix cn with text styles. Without a kind of their own, a font between two
    // cn3 lines would hide that the second is a repeat.
    if (line.rfind(u"cn\"", 0) == 0) {
      kind = u"font";
    } else {
      for (std::u16string_view k : {u"lg", u"ly", u"lt", u"lw", u"cn", u"cc", u"pn"}) {
        if (line.rfind(k, 0) == 0) kind = std::u16string(k);
      }
    }
    if (kind.empty()) continue;
    const auto it = last.find(kind);
    if (it != last.end()) {
      EXPECT_NE(it->second, line) << "attribute sent again";
    }
    last[kind] = line;
    // Forgets the layer, so lg1, ly2, lg3, ly2 passes although ly2 appears twice.
    if (kind == u"lg") last.erase(u"ly");
  }
}

struct RoundTrip {
  std::string savedBytes;
  Lines savedLines;
};

// Reads the corpus, sends its entities, saves over the same path and parses that answer into a
// second object. Uses EXPECT with early returns, because gtest's ASSERT macros work only in
// functions that return void.
RoundTrip CheckRoundTrip(const Lines& corpus, bool utf8) {
  test::ScratchDir dir;
  const std::u16string path = dir.Path(u"JWC_TEMP.TXT");
  test::WriteBytes(path, Encode(corpus, utf8));

  TJGdata first;
  first.OpenTempFile(path);
  EXPECT_EQ(first.MojiCode, utf8);
  // The corpus holds 600 picks, so this guards against a run that passes because little was read.
  EXPECT_GT(first.EntN, 500);
  first.S_Init();
  first.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_TRUE(first.SaveTempFile(path));

  RoundTrip result;
  result.savedBytes = test::ReadBytes(path);
  const std::optional<TextFile> saved = DecodeTextBytes(result.savedBytes);
  EXPECT_TRUE(saved.has_value());
  if (saved) result.savedLines = saved->lines;

  // The host reads the answer with its own style table in force; a read of the file itself would
  // start afresh, so the answer's bytes are parsed after the table.
  TJGdata second;
  for (const std::u16string& line : kStyleTable) ParseTempLine(second, line);
  EXPECT_TRUE(ParseTempText(second, result.savedBytes));
  EXPECT_EQ(second.MojiCode, utf8);
  EXPECT_TRUE(second.Zusun);

  const std::vector<Entity> expected = ExpectedOrder(first);
  EXPECT_EQ(second.EntN, static_cast<int32_t>(expected.size()));
  // Positions would no longer pair up, and EntNo could be indexed past its end.
  if (second.EntN != static_cast<int32_t>(expected.size())) return result;
  std::map<int32_t, int32_t> groupMap;
  std::map<int32_t, int32_t> reverseMap;
  for (size_t p = 0; p < expected.size(); ++p) {
    SCOPED_TRACE(testing::Message() << "entity " << p << " of kind " << expected[p].yn);
    const TJwwEntNo& en = second.EntNo[p];
    ExpectSameEntity(first, expected[p], second, Entity{en.yn, en.no}, groupMap);
    // Stops at the first differing entity, since an attribute that went wrong stays in force and
    // could fail many later ones too.
    if (testing::Test::HasFailure()) return result;
  }
  // groupMap shows that no group was split; turning it round shows that no two were joined. If 3
  // and 5 both became 2, the second emplace would not add.
  for (const auto& [from, to] : groupMap) {
    const auto [it, added] = reverseMap.emplace(to, from);
    EXPECT_TRUE(added) << "two groups merged into group " << to;
  }
  ExpectOnlyChanges(result.savedLines);
  return result;
}

TEST(RoundTrip, EveryEntityKindComesBackInBothEncodings) {
  for (unsigned seed : {7u, 11u}) {
    SCOPED_TRACE(seed);
    const Lines corpus = CorpusWriter(seed).Build();
    const RoundTrip utf8 = CheckRoundTrip(corpus, true);
    const RoundTrip ansi = CheckRoundTrip(corpus, false);
    ASSERT_FALSE(HasFailure());
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(utf8.savedBytes.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 answers start with the mark";
    EXPECT_NE(ansi.savedBytes.rfind("\xEF\xBB\xBF", 0), 0u);
    EXPECT_NE(ansi.savedBytes.find("\x90\xA1\x96\x40"), std::string::npos)
        << "the ANSI answer holds 寸法 in CP932";
    EXPECT_EQ(utf8.savedLines, ansi.savedLines) << "both encodings carry the same text";
    // The equality above would also hold if both answers had lost their Japanese text in the same
    // way.
    bool hasJapanese = false;
    for (const std::u16string& line : ansi.savedLines) {
      if (line.find(u"寸法") != std::u16string::npos) hasJapanese = true;
    }
    EXPECT_TRUE(hasJapanese);
  }
}

}  // namespace
}  // namespace dimline
