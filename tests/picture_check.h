// The one check of a picture jwcview writes, for the tests and the fuzzer: the SVG must be
// well-formed XML in UTF-8 made of the writer's own elements and attributes only, with every
// number a plain decimal of at most two decimals, every colour #rrggbb, no markup inside a text,
// no character XML forbids, and every point, centre and text start on the sheet. It reads the
// picture by the grammar of that small subset, so it needs no XML library and runs in every build,
// under Wine too.
#pragma once

#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dimline::test {

namespace picture_check {

inline bool IsOneOf(std::string_view s, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (n == s) return true;
  }
  return false;
}

inline bool IsDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// -?[0-9]+(\.[0-9]{1,2})?
inline bool IsDecimal(std::string_view s) {
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  const size_t dot = s.find('.');
  if (!IsDigits(s.substr(0, dot))) return false;
  if (dot == std::string_view::npos) return true;
  const std::string_view fraction = s.substr(dot + 1);
  return fraction.size() <= 2 && IsDigits(fraction);
}

// At least one number, each separated by blanks, commas or the brackets of rotate().
inline bool AreDecimals(std::string_view s) {
  bool any = false;
  while (!s.empty()) {
    const size_t end = s.find_first_of(" ,()");
    const std::string_view part = s.substr(0, end);
    if (!part.empty()) {
      if (!IsDecimal(part)) return false;
      any = true;
    }
    if (end == std::string_view::npos) break;
    s.remove_prefix(end + 1);
  }
  return any;
}

inline bool IsColour(std::string_view s) {
  return s == "none" || (s.size() == 7 && s[0] == '#' &&
                         s.substr(1).find_first_not_of("0123456789abcdef") == std::string::npos);
}

// The first byte that is not well-formed UTF-8 or encodes a character the picture may not hold:
// a control character but the line feed, a surrogate, U+FFFE or U+FFFF; npos when there is none.
inline size_t ForbiddenAt(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      if (b < 0x20 && b != '\n') return i;
      ++i;
      continue;
    }
    const size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (n == 0 || b > 0xF4 || i + n > s.size()) return i;
    char32_t c = b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return i;
      c = (c << 6) | (t & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE ||
        c == 0xFFFF) {
      return i;
    }
    i += n;
  }
  return std::string_view::npos;
}

// Character data: no markup, and "&" only as one of the five entities the writer uses.
inline bool IsCharacterData(std::string_view s) {
  if (s.find('<') != std::string_view::npos) return false;
  for (size_t amp = s.find('&'); amp != std::string_view::npos; amp = s.find('&', amp + 1)) {
    const size_t semi = s.find(';', amp);
    if (semi == std::string_view::npos ||
        !IsOneOf(s.substr(amp + 1, semi - amp - 1), {"lt", "gt", "amp", "quot", "apos"})) {
      return false;
    }
  }
  return true;
}

// The fault of one attribute's value; empty when it is what the writer writes there.
inline std::string AttributeFault(std::string_view element, std::string_view name,
                                  std::string_view value) {
  bool fits = false;
  if (name == "fill" || name == "stroke") {
    fits = IsColour(value);
  } else if (name == "font-family") {
    fits = !value.empty();
  } else if (name == "transform") {
    fits = value.starts_with("rotate(") && value.ends_with(")") &&
           AreDecimals(value.substr(7, value.size() - 8));
  } else if (name == "lengthAdjust") {
    fits = value == "spacingAndGlyphs";
  } else if (name == "xml:space") {
    fits = value == "preserve";
  } else if (name == "stroke-linecap" || name == "stroke-linejoin") {
    fits = value == "round";
  } else if (name == "xmlns") {
    fits = element == "svg" && value == "http://www.w3.org/2000/svg";
  } else if (element == "rect" && (name == "width" || name == "height")) {
    fits = value == "100%";
  } else {
    fits =
        IsOneOf(name, {"width", "height", "viewBox", "points", "stroke-width", "stroke-dasharray",
                       "cx", "cy", "rx", "ry", "x", "y", "font-size", "textLength"}) &&
        AreDecimals(value);
  }
  return fits ? std::string()
              : std::string(element) + " " + std::string(name) + "=\"" + std::string(value) + "\"";
}

using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;

// Reads one start tag at `s` ("<name a="v" ...>" or ".../>"), checking its attributes; the fault,
// or empty with `name`, `attributes`, `isEmpty` and `s` moved past the tag.
inline std::string ReadTag(std::string_view& s, std::string_view& name, Attributes& attributes,
                           bool& isEmpty) {
  if (!s.starts_with('<')) return "no element at \"" + std::string(s.substr(0, 20)) + "\"";
  s.remove_prefix(1);
  const size_t nameEnd = s.find_first_of(" />");
  name = s.substr(0, nameEnd);
  if (!IsOneOf(name, {"svg", "rect", "polyline", "polygon", "ellipse", "text"})) {
    return "element <" + std::string(name) + ">";
  }
  s.remove_prefix(name.size());
  attributes.clear();
  while (s.starts_with(' ')) {
    s.remove_prefix(1);
    const size_t eq = s.find("=\"");
    const size_t close = eq == std::string_view::npos ? eq : s.find('"', eq + 2);
    if (close == std::string_view::npos) return "an attribute without its value";
    const std::string_view attribute = s.substr(0, eq);
    const std::string_view value = s.substr(eq + 2, close - eq - 2);
    if (attribute.empty() || attribute.find_first_of(" <>&\"'=/") != std::string_view::npos) {
      return "attribute name \"" + std::string(attribute) + "\"";
    }
    for (const auto& before : attributes) {
      if (before.first == attribute) return "attribute " + std::string(attribute) + " twice";
    }
    attributes.emplace_back(attribute, value);
    if (!IsCharacterData(value)) return "markup in " + std::string(attribute);
    if (std::string fault = AttributeFault(name, attribute, value); !fault.empty()) return fault;
    s.remove_prefix(close + 1);
  }
  isEmpty = s.starts_with("/>");
  if (!isEmpty && !s.starts_with('>')) return "<" + std::string(name) + "> not closed";
  s.remove_prefix(isEmpty ? 2 : 1);
  return {};
}

// The numbers of a list that AreDecimals accepted.
inline std::vector<double> NumbersOf(std::string_view s) {
  std::vector<double> numbers;
  while (!s.empty()) {
    const size_t end = s.find_first_of(" ,()");
    const std::string_view part = s.substr(0, end);
    if (!part.empty()) {
      double v = 0;
      std::from_chars(part.data(), part.data() + part.size(), v);
      numbers.push_back(v);
    }
    if (end == std::string_view::npos) break;
    s.remove_prefix(end + 1);
  }
  return numbers;
}

// The fault of a place (a point, a centre, a text's start) that lies off the sheet.
inline std::string OffTheSheet(std::string_view element, const Attributes& attributes, double width,
                               double height) {
  // Half a hundredth for the rounding of the numbers written.
  constexpr double kSlack = 0.005;
  for (const auto& [name, value] : attributes) {
    const std::vector<double> numbers = NumbersOf(value);
    for (size_t i = 0; i < numbers.size(); ++i) {
      const bool isX = name == "x" || name == "cx" || (name == "points" && i % 2 == 0);
      const bool isY = name == "y" || name == "cy" || (name == "points" && i % 2 == 1);
      const double side = isX ? width : height;
      if ((isX || isY) && (numbers[i] < -kSlack || numbers[i] > side + kSlack)) {
        return std::string(element) + " " + std::string(name) + "=\"" + std::string(value) +
               "\" off the sheet";
      }
    }
  }
  return {};
}

}  // namespace picture_check

// The first fault of the picture; empty when it has none.
inline std::string PictureFault(std::string_view svg) {
  using namespace picture_check;
  if (const size_t at = ForbiddenAt(svg); at != std::string_view::npos) {
    return "a character the picture may not hold at byte " + std::to_string(at);
  }
  constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  if (!svg.starts_with(kDeclaration)) return "no XML declaration";
  svg.remove_prefix(kDeclaration.size());
  std::string_view name;
  Attributes attributes;
  bool isEmpty = false;
  if (std::string fault = ReadTag(svg, name, attributes, isEmpty); !fault.empty()) return fault;
  if (name != "svg" || isEmpty) return "the root is not <svg>";
  double width = -1, height = -1;
  for (const auto& [attribute, value] : attributes) {
    if (attribute == "width") width = NumbersOf(value).at(0);
    if (attribute == "height") height = NumbersOf(value).at(0);
  }
  if (width <= 0 || height <= 0) return "a sheet without its size";
  // The root's children, each on a line of its own: empty elements, or a text with its
  // characters.
  while (true) {
    if (!svg.starts_with('\n')) return "no line end after an element";
    svg.remove_prefix(1);
    if (svg == "</svg>\n") return {};
    if (std::string fault = ReadTag(svg, name, attributes, isEmpty); !fault.empty()) return fault;
    if (name == "svg") return "<svg> inside <svg>";
    if (std::string fault = OffTheSheet(name, attributes, width, height); !fault.empty()) {
      return fault;
    }
    if (isEmpty == (name == "text")) return "<" + std::string(name) + "> with the wrong content";
    if (name == "text") {
      const size_t end = svg.find("</text>");
      if (end == std::string_view::npos) return "<text> not closed";
      if (!IsCharacterData(svg.substr(0, end))) return "markup in a text";
      svg.remove_prefix(end + 7);
    }
  }
}

}  // namespace dimline::test
