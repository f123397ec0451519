// libFuzzer target for jwcview's picture: the bytes are an answer and, after a line "|||", the
// host's file beneath it. Whatever they hold, the SVG must parse as XML and hold only the
// writer's own elements and attributes: numbers as plain decimals, colours as #rrggbb, and no
// markup inside a text.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "host/jg_data.h"
#include "host/jg_internals.h"
#include "view/scene.h"
#include "view/svg_writer.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsDecimal(std::string_view s) {
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  const size_t dot = s.find('.');
  const std::string_view whole = s.substr(0, dot);
  if (whole.empty() || whole.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  if (dot == std::string_view::npos) return true;
  const std::string_view fraction = s.substr(dot + 1);
  return !fraction.empty() && fraction.size() <= 2 &&
         fraction.find_first_not_of("0123456789") == std::string_view::npos;
}

// Every number of a list separated by blanks, commas or the brackets of rotate().
bool AreDecimals(std::string_view s) {
  size_t i = 0;
  bool any = false;
  while (i < s.size()) {
    const size_t end = s.find_first_of(" ,()", i);
    const std::string_view part = s.substr(i, end == std::string_view::npos ? s.npos : end - i);
    if (!part.empty()) {
      if (!IsDecimal(part)) return false;
      any = true;
    }
    if (end == std::string_view::npos) break;
    i = end + 1;
  }
  return any;
}

bool IsColour(std::string_view s) {
  return s.size() == 7 && s[0] == '#' &&
         s.substr(1).find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (n == name) return true;
  }
  return false;
}

void CheckAttribute(std::string_view element, std::string_view name, std::string_view value) {
  if (name == "fill" || name == "stroke") {
    Require(IsColour(value) || value == "none");
  } else if (name == "font-family") {
    Require(!value.empty());
  } else if (name == "transform") {
    Require(value.starts_with("rotate(") && value.ends_with(")") &&
            AreDecimals(value.substr(7, value.size() - 8)));
  } else if (name == "lengthAdjust") {
    Require(value == "spacingAndGlyphs");
  } else if (name == "space") {
    Require(value == "preserve");
  } else if (name == "stroke-linecap" || name == "stroke-linejoin") {
    Require(value == "round");
  } else if (element == "rect" && (name == "width" || name == "height")) {
    Require(value == "100%");
  } else {
    Require(
        IsOneOf(name, {"width", "height", "viewBox", "points", "stroke-width", "stroke-dasharray",
                       "cx", "cy", "rx", "ry", "x", "y", "font-size", "textLength"}));
    Require(AreDecimals(value));
  }
}

void CheckElement(const xmlNode* node, bool isRoot) {
  const std::string_view element = reinterpret_cast<const char*>(node->name);
  Require(isRoot == (element == "svg"));
  Require(IsOneOf(element, {"svg", "rect", "polyline", "polygon", "ellipse", "text"}));
  for (const xmlAttr* a = node->properties; a != nullptr; a = a->next) {
    xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
    CheckAttribute(element, reinterpret_cast<const char*>(a->name),
                   value ? reinterpret_cast<const char*>(value) : "");
    xmlFree(value);
  }
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_TEXT_NODE) {
      Require(element == "text" || xmlIsBlankNode(child));
      continue;
    }
    Require(child->type == XML_ELEMENT_NODE && isRoot);
    CheckElement(child, false);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xmlInitParser();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kSeparator = "\n|||\n";
  const size_t cut = bytes.find(kSeparator);
  const std::string_view answer = bytes.substr(0, cut);
  dimline::TJGdata drawing;
  ParseTempText(drawing, answer);
  dimline::TJGdata host;
  const bool hasHost = cut != std::string_view::npos;
  if (hasHost) ParseTempText(host, bytes.substr(cut + kSeparator.size()));
  const bool replaces = answer.starts_with("hd\r") || answer.starts_with("hd\n");
  const dimline::Scene scene = dimline::ComposeView(drawing, hasHost ? &host : nullptr, replaces);
  const std::string svg = dimline::SceneToSvg(scene);
  xmlDoc* doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "picture.svg", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  Require(doc != nullptr);
  CheckElement(xmlDocGetRootElement(doc), true);
  xmlFreeDoc(doc);
  return 0;
}
