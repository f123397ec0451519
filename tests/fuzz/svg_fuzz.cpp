// libFuzzer target for jwcview's picture: the bytes are an answer and, after a line "|||", the
// host's file beneath it. Whatever they hold, the SVG must pass the picture check of the tests
// (picture_check.h): only the writer's own elements and attributes, numbers as plain decimals,
// colours as #rrggbb, no markup inside a text. An XML parser of its own reads it too, so that
// the check cannot pass a picture that is no XML.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/jg_data.h"
#include "host/jg_internals.h"
#include "picture_check.h"
#include "view/compose_view.h"
#include "view/svg_writer.h"

namespace {

// Ends the run, so that the fuzzer keeps the input, with the fault on standard error.
void Require(bool condition, const std::string& fault) {
  if (condition) return;
  std::fprintf(stderr, "%s\n", fault.c_str());
  std::abort();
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
  drawing.OpenTempText(answer);
  dimline::TJGdata host;
  const bool hasHost = cut != std::string_view::npos;
  if (hasHost) host.OpenTempText(bytes.substr(cut + kSeparator.size()));
  const bool replaces = answer.starts_with("hd\r") || answer.starts_with("hd\n");
  const dimline::Scene scene = dimline::ComposeView(drawing, hasHost ? &host : nullptr, replaces);
  const std::string svg = dimline::SceneToSvg(scene);
  const std::string fault = dimline::test::PictureFault(svg);
  Require(fault.empty(), fault);
  xmlDoc* doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "picture.svg", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  Require(doc != nullptr, "the picture is no XML");
  xmlFreeDoc(doc);
  return 0;
}
