// Times the dialog's preview from an option change to the finished panel bitmap: OK's checks, the
// generation into the drawing state read once and taken back, the answer's bytes, reading them
// back, the answer's scene over the host's (composed once), and the GDI painting into a memory
// bitmap of the panel's size. At 96 and 192 dots per inch, on the example, on a selection at an
// awkward angle with a long value text, and on a dimension of 300 at 1:100 whose value
// "300.000mm(typ.)" does not fit and goes beyond either end, and on a chain of 20 segments along
// the example's wall. Each change switches the
// start mark between a line arrow and a filled circle; the figures are the median and the slowest
// of the changes, in milliseconds of wall time. Windows only (GDI); under Wine on Linux.
//
// Usage: preview_bench [EXCHANGE_FILE [changes]]   (default examples/JWC_TEMP.TXT, 200)
// scripts/preview_hosts.py writes three large host files with many entities in the frame.
#include <windows.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/pending_answer.h"
#include "ui/dialog_layout.h"
#include "ui/preview_of.h"
#include "ui/preview_render.h"
#include "util/encoding.h"
#include "util/file_system.h"
#include "view/dimension_preview.h"

namespace {

using dimline::DimensionPreview;
using dimline::OptionControls;

void Print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

std::string Milliseconds(double ms) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, ms, std::chars_format::fixed, 3);
  return std::string(buffer, end.ptr);
}

std::string Whole(long long n) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, n);
  return std::string(buffer, end.ptr);
}

// A selected line at 37.3 degrees off the axes in a group of its own scale, the points off its
// grid.
std::string AwkwardSelection() {
  return "hs 100 100 37.5 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n"
         "hcw 2 2.5 3 3.5 4 5 6 7 8 10\r\nhch 2 2.5 3 3.5 4 5 6 7 8 10\r\n"
         "hcd 0 0 0.5 0.5 0.5 1 1 1 1 1\r\nlg0\r\nly1\r\nlc2\r\nlt1\r\ncn7\r\n"
         "hp2 2870.123456 -1233.987654\r\nhp3 -912.3456789 3987.654321\r\nlg2\r\nly3\r\nz3\r\n"
         "-151.2345 83.7777 1270.98765 1961.3579\r\n";
}

OptionControls LongValueText() {
  OptionControls controls;
  controls.textKind = 10;
  controls.precision = 8;
  controls.zeroShow = 1;
  controls.unitKind = 0;
  controls.comma = true;
  controls.addUnit = true;
  controls.fullWidth = true;
  controls.prefix = u"全長 L = ";
  controls.suffix = u"（参考寸法・現場確認のこと）";
  controls.endMark = 9;
  return controls;
}

OptionControls ExampleOptions() {
  OptionControls controls;
  controls.textKind = 3;
  return controls;
}

// The example with the measured point 300 from the selected line.
std::string ShortDimension(std::string example) {
  const std::string_view measured = "hp2 3000 0";
  const size_t at = example.find(measured);
  if (at != std::string::npos) example.replace(at, measured.size(), "hp2 300 0");
  return example;
}

// The example as a chain of 20 segments along the wall: after the measured point 3000, 19 further
// points alternately 910 and 100 apart, so that the narrow values are lifted onto rows.
std::string ChainOf20(std::string example) {
  const std::string_view measured = "hp2 3000 0\r\n";
  const size_t at = example.find(measured);
  if (at == std::string::npos) return example;
  std::string points;
  long long x = 3000;
  for (int no = 4; no <= 22; ++no) {
    x += no % 2 == 0 ? 910 : 100;
    points += "hp" + Whole(no) + " " + Whole(x) + " 0\r\n";
  }
  example.insert(at + measured.size(), points);
  return example;
}

// A value too long for its dimension, placed beyond the measured point (1) or the selected
// line (2).
OptionControls ValueOutside(int32_t valuePlace) {
  OptionControls controls = ExampleOptions();
  controls.precision = 3;
  controls.suffix = u"mm(typ.)";
  controls.valuePlace = valuePlace;
  return controls;
}

// The preview panel's size in pixels at `dpi`.
SIZE PanelSize(int dpi) {
  for (const dimline::Widget& widget : dimline::DialogWidgets()) {
    if (widget.id == dimline::kPreviewPanel) {
      return SIZE{MulDiv(widget.width, dpi, dimline::kLayoutDpi),
                  MulDiv(widget.height, dpi, dimline::kLayoutDpi)};
    }
  }
  return SIZE{};
}

void Measure(const char* name, const std::string& host, OptionControls controls, int dpi,
             int changes) {
  dimline::TJGdata JG;
  if (!JG.OpenTempText(host)) {
    Print(std::string("  ") + name + ": cannot be read\n");
    return;
  }
  JG.S_Init();
  const DimensionPreview preview(&JG);
  const SIZE panel = PanelSize(dpi);
  const int width = panel.cx;
  const int height = panel.cy;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  LOGFONTW font{};
  font.lfHeight = -MulDiv(dimline::kFormFontHeight, dpi, dimline::kLayoutDpi);
  HFONT messageFont = CreateFontIndirectW(&font);

  std::vector<double> model;
  std::vector<double> total;
  for (int change = 0; change < changes; ++change) {
    controls.startMark = change % 2 == 0 ? 0 : 7;
    const auto start = std::chrono::steady_clock::now();
    const dimline::PreviewResult result =
        dimline::PreviewOf(preview, dimline::AnswerOkWouldWrite(JG, true, controls));
    const auto computed = std::chrono::steady_clock::now();
    dimline::PaintPreview(memory, width, height, dpi, result, messageFont);
    GdiFlush();
    const auto painted = std::chrono::steady_clock::now();
    if (!result.scene) {
      Print(std::string("  ") + name + ": no drawing (" + dimline::Utf16ToUtf8(result.message) +
            ")\n");
      break;
    }
    model.push_back(std::chrono::duration<double, std::milli>(computed - start).count());
    total.push_back(std::chrono::duration<double, std::milli>(painted - start).count());
  }
  if (!total.empty()) {
    auto median = [](std::vector<double> v) {
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    };
    Print(std::string("  ") + name + " at " + Whole(dpi) + " dpi (" + Whole(width) + " x " +
          Whole(height) + " pixels): " + Milliseconds(median(total)) + " ms median, " +
          Milliseconds(*std::max_element(total.begin(), total.end())) +
          " ms slowest, of which the model " + Milliseconds(median(model)) + " ms median\n");
  }
  DeleteObject(messageFont);
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // The bitmap's pixels are the screen's, not scaled by the system.
  SetProcessDPIAware();
  const std::wstring path = argc > 1 ? argv[1] : L"examples\\JWC_TEMP.TXT";
  int changes = 200;
  if (argc > 2) changes = std::max(2, _wtoi(argv[2]));
  std::optional<std::string> example;
  const dimline::FileResult read =
      dimline::ReadFileBytes(std::u16string(path.begin(), path.end()),
                             [&example](std::string_view bytes) { example.emplace(bytes); });
  if (!read || !example) {
    Print("preview_bench: cannot read the exchange file\n");
    return 1;
  }
  Print("From an option change to the finished panel bitmap (" + Whole(changes) +
        " changes each):\n");
  for (int dpi : {96, 192}) {
    Measure("the example", *example, ExampleOptions(), dpi, changes);
    Measure("an awkward angle, a long value text", AwkwardSelection(), LongValueText(), dpi,
            changes);
    Measure("300 at 1:100, the value beyond the measured point", ShortDimension(*example),
            ValueOutside(1), dpi, changes);
    Measure("300 at 1:100, the value beyond the selected line", ShortDimension(*example),
            ValueOutside(2), dpi, changes);
    Measure("a chain of 20 segments, narrow values lifted", ChainOf20(*example), ValueOutside(1),
            dpi, changes);
  }
  return 0;
}
