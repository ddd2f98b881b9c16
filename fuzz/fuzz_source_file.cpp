// The program source file reader on arbitrary bytes, and a save of what it
// read: reading the saved bytes again must give the same text, character for
// character. Every line break of the text read is CR LF, and no character
// that a text pane takes as a block break is left.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/files/source_file.h"
#include "core/text/narrow_text.h"

namespace {

bool HasOnlyCrLfBreaks(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')) return false;
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const pelmora::SourceText read = pelmora::DecodeSource(bytes);
  const pelmora::WideText& text = read.Text;
  if (!HasOnlyCrLfBreaks(text)) std::abort();
  if (text.find_first_of(u"\u2029\uFDD0\uFDD1") != std::u16string::npos) std::abort();

  const std::string saved = pelmora::EncodeSourceFile(text, read.Encoding);
  if (pelmora::DecodeSourceFile(saved) != text) std::abort();
  return 0;
}
