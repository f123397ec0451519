/*
 * Turns a drawing state into JSON text by walking its fields in one fixed order. DumpJson drives a
 * small writer that holds the text so far and the comma state. For each member, Value picks the
 * JSON form from the C++ type at compile time, and records come back through Object, which reads
 * their keys and members from the kFields tables. Each key must be followed by exactly one value,
 * and each opening bracket by its closing one, because the writer checks neither.
 */
#include "host/jg_dump.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "host/entity_kinds.h"
#include "util/encoding.h"

namespace dimline {

namespace {

// Builds the JSON text: values are appended after their key; the writer adds the commas.
class Json {
 public:
  // Each key of the outer object starts a line.
  void Key(std::string_view key) {
    // The key is an item of its object, so it takes the comma; afterKey_ is set last so that the
    // value that follows takes none.
    Separate();
    // Depth 1 means directly inside the outer brace, so keys of nested records stay on their
    // record's line. The comma is already written, so it ends the previous line.
    if (depth_ == 1) out_ += '\n';
    out_ += '"';
    out_ += key;
    out_ += "\":";
    afterKey_ = true;
  }
  // A record that starts a line keeps long arrays of records readable.
  void Open(char bracket, bool onNewLine = false) {
    // The comma belongs to the enclosing level, so it must be settled before first_ is reset for
    // the new one.
    Separate();
    if (onNewLine) out_ += '\n';
    out_ += bracket;
    first_ = true;
    ++depth_;
  }
  // The closed value is itself an item of the level around it, so first_ becomes false even after
  // an empty array. That lets one flag serve every depth: in [[1,2],[3,4]] the first inner Close
  // leaves it false, and the next Open writes the comma.
  void Close(char bracket) {
    out_ += bracket;
    first_ = false;
    --depth_;
  }

  void Int(long long v) {
    Separate();
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room and its error code is not looked at.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, res.ptr);
  }
  // Shortest text that reads back as the same double; JSON has no infinity or NaN.
  void Real(double v) {
    Separate();
    if (!std::isfinite(v)) {
      out_ += "null";
      return;
    }
    // The shortest form of a double takes at most 24 characters, such as -2.2250738585072014e-308.
    // A whole value has no decimal point: 1.0 is written as 1.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, res.ptr);
  }
  void Bool(bool v) {
    Separate();
    out_ += v ? "true" : "false";
  }
  void Text(std::u16string_view s) {
    Separate();
    out_ += JsonString(s);
  }

  const std::string& str() const { return out_; }

 private:
  // Runs before every key, value and opening bracket. After a key it only clears the flag; first_
  // is already false then, because the key passed through here too.
  void Separate() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (!first_) out_ += ',';
    first_ = false;
  }

  std::string out_;
  // Tells whether the innermost open bracket is still empty.
  bool first_ = true;
  bool afterKey_ = false;
  int depth_ = 0;
};

// One field of a record: its key in the JSON and its member.
template <class Record, class T>
struct Field {
  std::string_view name;
  T Record::*member;
};
// Deduces both types from the member pointer, so the table rows need not spell them.
template <class Record, class T>
constexpr Field<Record, T> F(std::string_view name, T Record::*member) {
  return {name, member};
}

// The fields of each record type, in the order they are written.
template <class Record>
constexpr auto kFields = nullptr;
// The tables are tuples because the member types differ. A record type without a table stays at
// nullptr, which std::apply in Object refuses to compile; a member left out of its table compiles
// and is simply missing from the JSON.
template <>
constexpr auto kFields<TJwwEntAttr> = std::tuple{
    F("IPNo", &TJwwEntAttr::IPNo), F("LGrp", &TJwwEntAttr::LGrp), F("Lay", &TJwwEntAttr::Lay),
    F("Col", &TJwwEntAttr::Col),   F("Ltp", &TJwwEntAttr::Ltp),   F("Wid", &TJwwEntAttr::Wid),
    F("Attr", &TJwwEntAttr::Attr)};
template <>
constexpr auto kFields<TJwwEntLine> = std::tuple{
    F("att", &TJwwEntLine::att), F("CrvNo", &TJwwEntLine::CrvNo), F("x1", &TJwwEntLine::x1),
    F("y1", &TJwwEntLine::y1),   F("x2", &TJwwEntLine::x2),       F("y2", &TJwwEntLine::y2)};
template <>
constexpr auto kFields<TJwwEntCircle> =
    std::tuple{F("att", &TJwwEntCircle::att), F("cx", &TJwwEntCircle::cx),
               F("cy", &TJwwEntCircle::cy), F("cr", &TJwwEntCircle::cr)};
template <>
constexpr auto kFields<TJwwEntArc> =
    std::tuple{F("att", &TJwwEntArc::att), F("cx", &TJwwEntArc::cx), F("cy", &TJwwEntArc::cy),
               F("cr", &TJwwEntArc::cr),   F("sa", &TJwwEntArc::sa), F("ea", &TJwwEntArc::ea),
               F("he", &TJwwEntArc::he),   F("ka", &TJwwEntArc::ka)};
template <>
constexpr auto kFields<TJwwEntText> =
    std::tuple{F("att", &TJwwEntText::att), F("no", &TJwwEntText::no), F("cc", &TJwwEntText::cc),
               F("cn", &TJwwEntText::cn),   F("mw", &TJwwEntText::mw), F("mh", &TJwwEntText::mh),
               F("md", &TJwwEntText::md),   F("x1", &TJwwEntText::x1), F("y1", &TJwwEntText::y1),
               F("x2", &TJwwEntText::x2),   F("y2", &TJwwEntText::y2), F("fo", &TJwwEntText::fo),
               F("st", &TJwwEntText::st)};
template <>
constexpr auto kFields<TJwwEntPnt> =
    std::tuple{F("att", &TJwwEntPnt::att), F("px", &TJwwEntPnt::px), F("py", &TJwwEntPnt::py)};
template <>
constexpr auto kFields<TJwwEntMark> = std::tuple{
    F("att", &TJwwEntMark::att), F("px", &TJwwEntMark::px),   F("py", &TJwwEntMark::py),
    F("bai", &TJwwEntMark::bai), F("ang", &TJwwEntMark::ang), F("cod", &TJwwEntMark::cod)};
// Both lin and txt are records themselves, so they come out as nested objects through their own
// tables.
template <>
constexpr auto kFields<TJwwEntDim> =
    std::tuple{F("att", &TJwwEntDim::att), F("lin", &TJwwEntDim::lin), F("txt", &TJwwEntDim::txt)};
template <>
constexpr auto kFields<TJwwEntBlk> =
    std::tuple{F("att", &TJwwEntBlk::att), F("px", &TJwwEntBlk::px), F("py", &TJwwEntBlk::py),
               F("nam", &TJwwEntBlk::nam)};
template <>
constexpr auto kFields<TJwwEntSld2> = std::tuple{
    F("att", &TJwwEntSld2::att), F("Color", &TJwwEntSld2::Color), F("x1", &TJwwEntSld2::x1),
    F("y1", &TJwwEntSld2::y1),   F("x2", &TJwwEntSld2::x2),       F("y2", &TJwwEntSld2::y2)};
template <>
constexpr auto kFields<TJwwEntSld3> = std::tuple{
    F("att", &TJwwEntSld3::att), F("Color", &TJwwEntSld3::Color), F("x1", &TJwwEntSld3::x1),
    F("y1", &TJwwEntSld3::y1),   F("x2", &TJwwEntSld3::x2),       F("y2", &TJwwEntSld3::y2),
    F("x3", &TJwwEntSld3::x3),   F("y3", &TJwwEntSld3::y3)};
template <>
constexpr auto kFields<TJwwEntSld4> = std::tuple{
    F("att", &TJwwEntSld4::att), F("Color", &TJwwEntSld4::Color), F("x1", &TJwwEntSld4::x1),
    F("y1", &TJwwEntSld4::y1),   F("x2", &TJwwEntSld4::x2),       F("y2", &TJwwEntSld4::y2),
    F("x3", &TJwwEntSld4::x3),   F("y3", &TJwwEntSld4::y3),       F("x4", &TJwwEntSld4::x4),
    F("y4", &TJwwEntSld4::y4)};
template <>
constexpr auto kFields<TJwwEntSldC> = std::tuple{
    F("att", &TJwwEntSldC::att), F("Color", &TJwwEntSldC::Color), F("cx", &TJwwEntSldC::cx),
    F("cy", &TJwwEntSldC::cy),   F("cr", &TJwwEntSldC::cr),       F("he", &TJwwEntSldC::he),
    F("ka", &TJwwEntSldC::ka),   F("sa", &TJwwEntSldC::sa),       F("da", &TJwwEntSldC::da),
    F("fl", &TJwwEntSldC::fl)};
template <>
constexpr auto kFields<TJwwEntSldD> = std::tuple{
    F("att", &TJwwEntSldD::att), F("Color", &TJwwEntSldD::Color), F("cx", &TJwwEntSldD::cx),
    F("cy", &TJwwEntSldD::cy),   F("cr", &TJwwEntSldD::cr),       F("he", &TJwwEntSldD::he),
    F("ka", &TJwwEntSldD::ka),   F("sa", &TJwwEntSldD::sa),       F("da", &TJwwEntSldD::da),
    F("ri", &TJwwEntSldD::ri)};
template <>
constexpr auto kFields<TJwwMojisyu> =
    std::tuple{F("MjsW", &TJwwMojisyu::MjsW), F("MjsH", &TJwwMojisyu::MjsH),
               F("MjsD", &TJwwMojisyu::MjsD), F("MjsC", &TJwwMojisyu::MjsC)};

template <class T>
void Value(Json& j, const T& v);

// A record as an object of its fields.
template <class Record>
void Object(Json& j, const Record& r, bool onNewLine = false) {
  j.Open('{', onNewLine);
  // The comma fold runs left to right, so the fields appear in table order and each key is written
  // directly before its value.
  std::apply(
      [&j, &r](const auto&... field) { ((j.Key(field.name), Value(j, r.*(field.member))), ...); },
      kFields<Record>);
  j.Close('}');
}

// The order of the tests matters. bool is an integral type, so tested later it would come out as 0
// or 1; a u16string has begin(), so tested later it would become an array of code units. Arrays
// recurse per element, and whatever is left must have a kFields table.
template <class T>
void Value(Json& j, const T& v) {
  if constexpr (std::is_same_v<T, double>) {
    j.Real(v);
  } else if constexpr (std::is_same_v<T, bool>) {
    j.Bool(v);
  } else if constexpr (std::is_integral_v<T>) {
    j.Int(v);
  } else if constexpr (std::is_same_v<T, std::u16string>) {
    j.Text(v);
  } else if constexpr (requires { v.begin(); }) {
    j.Open('[');
    for (const auto& element : v) Value(j, element);
    j.Close(']');
  } else {
    Object(j, v);
  }
}

template <class T>
void Member(Json& j, std::string_view key, const T& v) {
  j.Key(key);
  Value(j, v);
}

// The kind's count under its field's name (EntLineN for EntLine), then only the valid records,
// elements 0 to count - 1, one per line.
template <class Record>
void Records(Json& j, std::string_view key, int32_t count, const EntityArray<Record>& records) {
  Member(j, std::string(key) + "N", count);
  j.Key(key);
  j.Open('[');
  // The array may be longer than its count, since it grows in blocks: with a count of 3 and 1000
  // elements, only 0, 1 and 2 are written. A count of zero or less gives an empty array.
  for (int32_t i = 0; i < count && static_cast<size_t>(i) < records.size(); ++i) {
    Object(j, records[static_cast<size_t>(i)], true);
  }
  j.Close(']');
}

// The entity arrays of the fifteen kinds, in the order of their kind codes.
void EntityArrays(Json& j, const TJGdata& d) {
  // The lambda is generic because the record type differs from kind to kind.
  ForEachEntityKind(d, [&j](EntKind, const char* name, const int32_t& count, const auto& records) {
    Records(j, name, count, records);
  });
}

}  // namespace

std::string JsonString(std::u16string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  // Escaping works on the UTF-8 bytes. Bytes of a multi-byte character are all 0x80 or above, so
  // none can be mistaken for a quote, a backslash or a control character.
  for (char c : Utf16ToUtf8(text)) {
    // Where char is signed, such a byte would be negative and pass the test below 0x20.
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (u < 0x20) {
          out += "\\u00";
          out += kHex[u >> 4];
          out += kHex[u & 15];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string DumpJson(const TJGdata& d) {
  Json j;
  j.Open('{');
  Member(j, "MojiCode", d.MojiCode);
  Member(j, "Jikukaku", d.Jikukaku);
  Member(j, "ZumenFile", d.ZumenFile);
  Member(j, "LGrpScale", d.LGrpScale);
  Member(j, "ZumenXsize", d.ZumenXsize);
  Member(j, "ZumenYsize", d.ZumenYsize);
  // Styles No1 to No10; element 0 is not used.
  j.Key("Mojisyu");
  j.Open('[');
  // The JSON position is one less than the style number: No1 is element 0 of the output.
  for (size_t k = 1; k < d.Mojisyu.size(); ++k) Object(j, d.Mojisyu[k]);
  j.Close(']');
  Member(j, "RGB", d.RGB);
  Member(j, "Zusun", d.Zusun);
  Member(j, "AreaX1", d.AreaX1);
  Member(j, "AreaY1", d.AreaY1);
  Member(j, "AreaX2", d.AreaX2);
  Member(j, "AreaY2", d.AreaY2);
  Member(j, "CurLGrp", d.CurLGrp);
  Member(j, "CurLay", d.CurLay);
  Member(j, "CurCol", d.CurCol);
  Member(j, "CurLtp", d.CurLtp);
  Member(j, "CurWid", d.CurWid);
  Member(j, "CurMjs", d.CurMjs);
  Member(j, "CurMjsW", d.CurMjsW);
  Member(j, "CurMjsH", d.CurMjsH);
  Member(j, "CurMjsD", d.CurMjsD);
  Member(j, "CurMjsC", d.CurMjsC);
  Member(j, "CurFont", d.CurFont);
  Member(j, "WidF", d.WidF);
  Member(j, "IPointN", d.IPointN);
  // Only the points that were given, each with its number k.
  j.Key("IPoints");
  j.Open('[');
  for (size_t k = 0; k < d.IPoints.size(); ++k) {
    const TJwwIndPoint& p = d.IPoints[k];
    // Skipped points leave no gap in the array, so a position there does not tell the number; that
    // is why k is written with each point.
    if (!p.flg) continue;
    j.Open('{');
    Member(j, "k", static_cast<int32_t>(k));
    Member(j, "flg", p.flg);
    Member(j, "x", p.x);
    Member(j, "y", p.y);
    Member(j, "sta", p.sta);
    j.Close('}');
  }
  j.Close(']');
  Member(j, "LGrpStat", d.LGrpStat);
  Member(j, "LGrpName", d.LGrpName);
  Member(j, "LayStat", d.LayStat);
  Member(j, "LayName", d.LayName);
  Member(j, "EntN", d.EntN);
  // The order list as [kind, index] pairs.
  j.Key("EntNo");
  j.Open('[');
  // Bounded by both the count and the array's length, as in Records.
  for (int32_t i = 0; i < d.EntN && static_cast<size_t>(i) < d.EntNo.size(); ++i) {
    const TJwwEntNo& e = d.EntNo[static_cast<size_t>(i)];
    j.Open('[');
    j.Int(e.yn);
    j.Int(e.no);
    j.Close(']');
  }
  j.Close(']');
  // The reader puts the line of an open "msg" group here instead of among the lines, and copies it
  // into the dimension when its "cs" text arrives. It is not cleared then, so it can repeat a line
  // already shown in a dimension.
  Member(j, "EntSunLine", d.EntSunLine);
  EntityArrays(j, d);
  j.Close('}');
  return j.str() + "\n";
}

}  // namespace dimline
