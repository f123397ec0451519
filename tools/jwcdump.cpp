// jwcdump FILE: prints the drawing state that the reader builds from an exchange file, as UTF-8
// JSON on stdout, so that people who write external transformations can see what the host sent.
// The keys are the field names of TJGdata; a missing or unreadable file prints the defaults.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/jg_data.h"
#include "util/command_line.h"
#include "util/encoding.h"

namespace {

using dimline::TJGdata;

constexpr int kUsageExit = 64;

// Builds the JSON text: values are appended after their key; the writer adds the commas.
class Json {
 public:
  // Each key of the outer object starts a line.
  void Key(std::string_view key) {
    Separate();
    if (depth_ == 1) out_ += '\n';
    Quoted(key);
    out_ += ':';
    afterKey_ = true;
  }
  // A record that starts a line keeps long arrays of records readable.
  void Open(char bracket, bool onNewLine = false) {
    Separate();
    if (onNewLine) out_ += '\n';
    out_ += bracket;
    first_ = true;
    ++depth_;
  }
  void Close(char bracket) {
    out_ += bracket;
    first_ = false;
    --depth_;
  }

  void Int(long long v) {
    Separate();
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
    Quoted(dimline::Utf16ToUtf8(s));
  }

  const std::string& str() const { return out_; }

 private:
  void Separate() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (!first_) out_ += ',';
    first_ = false;
  }
  void Quoted(std::string_view s) {
    out_ += '"';
    for (char c : s) {
      const auto u = static_cast<unsigned char>(c);
      switch (c) {
        case '"':
          out_ += "\\\"";
          break;
        case '\\':
          out_ += "\\\\";
          break;
        case '\n':
          out_ += "\\n";
          break;
        case '\r':
          out_ += "\\r";
          break;
        case '\t':
          out_ += "\\t";
          break;
        default:
          if (u < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out_ += "\\u00";
            out_ += kHex[u >> 4];
            out_ += kHex[u & 15];
          } else {
            out_ += c;
          }
      }
    }
    out_ += '"';
  }

  std::string out_;
  bool first_ = true;
  bool afterKey_ = false;
  int depth_ = 0;
};

void Field(Json& j, std::string_view key, double v) {
  j.Key(key);
  j.Real(v);
}
void Field(Json& j, std::string_view key, int32_t v) {
  j.Key(key);
  j.Int(v);
}
void Field(Json& j, std::string_view key, bool v) {
  j.Key(key);
  j.Bool(v);
}
void Field(Json& j, std::string_view key, const std::u16string& v) {
  j.Key(key);
  j.Text(v);
}

void Attr(Json& j, const dimline::TJwwEntAttr& a) {
  j.Key("att");
  j.Open('{');
  Field(j, "IPNo", a.IPNo);
  Field(j, "LGrp", a.LGrp);
  Field(j, "Lay", a.Lay);
  Field(j, "Col", a.Col);
  Field(j, "Ltp", a.Ltp);
  Field(j, "Wid", a.Wid);
  Field(j, "Attr", a.Attr);
  j.Close('}');
}

void Record(Json& j, const dimline::TJwwEntLine& r, bool onNewLine = false) {
  j.Open('{', onNewLine);
  Attr(j, r.att);
  Field(j, "CrvNo", r.CrvNo);
  Field(j, "x1", r.x1);
  Field(j, "y1", r.y1);
  Field(j, "x2", r.x2);
  Field(j, "y2", r.y2);
  j.Close('}');
}

void Record(Json& j, const dimline::TJwwEntCircle& r, bool onNewLine = false) {
  j.Open('{', onNewLine);
  Attr(j, r.att);
  Field(j, "cx", r.cx);
  Field(j, "cy", r.cy);
  Field(j, "cr", r.cr);
  j.Close('}');
}

void Record(Json& j, const dimline::TJwwEntArc& r, bool onNewLine = false) {
  j.Open('{', onNewLine);
  Attr(j, r.att);
  Field(j, "cx", r.cx);
  Field(j, "cy", r.cy);
  Field(j, "cr", r.cr);
  Field(j, "sa", r.sa);
  Field(j, "ea", r.ea);
  Field(j, "he", r.he);
  Field(j, "ka", r.ka);
  j.Close('}');
}

void Record(Json& j, const dimline::TJwwEntText& r, bool onNewLine = false) {
  j.Open('{', onNewLine);
  Attr(j, r.att);
  Field(j, "no", r.no);
  Field(j, "cc", r.cc);
  Field(j, "cn", r.cn);
  Field(j, "mw", r.mw);
  Field(j, "mh", r.mh);
  Field(j, "md", r.md);
  Field(j, "x1", r.x1);
  Field(j, "y1", r.y1);
  Field(j, "x2", r.x2);
  Field(j, "y2", r.y2);
  Field(j, "fo", r.fo);
  Field(j, "st", r.st);
  j.Close('}');
}

void Record(Json& j, const dimline::TJwwEntPnt& r, bool onNewLine = false) {
  j.Open('{', onNewLine);
  Attr(j, r.att);
  Field(j, "px", r.px);
  Field(j, "py", r.py);
  j.Close('}');
}

void Record(Json& j, const dimline::TJwwEntMark& r, bool onNewLine = false) {
  j.Open('{', onNewLine);
  Attr(j, r.att);
  Field(j, "px", r.px);
  Field(j, "py", r.py);
  Field(j, "bai", r.bai);
  Field(j, "ang", r.ang);
  Field(j, "cod", r.cod);
  j.Close('}');
}

void Record(Json& j, const dimline::TJwwEntDim& r, bool onNewLine = false) {
  j.Open('{', onNewLine);
  Attr(j, r.att);
  j.Key("lin");
  Record(j, r.lin);
  j.Key("txt");
  Record(j, r.txt);
  j.Close('}');
}

void Record(Json& j, const dimline::TJwwEntBlk& r, bool onNewLine = false) {
  j.Open('{', onNewLine);
  Attr(j, r.att);
  Field(j, "px", r.px);
  Field(j, "py", r.py);
  Field(j, "nam", r.nam);
  j.Close('}');
}

void Record(Json& j, const dimline::TJwwEntSld2& r, bool onNewLine = false) {
  j.Open('{', onNewLine);
  Attr(j, r.att);
  Field(j, "Color", r.Color);
  Field(j, "x1", r.x1);
  Field(j, "y1", r.y1);
  Field(j, "x2", r.x2);
  Field(j, "y2", r.y2);
  j.Close('}');
}

void Record(Json& j, const dimline::TJwwEntSld3& r, bool onNewLine = false) {
  j.Open('{', onNewLine);
  Attr(j, r.att);
  Field(j, "Color", r.Color);
  Field(j, "x1", r.x1);
  Field(j, "y1", r.y1);
  Field(j, "x2", r.x2);
  Field(j, "y2", r.y2);
  Field(j, "x3", r.x3);
  Field(j, "y3", r.y3);
  j.Close('}');
}

void Record(Json& j, const dimline::TJwwEntSld4& r, bool onNewLine = false) {
  j.Open('{', onNewLine);
  Attr(j, r.att);
  Field(j, "Color", r.Color);
  Field(j, "x1", r.x1);
  Field(j, "y1", r.y1);
  Field(j, "x2", r.x2);
  Field(j, "y2", r.y2);
  Field(j, "x3", r.x3);
  Field(j, "y3", r.y3);
  Field(j, "x4", r.x4);
  Field(j, "y4", r.y4);
  j.Close('}');
}

template <class T>
void ArcSolidFields(Json& j, const T& r) {
  Attr(j, r.att);
  Field(j, "Color", r.Color);
  Field(j, "cx", r.cx);
  Field(j, "cy", r.cy);
  Field(j, "cr", r.cr);
  Field(j, "he", r.he);
  Field(j, "ka", r.ka);
  Field(j, "sa", r.sa);
  Field(j, "da", r.da);
}

void Record(Json& j, const dimline::TJwwEntSldC& r, bool onNewLine = false) {
  j.Open('{', onNewLine);
  ArcSolidFields(j, r);
  Field(j, "fl", r.fl);
  j.Close('}');
}

void Record(Json& j, const dimline::TJwwEntSldD& r, bool onNewLine = false) {
  j.Open('{', onNewLine);
  ArcSolidFields(j, r);
  Field(j, "ri", r.ri);
  j.Close('}');
}

// Only the valid records, elements 0 to count - 1, one per line.
template <class T>
void Records(Json& j, std::string_view key, int32_t count, const std::vector<T>& records) {
  j.Key(key);
  j.Open('[');
  for (int32_t i = 0; i < count && static_cast<size_t>(i) < records.size(); ++i) {
    Record(j, records[static_cast<size_t>(i)], true);
  }
  j.Close(']');
}

template <class Range, class Put>
void List(Json& j, std::string_view key, const Range& range, Put put) {
  j.Key(key);
  j.Open('[');
  for (const auto& v : range) put(v);
  j.Close(']');
}

std::string Dump(const TJGdata& d) {
  Json j;
  j.Open('{');
  auto real = [&j](double v) { j.Real(v); };
  auto integer = [&j](int32_t v) { j.Int(v); };
  auto text = [&j](const std::u16string& v) { j.Text(v); };

  Field(j, "MojiCode", d.MojiCode);
  Field(j, "Jikukaku", d.Jikukaku);
  Field(j, "ZumenFile", d.ZumenFile);
  List(j, "LGrpScale", d.LGrpScale, real);
  Field(j, "ZumenXsize", d.ZumenXsize);
  Field(j, "ZumenYsize", d.ZumenYsize);
  j.Key("Mojisyu");
  j.Open('[');
  for (size_t k = 1; k <= 10; ++k) {
    const dimline::TJwwMojisyu& m = d.Mojisyu[k];
    j.Open('{');
    Field(j, "MjsW", m.MjsW);
    Field(j, "MjsH", m.MjsH);
    Field(j, "MjsD", m.MjsD);
    Field(j, "MjsC", m.MjsC);
    j.Close('}');
  }
  j.Close(']');
  List(j, "RGB", d.RGB, integer);
  Field(j, "Zusun", d.Zusun);
  Field(j, "AreaX1", d.AreaX1);
  Field(j, "AreaY1", d.AreaY1);
  Field(j, "AreaX2", d.AreaX2);
  Field(j, "AreaY2", d.AreaY2);
  Field(j, "CurLGrp", d.CurLGrp);
  Field(j, "CurLay", d.CurLay);
  Field(j, "CurCol", d.CurCol);
  Field(j, "CurLtp", d.CurLtp);
  Field(j, "CurWid", d.CurWid);
  Field(j, "CurMjs", d.CurMjs);
  Field(j, "CurMjsW", d.CurMjsW);
  Field(j, "CurMjsH", d.CurMjsH);
  Field(j, "CurMjsD", d.CurMjsD);
  Field(j, "CurMjsC", d.CurMjsC);
  Field(j, "CurFont", d.CurFont);
  Field(j, "WidF", d.WidF);
  Field(j, "IPointN", d.IPointN);
  j.Key("IPoints");
  j.Open('[');
  for (size_t k = 0; k < d.IPoints.size(); ++k) {
    const dimline::TJwwIndPoint& p = d.IPoints[k];
    if (!p.flg) continue;
    j.Open('{');
    Field(j, "k", static_cast<int32_t>(k));
    Field(j, "flg", p.flg);
    Field(j, "x", p.x);
    Field(j, "y", p.y);
    Field(j, "sta", p.sta);
    j.Close('}');
  }
  j.Close(']');
  List(j, "LGrpStat", d.LGrpStat, integer);
  List(j, "LGrpName", d.LGrpName, text);
  List(j, "LayStat", d.LayStat, integer);
  List(j, "LayName", d.LayName, text);
  Field(j, "EntN", d.EntN);
  j.Key("EntNo");
  j.Open('[');
  for (int32_t i = 0; i < d.EntN && static_cast<size_t>(i) < d.EntNo.size(); ++i) {
    const dimline::TJwwEntNo& e = d.EntNo[static_cast<size_t>(i)];
    j.Open('[');
    j.Int(e.yn);
    j.Int(e.no);
    j.Close(']');
  }
  j.Close(']');
  j.Key("EntSunLine");
  Record(j, d.EntSunLine);
  Records(j, "EntLine", d.EntLineN, d.EntLine);
  Records(j, "EntCirc", d.EntCircN, d.EntCirc);
  Records(j, "EntArc", d.EntArcN, d.EntArc);
  Records(j, "EntText", d.EntTextN, d.EntText);
  Records(j, "EntPnt", d.EntPntN, d.EntPnt);
  Records(j, "EntMark", d.EntMarkN, d.EntMark);
  Records(j, "EntDim", d.EntDimN, d.EntDim);
  Records(j, "EntBlk", d.EntBlkN, d.EntBlk);
  Records(j, "EntSld2", d.EntSld2N, d.EntSld2);
  Records(j, "EntSld3", d.EntSld3N, d.EntSld3);
  Records(j, "EntSld4", d.EntSld4N, d.EntSld4);
  Records(j, "EntSldC", d.EntSldCN, d.EntSldC);
  Records(j, "EntSldE", d.EntSldEN, d.EntSldE);
  Records(j, "EntSldO", d.EntSldON, d.EntSldO);
  Records(j, "EntSldG", d.EntSldGN, d.EntSldG);
  j.Close('}');
  return j.str() + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: jwcdump FILE\n", stderr);
    return kUsageExit;
  }
  TJGdata d;
  d.OpenTempFile(dimline::PathArgument(argv[1]));
  const std::string json = Dump(d);
  std::fwrite(json.data(), 1, json.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
