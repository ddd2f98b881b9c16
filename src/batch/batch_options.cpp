#include "batch/batch_options.h"

#include <charconv>
#include <string_view>

#include "core/text/unicode_text.h"

namespace pelmora::batch {
namespace {

std::uint64_t ParseCount(std::string_view option, std::string_view text) {
  std::uint64_t value = 0;
  const char* const end = text.data() + text.size();
  // from_chars accepts no sign and no blanks, so "-1" and " 5" are refused.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) {
    throw UsageError(std::string(option) +
                     " には 0 以上の整数を指定してください: " + std::string(text));
  }
  return value;
}

class ArgumentReader {
 public:
  explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

  BatchOptions Read() {
    for (; next_ < args_.size(); ++next_) {
      const std::string& arg = args_[next_];
      if (endOfOptions_ || arg == "-" || !arg.starts_with("-")) {
        options_.Files.push_back(arg);
      } else if (arg == "--") {
        endOfOptions_ = true;
      } else {
        ReadOption(arg);
      }
    }
    if (options_.Files.empty() && !options_.Help && !options_.Version) {
      throw UsageError("ファイルを指定してください");
    }
    return options_;
  }

 private:
  void ReadOption(std::string_view arg) {
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    std::optional<std::string_view> inlineValue;
    if (equals != std::string_view::npos) inlineValue = arg.substr(equals + 1);
    const auto flag = [&](bool& target) {
      if (inlineValue) throw UsageError(std::string(name) + " は値をとりません");
      target = true;
    };
    const auto value = [&]() -> std::string_view {
      if (inlineValue) return *inlineValue;
      if (next_ + 1 >= args_.size()) throw UsageError(std::string(name) + " に値がありません");
      return args_[++next_];
    };

    if (name == "--help" || name == "-h") {
      flag(options_.Help);
    } else if (name == "--version") {
      flag(options_.Version);
    } else if (name == "--json") {
      flag(options_.Json);
    } else if (name == "--pc") {
      options_.ProgramCounterText = Utf8ToUtf16(value());
    } else if (name == "--patch") {
      options_.Patches.push_back(Utf8ToUtf16(value()));
    } else if (name == "--steps") {
      options_.Steps = ParseCount(name, value());
    } else if (name == "--max-instructions") {
      options_.InstructionLimit = ParseCount(name, value());
    } else {
      throw UsageError("不明なオプションです: " + std::string(arg));
    }
  }

  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
  bool endOfOptions_ = false;
  BatchOptions options_;
};

}  // namespace

BatchOptions ParseBatchOptions(const std::vector<std::string>& args) {
  return ArgumentReader(args).Read();
}

}  // namespace pelmora::batch
