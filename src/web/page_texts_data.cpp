// Writes the page's texts as data, from the core's one table: the
// controls' captions, accessible names and keys, and the message for a core
// that cannot load. The page's build runs it under node and ships what it
// writes as pelmora-texts.js, so that the window paints its captions before
// the core has loaded, and can say why when the core does not load.
#include <cstdio>
#include <string>
#include <string_view>

#include "core/text/unicode_text.h"
#include "core/texts/control_texts.h"
#include "core/texts/page_texts.h"

namespace {

// A JSON string of UTF-8 text.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    if (character == '"' || character == '\\') {
      quoted += '\\';
      quoted += character;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += character;
    }
  }
  return quoted + "\"";
}

std::string Quoted(std::u16string_view text) { return Quoted(pelmora::Utf16ToUtf8(text)); }

}  // namespace

int main() {
  using namespace pelmora;
  std::string data =
      "// Written by the build from the core's text table; not edited by hand.\n"
      "var pelmoraTexts = {\"controls\": [";
  bool first = true;
  for (const ControlTexts& texts : AllControlTexts()) {
    if (texts.Shown == ShownIn::Window) continue;
    if (!first) data += ",";
    first = false;
    data += "\n  {\"id\": " + Quoted(PageElementId(texts)) +
            ", \"caption\": " + Quoted(texts.Caption) +
            ", \"accessibleName\": " + Quoted(texts.AccessibleName) +
            ", \"pageShortcuts\": " + Quoted(std::string_view(texts.PageShortcuts)) +
            ", \"shownShortcuts\": " + Quoted(ShownPageShortcuts(texts.PageShortcuts)) + "}";
  }
  data += "],\n  \"coreMissing\": " + Quoted(kCoreMissingMessage) + "};\n";
  std::fputs(data.c_str(), stdout);
  return 0;
}
