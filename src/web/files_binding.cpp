// The page's file messages and checks: the error display's texts for a file
// it could not open or save, the refusal of a file over the core's limit,
// and the question before a file that may not be a program.
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/file_bytes.h"
#include "core/files/unlikely_program.h"
#include "core/messages.h"
#include "core/text/unicode_text.h"
#include "web/convert.h"

namespace pelmora::web {
namespace {

// With the browser's reason.
std::u16string OpenFailure(const std::u16string& name, const std::u16string& reason) {
  return Utf8ToUtf16(OpenFailureMessage(Utf16ToUtf8(name), Utf16ToUtf8(reason)));
}
std::u16string SaveFailure(const std::u16string& name, const std::u16string& reason) {
  return Utf8ToUtf16(SaveFailureMessage(Utf16ToUtf8(name), Utf16ToUtf8(reason)));
}

// A file over the size limit, which the page refuses before reading it.
std::u16string FileTooLargeMessage(const std::u16string& name) {
  return Utf8ToUtf16(OpenErrorMessage(Utf16ToUtf8(name), EFBIG));
}

// The question, or null; past the size that asks anyway, its bytes are not
// looked at.
val UnlikelyProgram(const std::u16string& name, double size, const val& bytes) {
  const val head = bytes.call<val>("subarray", 0, static_cast<double>(kLikelyProgramBytes) + 1);
  const std::vector<unsigned char> data =
      emscripten::convertJSArrayToNumberVector<unsigned char>(head);
  const std::optional<std::string> question = UnlikelyProgramQuestion(
      Utf16ToUtf8(name), static_cast<std::size_t>(size),
      std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  return question ? ToJs(Utf8ToUtf16(*question)) : val::null();
}

}  // namespace
}  // namespace pelmora::web

EMSCRIPTEN_BINDINGS(pelmora_files) {
  emscripten::function("openFailureMessage", &pelmora::web::OpenFailure);
  emscripten::function("saveFailureMessage", &pelmora::web::SaveFailure);
  emscripten::function("fileTooLargeMessage", &pelmora::web::FileTooLargeMessage);
  emscripten::function("unlikelyProgramQuestion", &pelmora::web::UnlikelyProgram);
  emscripten::constant("maxFileBytes", static_cast<double>(pelmora::kMaxFileBytes));
}
