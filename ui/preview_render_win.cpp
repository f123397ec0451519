#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ui/dialog_layout.h"
#include "ui/preview_render.h"
#include "ui/wide_text.h"
#include "util/geometry.h"
#include "view/panel_fit.h"
#include "view/tones.h"

namespace dimline {
namespace {

// Pixels beyond this are off any screen; clamping keeps GDI's 32-bit coordinates sane.
constexpr double kFarPixel = 1e6;
// The font of texts that name none: MS Gothic by its Japanese name, which every Japanese Windows
// holds; the SVG writer's list of fallbacks names it last, after the fonts a Linux viewer holds.
constexpr std::u16string_view kDefaultTextFont = u"ＭＳ ゴシック";

COLORREF ColorOf(int32_t rgb) { return RGB(rgb & 255, (rgb >> 8) & 255, (rgb >> 16) & 255); }

POINT PixelOf(const PanelFit& fit, ScenePoint p) {
  const double x = std::clamp(fit.PixelX(p.x), -kFarPixel, kFarPixel);
  const double y = std::clamp(fit.PixelY(p.y), -kFarPixel, kFarPixel);
  return POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
}

class Painter {
 public:
  Painter(HDC dc, const PanelFit& fit) : dc_(dc), fit_(fit) {}

  void Polyline(const ScenePolyline& line) {
    std::vector<POINT> points;
    points.reserve(line.points.size() + 1);
    for (ScenePoint p : line.points) points.push_back(PixelOf(fit_, p));
    if (line.isClosed && !points.empty()) points.push_back(points.front());
    if (points.size() < 2) return;
    HPEN pen = MakePen(line.pen, line.tone);
    HGDIOBJ previous = SelectObject(dc_, pen);
    ::Polyline(dc_, points.data(), static_cast<int>(points.size()));
    SelectObject(dc_, previous);
    DeleteObject(pen);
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

  // A text from the bottom left of its box along its direction, its glyphs stretched to the box's
  // width as the picture's textLength does.
  void Text(const SceneText& text) {
    const double height = text.height * fit_.k;
    if (text.text.empty() || !(height >= 1) || height > kFarPixel) return;
    const double angle = Degrees(std::atan2(text.dir.y, text.dir.x));
    LOGFONTW font{};
    font.lfHeight = -static_cast<LONG>(std::lround(height));
    font.lfEscapement = static_cast<LONG>(std::lround(angle * 10));
    font.lfOrientation = font.lfEscapement;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = ANTIALIASED_QUALITY;
    const std::u16string_view name = text.font.empty() ? kDefaultTextFont : text.font;
    const size_t count = std::min(name.size(), static_cast<size_t>(LF_FACESIZE - 1));
    for (size_t i = 0; i < count; ++i) font.lfFaceName[i] = static_cast<wchar_t>(name[i]);
    const std::wstring wide = Wide(text.text);
    const int length = static_cast<int>(wide.size());

    HFONT made = CreateFontIndirectW(&font);
    HGDIOBJ previous = SelectObject(dc_, made);
    const double target = text.width * fit_.k;
    SIZE natural{};
    TEXTMETRICW metrics{};
    if (target >= 1 && GetTextExtentPoint32W(dc_, wide.c_str(), length, &natural) &&
        natural.cx > 0 && GetTextMetricsW(dc_, &metrics)) {
      // The same font again with its characters widened or narrowed to fill the box.
      font.lfWidth = std::max<LONG>(
          1, static_cast<LONG>(std::lround(metrics.tmAveCharWidth * target / natural.cx)));
      HFONT fitted = CreateFontIndirectW(&font);
      if (fitted != nullptr) {
        SelectObject(dc_, fitted);
        DeleteObject(made);
        made = fitted;
      }
    }
    SetTextColor(dc_, ColorOf(text.tone == Tone::Before ? kBeforeText : text.rgb));
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    const POINT at = PixelOf(fit_, text.origin);
    TextOutW(dc_, at.x, at.y, wide.c_str(), length);
    SelectObject(dc_, previous);
    DeleteObject(made);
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
  HPEN MakePen(const ScenePen& pen, Tone tone) const {
    LOGBRUSH brush{BS_SOLID, ColorOf(tone == Tone::Before ? kBeforeStroke : pen.rgb), 0};
    const DWORD width = static_cast<DWORD>(fit_.StrokePixels(pen, tone));
    DWORD style = PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND;
    std::vector<DWORD> dashes;
    for (double d : pen.dashes) {
      const double pixels = std::clamp(d * fit_.penPx * fit_.dpiScale, 1.0, kFarPixel);
      dashes.push_back(static_cast<DWORD>(std::lround(pixels)));
    }
    // GDI takes at most 16 entries of a dash pattern.
    if (dashes.size() > 16) dashes.resize(16);
    if (dashes.size() >= 2) {
      style |= PS_USERSTYLE;
      return ExtCreatePen(style, width, &brush, static_cast<DWORD>(dashes.size()), dashes.data());
    }
    return ExtCreatePen(style | PS_SOLID, width, &brush, 0, nullptr);
  }

  HDC dc_;
  const PanelFit& fit_;
};

}  // namespace

void PaintPreview(void* dcHandle, int width, int height, int dpi, const PreviewResult& result,
                  void* font) {
  HDC dc = static_cast<HDC>(dcHandle);
  RECT all{0, 0, width, height};
  if (!result.scene) {
    // The message on the dialog's own colour, where the drawing would stand.
    HBRUSH background = CreateSolidBrush(RGB(kFormColor.r, kFormColor.g, kFormColor.b));
    FillRect(dc, &all, background);
    DeleteObject(background);
    if (result.message.empty()) return;
    HGDIOBJ previous = SelectObject(dc, static_cast<HFONT>(font));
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
  const PanelFit fit = FitToPanel(*result.scene, width, height, dpi);
  Painter painter(dc, fit);
  for (Tone tone : {Tone::Before, Tone::Guide, Tone::Drawn}) painter.Layer(*result.scene, tone);
}

}  // namespace dimline
