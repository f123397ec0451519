#include "ui/preview_render.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "view/panel_fit.h"
#include "view/panel_text.h"

namespace dimline {
namespace {

// A preview of one value text, its frame around it, painted into a white bitmap of the panel's
// size; the columns where the text left ink.
struct Painted {
  int left = -1, right = -1;  // the leftmost and rightmost column with ink; -1 for none
  PanelText laid;
};

Painted PaintValue(const SceneText& value, int width, int height, int dpi) {
  PreviewResult result;
  Scene scene;
  scene.texts.push_back(value);
  result.scene = scene;
  SceneBounds box;
  BoundsOf(value, box);
  const double margin = (box.maxX - box.minX) * 0.2;
  result.frame.left = box.minX - margin;
  result.frame.top = box.maxY + margin;
  result.frame.width = box.maxX - box.minX + 2 * margin;
  result.frame.height = box.maxY - box.minY + 2 * margin;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  PaintPreview(memory, width, height, dpi, result, font);
  GdiFlush();
  Painted painted;
  const auto* pixels = static_cast<const uint32_t*>(bits);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((pixels[static_cast<size_t>(y) * width + x] & 0xffffff) == 0xffffff) continue;
      painted.left = painted.left < 0 ? x : std::min(painted.left, x);
      painted.right = std::max(painted.right, x);
    }
  }
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  painted.laid = PanelTextOf(value, FitToPanel(result.frame, width, height, dpi));
  return painted;
}

// The value is drawn into its box: no wider than the box's width and a pixel, from its start,
// however narrow the box is beside the font's own characters, half-width, full-width or mixed.
TEST(PreviewRender, DrawsTheValueNoWiderThanItsBox) {
  const struct {
    const char* name;
    std::u16string text;
    double width, height;  // of the box, in scene units
  } cases[] = {
      {"a long half-width value, narrow characters", u"W=3000.000mm(typ.)", 76, 14},
      {"the same, square characters", u"W=3000.000mm(typ.)", 90, 10},
      {"full-width digits", u"３０００", 40, 10},
      {"mixed runs", u"L =３,０００mm（参考）", 120, 12},
      {"a wide box", u"300", 60, 10},
      {"a surrogate pair", u"L=\U00020BB73000", 40, 10},
  };
  for (const auto& row : cases) {
    for (int dpi : {96, 192}) {
      SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(dpi) + " dpi");
      SceneText value;
      value.origin = {0, 0};
      value.width = row.width;
      value.height = row.height;
      value.text = row.text;
      const int width = 292 * dpi / 96, height = 120 * dpi / 96;
      const Painted painted = PaintValue(value, width, height, dpi);
      ASSERT_GE(painted.left, 0) << "nothing drawn";
      EXPECT_GE(painted.left, std::floor(painted.laid.origin.x) - 1);
      EXPECT_LE(painted.right, painted.laid.origin.x + painted.laid.width + 1);
    }
  }
}

}  // namespace
}  // namespace dimline
