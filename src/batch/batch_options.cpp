/*
 * Turns the arguments of pelmora-run into BatchOptions. ArgumentReader makes a single pass,
 * sorting each argument into a file or an option from kBatchOptions. An option's value is taken
 * after "=" or from the next argument and applied at once, so a bad --pc, --patch, --set or count
 * is refused where it stands. After the pass, CheckCombinations uses the names recorded in given_
 * and runOptions_ to refuse options that need, or exclude, one another. Each refusal is a
 * UsageError.
 */
#include "batch/batch_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "core/machine/memory_patch.h"
#include "core/text/unicode_text.h"

namespace pelmora::batch {
namespace {

// Options that only a grading run has.
constexpr std::array<std::string_view, 5> kNeedsAssignment = {"--feedback", "--trace", "--xlsx",
                                                              "--similar", "--model"};

bool NeedsAssignment(std::string_view option) {
  return std::find(kNeedsAssignment.begin(), kNeedsAssignment.end(), option) !=
         kNeedsAssignment.end();
}

// Matches the long name, or the short name where one exists. The empty check keeps options with no
// short name from matching on that field.
const BatchOption* FindOption(std::string_view name) {
  for (const BatchOption& option : kBatchOptions) {
    if (option.Name == name || (!option.ShortName.empty() && option.ShortName == name))
      return &option;
  }
  return nullptr;
}

// For example, "12" gives 12, "12x" stops early, and a number past 2^64 − 1 gives
// result_out_of_range; both of these last two are refused. The emptiness check makes an empty
// value an explicit refusal.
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

// The message reads "option の値が不正です: text（reason）", with the reason inside full-width parentheses.
std::string Refused(std::string_view option, std::string_view text, std::string_view reason) {
  return std::string(option) + " の値が不正です: " + std::string(text) + "（" +
         std::string(reason) + "）";
}

// The field's own reading decides: the same text in the window gives the
// status "プログラムカウンターのデータが不正です" for every program.
WideText ReadProgramCounterOption(std::string_view text) {
  // The UTF-8 argument is converted to the field's UTF-16 form and checked there. The text itself
  // is kept, not a number, so the run reads it as the field would.
  WideText wide = Utf8ToUtf16(text);
  if (!ReadProgramCounter(wide)) {
    throw UsageError(Refused("--pc", text, "2 進数字で 0〜8193 の番地を書きます。空は 0 です"));
  }
  return wide;
}

WideText ReadPatchOption(std::string_view text) {
  WideText wide = Utf8ToUtf16(text);
  // The check uses the narrow form, as ReadMemoryPatch takes it, while the wide text is what gets
  // stored.
  if (!ReadMemoryPatch(ToNarrow(wide))) {
    throw UsageError(Refused("--patch", text,
                             "1〜4 文字目は 0000〜8191 の番地、5 文字目は区切り、6〜21 文字目は "
                             "2 進数字の値です"));
  }
  return wide;
}

// LABEL=VALUE; a value holds no "=", so the last one separates them.
WordSetting ReadSetOption(std::string_view text) {
  // For example, "A=B=5" gives the target text "A=B" and the value "5". In "=5", the empty target
  // is left for ReadWordTarget to judge.
  const std::size_t equals = text.rfind('=');
  if (equals == std::string_view::npos) {
    throw UsageError(Refused("--set", text, "ラベル=値 または 番地=値 の形で書きます"));
  }
  try {
    return WordSetting{ReadWordTarget(text.substr(0, equals)),
                       ReadWordValue(text.substr(equals + 1))};
  } catch (const WordTargetError& error) {
    throw UsageError(Refused("--set", text, error.what()));
  }
}

class ArgumentReader {
 public:
  // Only a reference to args is held, so the vector must outlive the reader; ParseBatchOptions
  // uses it within one expression.
  explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

  BatchOptions Read() {
    // next_ is a member so that ReadOption can step past an argument it takes as a value.
    for (; next_ < args_.size(); ++next_) {
      const std::string& arg = args_[next_];
      // After "--", every argument is a file, even "--json". A lone "-" or anything not starting
      // with "-" is a file too.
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
    CheckCombinations();
    return options_;
  }

 private:
  // An assignment sets up every case itself; --csv and the grading options
  // are forms of its report.
  void CheckCombinations() const {
    // Only the first run option given is named. For example, "--steps 3 --assignment a.toml" names
    // --steps and points to the assignment's cases.
    if (options_.AssignmentFile && !runOptions_.empty()) {
      const std::string& option = runOptions_.front();
      // The limit is the assignment's own; each case has the rest.
      const std::string_view where = option == "--max-instructions"
                                         ? "課題ファイルの最上位の max-instructions に書きます"
                                         : "課題ファイルのケースに書きます";
      throw UsageError(option + " は --assignment と一緒に使えません（" + std::string(where) +
                       "）");
    }
    if (options_.Csv && !options_.AssignmentFile) {
      throw UsageError("--csv は --assignment と一緒に使います");
    }
    // The options are checked in the order given, so the first one that needs --assignment is the
    // one named.
    for (const std::string& option : given_) {
      if (NeedsAssignment(option) && !options_.AssignmentFile) {
        throw UsageError(option + " は --assignment と一緒に使います");
      }
    }
    if (options_.Csv && options_.Json) throw UsageError("--csv と --json は一緒に使えません");
    if (!options_.Models.empty() && !options_.Similar) {
      throw UsageError("--model は --similar と一緒に使います");
    }
    // --similar is refused beside --json or --csv, unless --xlsx is also given to take its result.
    if (options_.Similar && (options_.Json || options_.Csv) && !options_.XlsxFile) {
      throw UsageError(
          "--similar の結果は通常の報告か --xlsx に書きます（--json、--csv には書きません）");
    }
    CheckTrace();
  }

  // A trace takes the place of every report, for one file.
  void CheckTrace() const {
    if (!options_.TraceCase) {
      // The separate flag makes "--trace-limit 1000" alone a refusal even though it equals the
      // default.
      if (traceLimitGiven_) throw UsageError("--trace-limit は --trace と一緒に使います");
      return;
    }
    // This counts the file arguments as written on the command line.
    if (options_.Files.size() != 1) throw UsageError("--trace はファイルを 1 つだけ指定します");
    if (options_.Json || options_.Csv || options_.Similar || options_.FeedbackDirectory ||
        options_.XlsxFile) {
      throw UsageError(
          "--trace は --json、--csv、--similar、--feedback、--xlsx と一緒に使えません");
    }
  }

  void ReadOption(std::string_view arg) {
    // The split is at the first "=": "--set=A=5" gives the option --set with the value "A=5", and
    // "--json=" is refused because --json takes no value. A value taken from the next argument is
    // taken even if it starts with "-", so "--model --json" makes "--json" the model's file.
    const std::size_t equals = arg.find('=');
    const std::string_view given = arg.substr(0, equals);
    const BatchOption* option = FindOption(given);
    if (option == nullptr) throw UsageError("不明なオプションです: " + std::string(arg));
    const std::string_view name = option->Name;
    std::optional<std::string_view> inlineValue;
    if (equals != std::string_view::npos) inlineValue = arg.substr(equals + 1);
    std::string_view text;
    if (!option->TakesValue && inlineValue) {
      throw UsageError(std::string(given) + " は値をとりません");
    }
    if (option->TakesValue) {
      if (inlineValue) {
        text = *inlineValue;
      } else if (next_ + 1 >= args_.size()) {
        throw UsageError(std::string(given) + " に値がありません");
      } else {
        text = args_[++next_];
      }
    }
    // The option is recorded by its long name, so -h counts as --help in given_.
    given_.emplace_back(name);
    Apply(name, text);
  }

  // The option's effect; name is one of kBatchOptions, with its value.
  void Apply(std::string_view name, std::string_view value) {
    // --model, --patch and --set accumulate in order. --pc, --steps, --trace, --trace-limit and
    // --max-instructions keep their last value. Only --feedback, --xlsx and --assignment refuse a
    // second use.
    if (name == "--help") {
      options_.Help = true;
    } else if (name == "--version") {
      options_.Version = true;
    } else if (name == "--json") {
      options_.Json = true;
    } else if (name == "--csv") {
      options_.Csv = true;
    } else if (name == "--feedback") {
      Once(name, options_.FeedbackDirectory.has_value());
      options_.FeedbackDirectory = NonEmpty(name, value);
    } else if (name == "--trace") {
      options_.TraceCase = std::string(value);
    } else if (name == "--trace-limit") {
      options_.TraceLimit = ParseCount(name, value);
      traceLimitGiven_ = true;
    } else if (name == "--similar") {
      options_.Similar = true;
    } else if (name == "--model") {
      options_.Models.push_back(NonEmpty(name, value));
    } else if (name == "--xlsx") {
      Once(name, options_.XlsxFile.has_value());
      options_.XlsxFile = NonEmpty(name, value);
    } else if (name == "--assignment") {
      Once(name, options_.AssignmentFile.has_value());
      options_.AssignmentFile = std::string(value);
    } else if (name == "--pc") {
      options_.ProgramCounterText = ReadProgramCounterOption(value);
      runOptions_.emplace_back(name);
    } else if (name == "--patch") {
      options_.Edits.emplace_back(ReadPatchOption(value));
      runOptions_.emplace_back(name);
    } else if (name == "--set") {
      options_.Edits.emplace_back(ReadSetOption(value));
      runOptions_.emplace_back(name);
    } else if (name == "--steps") {
      options_.Steps = ParseCount(name, value);
      runOptions_.emplace_back(name);
    } else if (name == "--max-instructions") {
      options_.InstructionLimit = ParseCount(name, value);
      runOptions_.emplace_back(name);
    }
  }

  // An output or the assignment named twice: a handed-in file named
  // "--xlsx=..." among the files would otherwise choose it in silence.
  static void Once(std::string_view option, bool given) {
    if (given) throw UsageError(std::string(option) + " は 1 回だけ指定します");
  }

  // --assignment and --trace do not pass through this check, so an empty value reaches them
  // unchanged.
  static std::string NonEmpty(std::string_view option, std::string_view text) {
    if (text.empty()) throw UsageError(std::string(option) + " に値がありません");
    return std::string(text);
  }

  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
  bool traceLimitGiven_ = false;
  bool endOfOptions_ = false;
  std::vector<std::string> runOptions_;  // the run options given, by name
  std::vector<std::string> given_;       // every option given, by name
  BatchOptions options_;
};

}  // namespace

// Builds a fresh reader for each call and returns its options, or lets its UsageError propagate.
BatchOptions ParseBatchOptions(const std::vector<std::string>& args) {
  return ArgumentReader(args).Read();
}

}  // namespace pelmora::batch
