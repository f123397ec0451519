#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ui/dialog_layout.h"
#include "ui/preview_render.h"
#include "ui/wide_text.h"
#include "util/text.h"
#include "view/panel_fit.h"
#include "view/panel_text.h"
#include "view/tones.h"

namespace dimline {
namespace {

// Pixels beyond this are off any screen; clamping keeps GDI's 32-bit coordinates sane.
constexpr double kFarPixel = 1e6;
// The font of texts that name none: MS Gothic by its Japanese name, which every Japanese Windows
// holds; the SVG writer's list of fallbacks names it last, after the fonts a Linux viewer holds.
constexpr std::u16string_view kDefaultTextFont = u"ＭＳ ゴシック";
// The indicated points, lighter than what is drawn; the corner mark and the band's line; the
// notes of fields that count as 0 (r + 256*g + 65536*b).
constexpr int32_t kPointTone = 0xd0d0d0;
constexpr int32_t kNoteTone = 0x909090;
constexpr int32_t kNoticeTone = 0x0000b0;

COLORREF ColorOf(int32_t rgb) { return RGB(rgb & 255, (rgb >> 8) & 255, (rgb >> 16) & 255); }

POINT PixelOf(const PanelFit& fit, ScenePoint p) {
  const double x = std::clamp(fit.PixelX(p.x), -kFarPixel, kFarPixel);
  const double y = std::clamp(fit.PixelY(p.y), -kFarPixel, kFarPixel);
  return POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
}

class Painter {
 public:
  Painter(HDC dc, const PanelFit& fit) : dc_(dc), fit_(fit) {}
  ~Painter() {
    for (const MadePen& made : pens_) DeleteObject(made.pen);
    for (const MadeFont& made : fonts_) DeleteObject(made.font);
  }
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  void Polyline(const ScenePolyline& line) {
    std::vector<POINT> points;
    points.reserve(line.points.size() + 1);
    for (ScenePoint p : line.points) points.push_back(PixelOf(fit_, p));
    if (line.isClosed && !points.empty()) points.push_back(points.front());
    if (points.size() < 2) return;
    HGDIOBJ previous = SelectObject(dc_, PenOf(line.pen, line.tone));
    ::Polyline(dc_, points.data(), static_cast<int>(points.size()));
    SelectObject(dc_, previous);
  }

  void Polygon(const ScenePolygon& polygon) {
    std::vector<POINT> points;
    points.reserve(polygon.points.size());
    for (ScenePoint p : polygon.points) points.push_back(PixelOf(fit_, p));
    if (points.size() < 3) return;
    const COLORREF color = ColorOf(polygon.tone == Tone::Before ? kBeforeFill : polygon.rgb);
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ previousBrush = SelectObject(dc_, brush);
    HGDIOBJ previousPen = SelectObject(dc_, GetStockObject(NULL_PEN));
    ::Polygon(dc_, points.data(), static_cast<int>(points.size()));
    SelectObject(dc_, previousPen);
    SelectObject(dc_, previousBrush);
    DeleteObject(brush);
  }

  // An arc as the SVG writer draws a piece of one: in steps of at most 2 degrees.
  void Arc(const SceneArc& arc) {
    ScenePolyline line{{}, arc.sweep >= 360, arc.pen, arc.tone, arc.source};
    AppendEllipsePoints(line.points, arc,
                        std::max(8, static_cast<int>(std::ceil(std::abs(arc.sweep) / 2))));
    Polyline(line);
  }

  // A text from the bottom left of its box along its direction, drawn into the box: each run of
  // half-width and of full-width characters compressed or stretched to its own share of the
  // box's width (view/panel_text.h), by a font made that narrow where it can be and the rest by
  // the world transform, so that nothing is drawn wider than the answer's box.
  void Text(const SceneText& text) {
    if (text.text.empty()) return;
    const PanelText laid = PanelTextOf(text, fit_);
    if (!(laid.height >= 1) || laid.height > kFarPixel || !(laid.width >= 1)) return;
    const std::u16string_view name = text.font.empty() ? kDefaultTextFont : text.font;
    SetTextColor(dc_, ColorOf(text.tone == Tone::Before ? kBeforeText : text.rgb));
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    const LONG height = static_cast<LONG>(std::lround(laid.height));
    // The text is laid out along x from the origin, then stretched and turned onto the screen,
    // whose y points down.
    const int mode = SetGraphicsMode(dc_, GM_ADVANCED);
    const double c = std::cos(laid.angle), s = std::sin(laid.angle);
    for (const PanelTextRun& run : laid.runs) {
      const std::wstring wide = Wide(run.text);
      const int length = static_cast<int>(wide.size());
      // Each character's cell: the run's share divided among its characters as the estimate
      // counts them, a full-width one two halves, a surrogate pair one full-width character.
      std::vector<double> halves;
      double count = 0;
      for (size_t i = 0; i < run.text.size(); ++i) {
        const char16_t u = run.text[i];
        const bool isPairEnd =
            i > 0 && SurrogateKindOf(run.text[i - 1]) == 1 && SurrogateKindOf(u) == 2;
        halves.push_back(isPairEnd ? 0 : IsHalfWidthUnit(u) ? 1 : 2);
        count += halves.back();
      }
      if (!(count > 0)) continue;
      const double half = run.width / count;
      // A font whose half-width characters are a cell wide; where the font will not be drawn
      // that narrow, the world transform compresses it to the run's width.
      const LONG narrow =
          std::clamp<LONG>(static_cast<LONG>(std::floor(half)), 1, std::max<LONG>(1, height));
      HGDIOBJ previous = SelectObject(dc_, FontOf(name, height, narrow));
      double squeeze = 1;
      SIZE natural{};
      if (GetTextExtentPoint32W(dc_, wide.c_str(), length, &natural) && natural.cx > run.width) {
        squeeze = run.width / natural.cx;
      }
      // Every character placed at its cell, in the units before the squeeze.
      std::vector<INT> advances;
      double at = 0;
      LONG placed = 0;
      for (double h : halves) {
        at += h * half / squeeze;
        const LONG next = static_cast<LONG>(std::lround(at));
        advances.push_back(static_cast<INT>(next - placed));
        placed = next;
      }
      const ScenePoint start{laid.origin.x + c * run.offset, laid.origin.y - s * run.offset};
      const XFORM turn{static_cast<FLOAT>(squeeze * c), static_cast<FLOAT>(-squeeze * s),
                       static_cast<FLOAT>(s),           static_cast<FLOAT>(c),
                       static_cast<FLOAT>(start.x),     static_cast<FLOAT>(start.y)};
      SetWorldTransform(dc_, &turn);
      ExtTextOutW(dc_, 0, 0, 0, nullptr, wide.c_str(), static_cast<UINT>(length), advances.data());
      ModifyWorldTransform(dc_, nullptr, MWT_IDENTITY);
      SelectObject(dc_, previous);
    }
    SetGraphicsMode(dc_, mode);
  }

  // The text's box filled with white, so that nothing drawn before crosses it.
  void ClearBehind(const SceneText& text) {
    if (text.text.empty() || text.height <= 0) return;
    const ScenePoint up{-text.dir.y, text.dir.x};
    const ScenePoint o = text.origin;
    const ScenePoint along{text.dir.x * text.width, text.dir.y * text.width};
    const ScenePoint high{up.x * text.height, up.y * text.height};
    const ScenePolygon box{{o,
                            {o.x + along.x, o.y + along.y},
                            {o.x + along.x + high.x, o.y + along.y + high.y},
                            {o.x + high.x, o.y + high.y}},
                           0xffffff,
                           Tone::Drawn,
                           {}};
    Polygon(box);
  }

  // The indicated points and their labels, lighter than everything drawn.
  void Guides(const Scene& scene) {
    for (ScenePolyline l : scene.lines) {
      if (l.tone != Tone::Guide) continue;
      l.pen.rgb = kPointTone;
      Polyline(l);
    }
    for (SceneText t : scene.texts) {
      if (t.tone != Tone::Guide) continue;
      t.rgb = kPointTone;
      Text(t);
    }
  }

  // What the answer draws, its texts last, over everything else.
  void Answer(const Scene& scene) {
    for (const ScenePolygon& g : scene.polygons)
      if (g.tone == Tone::Drawn) Polygon(g);
    for (const ScenePolyline& l : scene.lines)
      if (l.tone == Tone::Drawn) Polyline(l);
    for (const SceneArc& a : scene.arcs)
      if (a.tone == Tone::Drawn) Arc(a);
    for (const SceneMarker& m : scene.markers) {
      if (m.tone != Tone::Drawn) continue;
      for (const ScenePolygon& g : m.shape.fills) Polygon(g);
      for (const ScenePolyline& l : m.shape.lines) Polyline(l);
      for (const SceneArc& a : m.shape.arcs) Arc(a);
    }
    for (const SceneText& t : scene.texts)
      if (t.tone == Tone::Drawn) Text(t);
  }

  void Layer(const Scene& scene, Tone tone) {
    for (const ScenePolygon& g : scene.polygons)
      if (g.tone == tone) Polygon(g);
    for (const ScenePolyline& l : scene.lines)
      if (l.tone == tone) Polyline(l);
    for (const SceneArc& a : scene.arcs)
      if (a.tone == tone) Arc(a);
    for (const SceneMarker& m : scene.markers) {
      if (m.tone != tone) continue;
      for (const ScenePolygon& g : m.shape.fills) Polygon(g);
      for (const ScenePolyline& l : m.shape.lines) Polyline(l);
      for (const SceneArc& a : m.shape.arcs) Arc(a);
    }
    for (const SceneText& t : scene.texts)
      if (t.tone == tone) Text(t);
  }

 private:
  // A pen made once for each colour, width and dash pattern in pixels, kept while the painter
  // paints: a large drawing holds many lines of a few pens.
  struct MadePen {
    COLORREF color;
    DWORD width;
    std::vector<DWORD> dashes;
    HPEN pen;
  };

  HPEN PenOf(const ScenePen& pen, Tone tone) {
    const COLORREF color = ColorOf(tone == Tone::Before ? kBeforeStroke : pen.rgb);
    const DWORD width = static_cast<DWORD>(fit_.StrokePixels(pen, tone));
    std::vector<DWORD> dashes;
    for (double d : pen.dashes) {
      const double pixels = std::clamp(d * fit_.penPx * fit_.dpiScale, 1.0, kFarPixel);
      dashes.push_back(static_cast<DWORD>(std::lround(pixels)));
    }
    // GDI takes at most 16 entries of a dash pattern.
    if (dashes.size() > 16) dashes.resize(16);
    for (const MadePen& made : pens_) {
      if (made.color == color && made.width == width && made.dashes == dashes) return made.pen;
    }
    LOGBRUSH brush{BS_SOLID, color, 0};
    DWORD style = PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND;
    HPEN made = nullptr;
    if (dashes.size() >= 2) {
      style |= PS_USERSTYLE;
      made = ExtCreatePen(style, width, &brush, static_cast<DWORD>(dashes.size()), dashes.data());
    } else {
      made = ExtCreatePen(style | PS_SOLID, width, &brush, 0, nullptr);
    }
    pens_.push_back(MadePen{color, width, std::move(dashes), made});
    return made;
  }

  // A font made once for each face, height and width in pixels, kept while the painter paints.
  struct MadeFont {
    std::u16string_view name;
    LONG height;
    LONG width;
    HFONT font;
  };

  HFONT FontOf(std::u16string_view name, LONG height, LONG width) {
    for (const MadeFont& made : fonts_) {
      if (made.height == height && made.width == width && made.name == name) return made.font;
    }
    LOGFONTW font{};
    font.lfHeight = -height;
    font.lfWidth = width;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = ANTIALIASED_QUALITY;
    const size_t count = std::min(name.size(), static_cast<size_t>(LF_FACESIZE - 1));
    for (size_t i = 0; i < count; ++i) font.lfFaceName[i] = static_cast<wchar_t>(name[i]);
    HFONT made = CreateFontIndirectW(&font);
    fonts_.push_back(MadeFont{name, height, width, made});
    return made;
  }

  HDC dc_;
  const PanelFit& fit_;
  std::vector<MadePen> pens_;
  std::vector<MadeFont> fonts_;
};

int Inset(int dpi) { return MulDiv(6, dpi, kLayoutDpi); }

// The widths of texts in the font selected into `dc`, in pixels.
TextWidths WidthsIn(HDC dc) {
  return [dc](std::u16string_view text) {
    const std::wstring wide = Wide(std::u16string(text));
    SIZE size{};
    if (!GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size)) return 0.0;
    return static_cast<double>(size.cx);
  };
}

// The height of a line of the band's font, and of a note wrapped to the band's width.
int LineHeight(HDC dc) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  return metrics.tmHeight;
}

int WrappedHeight(HDC dc, int width, int dpi, const std::u16string& text) {
  const std::wstring wide = Wide(text);
  RECT box{Inset(dpi), 0, width - Inset(dpi), 0};
  return DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &box,
                   DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_CALCRECT);
}

// The height of the band: the scale note's lines (view/panel_text.h), then the notes wrapped to
// the panel's width, in the dialog's font.
int NoteBandHeight(HDC dc, int width, int dpi, const PreviewResult& result, HFONT font) {
  if (result.scaleNote.empty() && result.notes.empty()) return 0;
  HGDIOBJ previous = SelectObject(dc, font);
  int total = Inset(dpi);
  if (!result.scaleNote.empty()) {
    const ScaleNotePlan plan = PlanScaleNote(result.scaleNote, width, dpi, WidthsIn(dc));
    total += std::max(WrappedHeight(dc, width, dpi, result.scaleNote), LineHeight(dc));
    if (plan.lines > 1) total += LineHeight(dc);
  }
  for (const std::u16string& note : result.notes) total += WrappedHeight(dc, width, dpi, note);
  SelectObject(dc, previous);
  return total + Inset(dpi);
}

// The band from `top` to `bottom`: a line under the picture, the scale note with the bar it can
// show and the bar's length, and the notes below, in the dialog's font.
void PaintNoteBand(HDC dc, const PanelFit& fit, int width, int top, int bottom, int dpi,
                   const PreviewResult& result) {
  if (result.scaleNote.empty() && result.notes.empty()) return;
  HPEN pen = CreatePen(PS_SOLID, 1, ColorOf(kNoteTone));
  HGDIOBJ previousPen = SelectObject(dc, pen);
  MoveToEx(dc, 0, top, nullptr);
  LineTo(dc, width, top);
  SetTextColor(dc, RGB(0, 0, 0));
  int y = top + Inset(dpi);
  if (!result.scaleNote.empty()) {
    const ScaleNotePlan plan = PlanScaleNote(result.scaleNote, width, dpi, WidthsIn(dc));
    const ScaleBar bar = ChooseScaleBar(plan, std::abs(result.frame.paper) * fit.k);
    const std::wstring scale = Wide(result.scaleNote);
    RECT box{static_cast<LONG>(std::lround(plan.scaleX)), y, width - Inset(dpi), bottom};
    const int scaleHeight = std::max(DrawTextW(dc, scale.c_str(), static_cast<int>(scale.size()),
                                               &box, DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL),
                                     LineHeight(dc));
    const int barTop = plan.barLine == 0 ? y : y + scaleHeight;
    if (bar.millimetres > 0) {
      const int left = static_cast<int>(std::lround(plan.barX));
      const int end = left + static_cast<int>(std::lround(bar.length));
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      const int base = barTop + metrics.tmAscent;
      const int tick = MulDiv(3, dpi, kLayoutDpi);
      const POINT points[] = {{left, base - tick}, {left, base}, {end, base}, {end, base - tick}};
      Polyline(dc, points, 4);
      const std::wstring words = Wide(bar.words);
      SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
      TextOutW(dc, end + static_cast<int>(std::lround(plan.gap)), barTop, words.c_str(),
               static_cast<int>(words.size()));
    }
    y += scaleHeight + (plan.lines > 1 ? LineHeight(dc) : 0);
  }
  SetTextColor(dc, ColorOf(kNoticeTone));
  for (const std::u16string& note : result.notes) {
    const std::wstring line = Wide(note);
    RECT box{Inset(dpi), y, width - Inset(dpi), bottom};
    y += DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &box,
                   DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
  }
  SelectObject(dc, previousPen);
  DeleteObject(pen);
}

}  // namespace

void PaintPreview(void* dcHandle, int width, int height, int dpi, const PreviewResult& result,
                  void* fontHandle) {
  HDC dc = static_cast<HDC>(dcHandle);
  HFONT font = static_cast<HFONT>(fontHandle);
  RECT all{0, 0, width, height};
  if (!result.scene) {
    // The message on the dialog's own colour, where the drawing would stand.
    HBRUSH background = CreateSolidBrush(RGB(kFormColor.r, kFormColor.g, kFormColor.b));
    FillRect(dc, &all, background);
    DeleteObject(background);
    if (result.message.empty()) return;
    HGDIOBJ previous = SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    const int inset = MulDiv(12, dpi, kLayoutDpi);
    RECT box{inset, inset, width - inset, height - inset};
    const std::wstring message = Wide(result.message);
    DrawTextW(dc, message.c_str(), static_cast<int>(message.size()), &box,
              DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    SelectObject(dc, previous);
    return;
  }
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const int band = NoteBandHeight(dc, width, dpi, result, font);
  const int pictureHeight = std::max(1, height - band);
  const PanelFit fit = FitToPanel(result.frame, width, pictureHeight, dpi);

  // Everything is cut at the frame: what reaches beyond the dimension's sheet is not shown.
  const int saved = SaveDC(dc);
  const POINT topLeft = PixelOf(fit, {result.frame.left, result.frame.top});
  const POINT bottomRight = PixelOf(
      fit, {result.frame.left + result.frame.width, result.frame.top - result.frame.height});
  IntersectClipRect(dc, std::max<LONG>(topLeft.x, 0), std::max<LONG>(topLeft.y, 0),
                    std::min<LONG>(bottomRight.x, width),
                    std::min<LONG>(bottomRight.y, pictureHeight));
  Painter painter(dc, fit);
  const Scene& answer = result.enlarged ? *result.enlarged : *result.scene;
  painter.Guides(answer);
  for (const SceneText& t : answer.texts)
    if (t.tone == Tone::Drawn) painter.ClearBehind(t);
  for (Tone tone : {Tone::Before, Tone::Drawn}) painter.Layer(result.beforeInFrame, tone);
  painter.Answer(answer);
  RestoreDC(dc, saved);

  HGDIOBJ previous = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  const int inset = MulDiv(6, dpi, kLayoutDpi);
  if (result.isDimensionObject) {
    SetTextColor(dc, ColorOf(kNoteTone));
    RECT corner{inset, inset, width - inset, pictureHeight};
    DrawTextW(dc, L"寸法図形", -1, &corner, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  }
  PaintNoteBand(dc, fit, width, height - band, height, dpi, result);
  SelectObject(dc, previous);
}

}  // namespace dimline
