#include "view/svg_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "util/encoding.h"
#include "util/geometry.h"
#include "view/sheet_frame.h"
#include "view/tones.h"

namespace dimline {

namespace {

constexpr char kFallbackFonts[] = "'Noto Sans CJK JP', 'IPAGothic', 'MS Gothic', sans-serif";

// Writes a plain decimal with at most two decimals; false, with "0" written, for a number that
// is not finite or has more digits than a picture can use.
bool Num(std::string& out, double v) {
  constexpr double kWritable = 1e18;
  if (!std::isfinite(v) || std::abs(v) >= kWritable) {
    out += '0';
    return false;
  }
  if (std::abs(v) < 0.005) v = 0;
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
  while (s.back() == '0') s.remove_suffix(1);
  if (s.back() == '.') s.remove_suffix(1);
  out += s;
  return true;
}

// The colour as the SVG writes it; `rgb` is r + 256*g + 65536*b.
void Color(std::string& out, int32_t rgb) {
  static constexpr char kHex[] = "0123456789abcdef";
  const int32_t parts[3] = {rgb & 255, (rgb >> 8) & 255, (rgb >> 16) & 255};
  out += '#';
  for (int32_t p : parts) {
    out += kHex[p >> 4];
    out += kHex[p & 15];
  }
}

// XML 1.0 allows neither U+FFFE nor U+FFFF (unpaired surrogates become U+FFFD in UTF-8 too).
std::u16string XmlCharacters(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if (c == 0xFFFE || c == 0xFFFF) c = 0xFFFD;
  }
  return out;
}

void Escaped(std::string& out, std::u16string_view text) {
  for (char c : Utf16ToUtf8(XmlCharacters(text))) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // XML 1.0 allows no control characters but tab, LF and CR.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += ' ';
        } else {
          out += c;
        }
    }
  }
}

class Writer {
 public:
  Writer(const Scene& scene, const SheetFrame& sheet) : scene_(scene) {
    k_ = kSvgSide / std::max(sheet.width, sheet.height);
    left_ = sheet.left;
    top_ = sheet.top;
    width_ = std::ceil(sheet.width * k_ - 1e-6);
    height_ = std::ceil(sheet.height * k_ - 1e-6);
    penPx_ = sheet.PenPixels(k_);
  }

  std::string Write() {
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    Num(out_, width_);
    out_ += "\" height=\"";
    Num(out_, height_);
    out_ += "\" viewBox=\"0 0 ";
    Num(out_, width_);
    out_ += ' ';
    Num(out_, height_);
    out_ += "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    for (Tone tone : {Tone::Before, Tone::Guide, Tone::Drawn}) Layer(tone);
    out_ += "</svg>\n";
    return std::move(out_);
  }

  // Primitives whose numbers the picture could not write; the scene leaves such ones out before,
  // so this stays 0 unless a number grows out of range on the way to the sheet.
  size_t unwritten() const { return unwritten_; }

 private:
  void Num(std::string& out, double v) { fits_ = dimline::Num(out, v) && fits_; }

  // Writes one primitive, or nothing when one of its numbers cannot be written.
  template <class Write>
  void Whole(const Write& write) {
    const size_t start = out_.size();
    fits_ = true;
    write();
    if (!fits_) {
      out_.resize(start);
      ++unwritten_;
    }
  }

  void X(double x) { Num(out_, (x - left_) * k_); }
  void Y(double y) { Num(out_, (top_ - y) * k_); }
  void Pt(ScenePoint p) {
    X(p.x);
    out_ += ',';
    Y(p.y);
  }

  void Stroke(const ScenePen& pen, Tone tone) {
    out_ += " fill=\"none\" stroke=\"";
    Color(out_, tone == Tone::Before ? kBeforeStroke : pen.rgb);
    out_ += "\" stroke-width=\"";
    // What lay there before is drawn wider, so that it shows beside what is drawn over it.
    const double width = std::clamp(pen.width * penPx_, 0.8, 4.0);
    Num(out_, tone == Tone::Before ? width + kBeforeWidening : width);
    out_ += '"';
    if (!pen.dashes.empty()) {
      out_ += " stroke-dasharray=\"";
      for (size_t i = 0; i < pen.dashes.size(); ++i) {
        if (i) out_ += ' ';
        Num(out_, std::max(pen.dashes[i] * penPx_, 0.5));
      }
      out_ += '"';
    }
    out_ += " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
  }

  void Polyline(const ScenePolyline& l) {
    out_ += l.isClosed ? "<polygon points=\"" : "<polyline points=\"";
    for (size_t i = 0; i < l.points.size(); ++i) {
      if (i) out_ += ' ';
      Pt(l.points[i]);
    }
    out_ += '"';
    Stroke(l.pen, l.tone);
    out_ += "/>\n";
  }

  void Polygon(const ScenePolygon& g) {
    out_ += "<polygon points=\"";
    for (size_t i = 0; i < g.points.size(); ++i) {
      if (i) out_ += ' ';
      Pt(g.points[i]);
    }
    out_ += "\" fill=\"";
    Color(out_, g.tone == Tone::Before ? kBeforeFill : g.rgb);
    out_ += "\"/>\n";
  }

  void Arc(const SceneArc& a) {
    if (a.sweep >= 360) {
      out_ += "<ellipse cx=\"";
      X(a.centre.x);
      out_ += "\" cy=\"";
      Y(a.centre.y);
      out_ += "\" rx=\"";
      Num(out_, std::abs(a.rx) * k_);
      out_ += "\" ry=\"";
      Num(out_, std::abs(a.ry) * k_);
      out_ += '"';
      if (std::abs(a.tilt) > 1e-9) {
        out_ += " transform=\"rotate(";
        Num(out_, -a.tilt);
        out_ += ' ';
        X(a.centre.x);
        out_ += ' ';
        Y(a.centre.y);
        out_ += ")\"";
      }
      Stroke(a.pen, a.tone);
      out_ += "/>\n";
      return;
    }
    // A piece of an arc is drawn in steps of at most 2 degrees.
    ScenePolyline l{{}, false, a.pen, a.tone, a.source};
    AppendEllipsePoints(l.points, a,
                        std::max(8, static_cast<int>(std::ceil(std::abs(a.sweep) / 2))));
    Polyline(l);
  }

  void Text(const SceneText& t) {
    if (t.text.empty() || t.height <= 0) return;
    const double angle = Degrees(std::atan2(t.dir.y, t.dir.x));
    out_ += "<text x=\"";
    X(t.origin.x);
    out_ += "\" y=\"";
    Y(t.origin.y);
    out_ += "\" font-size=\"";
    Num(out_, t.height * k_);
    out_ += '"';
    if (t.width > 0) {
      out_ += " textLength=\"";
      Num(out_, t.width * k_);
      out_ += "\" lengthAdjust=\"spacingAndGlyphs\"";
    }
    out_ += " font-family=\"";
    if (!t.font.empty()) {
      out_ += "'";
      Escaped(out_, t.font);
      out_ += "', ";
    }
    out_ += kFallbackFonts;
    out_ += "\" fill=\"";
    Color(out_, t.tone == Tone::Before ? kBeforeText : t.rgb);
    out_ += '"';
    if (std::abs(angle) > 1e-9) {
      out_ += " transform=\"rotate(";
      Num(out_, -angle);
      out_ += ' ';
      X(t.origin.x);
      out_ += ' ';
      Y(t.origin.y);
      out_ += ")\"";
    }
    out_ += " xml:space=\"preserve\">";
    Escaped(out_, t.text);
    out_ += "</text>\n";
  }

  void Layer(Tone tone) {
    for (const ScenePolygon& g : scene_.polygons)
      if (g.tone == tone) Whole([&] { Polygon(g); });
    for (const ScenePolyline& l : scene_.lines)
      if (l.tone == tone) Whole([&] { Polyline(l); });
    for (const SceneArc& a : scene_.arcs)
      if (a.tone == tone) Whole([&] { Arc(a); });
    for (const SceneMarker& m : scene_.markers) {
      if (m.tone != tone) continue;
      Whole([&] {
        for (const ScenePolygon& g : m.shape.fills) Polygon(g);
        for (const ScenePolyline& l : m.shape.lines) Polyline(l);
        for (const SceneArc& a : m.shape.arcs) Arc(a);
      });
    }
    for (const SceneText& t : scene_.texts)
      if (t.tone == tone) Whole([&] { Text(t); });
  }

  const Scene& scene_;
  std::string out_;
  double k_ = 1, left_ = 0, top_ = 0, width_ = 0, height_ = 0, penPx_ = 1;
  bool fits_ = true;
  size_t unwritten_ = 0;
};

}  // namespace

std::string SceneToSvg(const Scene& scene) {
  size_t unwritten = 0;
  return SceneToSvg(scene, unwritten);
}

std::string SceneToSvg(const Scene& scene, size_t& unwritten) {
  // A paper the sheet cannot use leaves the primitives it sizes (pens, texts, markers, points)
  // out with it, but what it does not size stays, a filled solid for one, and is drawn with the
  // margin and pens of 1:1.
  Writer writer(scene, SheetOf(scene));
  std::string svg = writer.Write();
  unwritten = writer.unwritten();
  return svg;
}

}  // namespace dimline
