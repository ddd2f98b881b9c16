#include "core/classwork/class_feedback.h"

#include <algorithm>
#include <optional>
#include <set>

#include "core/assembler/assembler.h"
#include "core/assembler/mnemonics.h"
#include "core/assembler/source_hints.h"
#include "core/files/source_file.h"
#include "core/grading/file_outcome.h"
#include "core/text/character_marks.h"
#include "core/text/file_name_text.h"
#include "core/text/number_text.h"
#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

// "5 (0000000000000101)": decimal, then the 16 binary digits the window shows.
std::string WordText(Cell value) { return std::to_string(value) + " (" + FormatWord(value) + ")"; }

bool IsBlank(std::u16string_view line) {
  return std::all_of(line.begin(), line.end(), [](char16_t c) { return c <= 0x20; });
}

// Letter case is compared on the wide text: a double-byte character's
// second byte in code page 932 can look like an ASCII letter.
WideText LowerAscii(std::u16string_view text) {
  WideText lower(text);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return lower;
}

// True when the assembler's second pass refuses the line.
bool RefusedLine(const NarrowText& line, const LabelTable& labels) {
  Cell word = 0;
  return AssembleLine(line, 0, labels, word).has_value();
}

bool WholeWord(std::u16string_view line, std::size_t at, std::size_t length) {
  const std::size_t end = at + length;
  return (at == 0 || line[at - 1] <= 0x20) && (end == line.size() || line[end] <= 0x20);
}

// A mnemonic written in other letter case: "Load", "STOP", "Jump Minus".
// The longer "jump minus" is looked for before "jump".
std::optional<WideText> CapitalisedMnemonic(std::u16string_view line) {
  const WideText lower = LowerAscii(line);
  for (auto mnemonic = kMnemonics.rbegin(); mnemonic != kMnemonics.rend(); ++mnemonic) {
    const WideText text(mnemonic->Text.begin(), mnemonic->Text.end());
    const std::size_t at = lower.find(text);
    if (at == WideText::npos || !WholeWord(line, at, text.size())) continue;
    const WideText written(line.substr(at, text.size()));
    if (written != text) return written;
  }
  return std::nullopt;
}

bool HasFullWidthDigitOrSpace(std::u16string_view line) {
  return std::any_of(line.begin(), line.end(), [](char16_t c) {
    const char16_t half = HalfWidthOf(c);
    return IsFullWidthSpace(c) || (IsFullWidthForm(c) && half >= u'0' && half <= u'9');
  });
}

// A hint that the list does not hold yet: the look-alike hints of a line
// and of a label can say the same.
void AddHint(std::vector<std::string>& hints, std::string hint) {
  if (std::find(hints.begin(), hints.end(), hint) == hints.end()) hints.push_back(std::move(hint));
}

// The hints for the lines the assembler refuses. Pass 2 stops at the first
// refused line; the later ones are refused too, and a student fixes them
// all at once.
void LineHints(const std::vector<WideText>& lines, std::vector<std::string>& hints) {
  std::vector<NarrowText> narrow;
  for (const WideText& line : lines) narrow.push_back(ToNarrow(line));
  const LabelTable labels = CollectLabels(narrow);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!RefusedLine(narrow[i], labels)) continue;
    const std::string where = SourceLineName(i) + ": ";
    if (IsBlank(lines[i])) {
      hints.push_back(where + "空の行です。空の行はデータとしても読めないので、消してください");
      continue;
    }
    if (const auto written = CapitalisedMnemonic(lines[i])) {
      hints.push_back(where + Utf16ToUtf8(*written) + " は命令になりません。命令は小文字で " +
                      Utf16ToUtf8(LowerAscii(*written)) + " と書きます");
    }
    if (HasFullWidthDigitOrSpace(lines[i])) {
      hints.push_back(where + "全角の数字か空白があります。半角で書いてください");
    }
    if (narrow[i].find_first_of(";#") != std::string::npos) {
      hints.push_back(where + "; や # はコメントになりません。その後ろを消してください");
    }
    for (std::string& hint : RefusedLineHints(i, labels, lines)) AddHint(hints, std::move(hint));
  }
}

// A label that the assignment names and the program lacks, where the program
// has one that differs only in letter case or width, or a data line holds it
// before a tab or a full-width space.
void LabelHints(const std::vector<WideText>& lines, const FileGrade& grade,
                const Assignment& assignment, std::vector<std::string>& hints) {
  std::set<NarrowText> wanted;
  for (const AssignmentCase& entry : assignment.Cases) {
    if (!entry.Start.Address) wanted.insert(entry.Start.Label);
    for (const WordSetting& setting : entry.Set) {
      if (!setting.Target.Address) wanted.insert(setting.Target.Label);
    }
    for (const WordCheck& check : entry.Expect) {
      if (!check.Target.Address) wanted.insert(check.Target.Label);
    }
  }
  for (const NarrowText& label : wanted) {
    if (label.empty() || grade.Labels.contains(label)) continue;
    for (std::string& hint : MissingLabelHints(ToWide(label), grade.Labels, lines)) {
      AddHint(hints, std::move(hint));
    }
  }
}

bool NoStopReached(const FileGrade& grade) {
  return std::any_of(grade.Cases.begin(), grade.Cases.end(), [](const CaseResult& result) {
    return result.Outcome && *result.Outcome != FileOutcome::Stopped &&
           result.ExpectedOutcome == FileOutcome::Stopped;
  });
}

// Whether actual is expected with its sign reversed, in the words compared:
// the sum of the two wraps to 0 in 16 or 32 bits, and expected is not 0.
bool IsNegation(std::int64_t actual, std::int64_t expected, int words) {
  const std::uint64_t mask = words == 16 ? 0xFFFFu : 0xFFFFFFFFu;
  const auto bits = [&](std::int64_t value) { return static_cast<std::uint64_t>(value) & mask; };
  return bits(expected) != 0 && bits(actual + expected) == 0;
}

// Every value that differs, in every case that failed, is the expected one
// with its sign reversed; a case that ended the wrong way or failed on
// anything else rules the hint out.
bool SignReversed(const FileGrade& grade) {
  bool any = false;
  for (const CaseResult& result : grade.Cases) {
    if (result.Pass) continue;
    if (!result.Outcome || *result.Outcome != result.ExpectedOutcome) return false;
    for (const Comparison& comparison : result.Compared) {
      if (comparison.Pass) continue;
      const bool isValue =
          comparison.Kind == ComparisonKind::Word || comparison.Kind == ComparisonKind::Accumulator;
      if (!isValue || !IsNegation(comparison.Actual, comparison.Expected, grade.Words)) {
        return false;
      }
      any = true;
    }
  }
  return any;
}

std::string ComparisonLine(const Comparison& comparison) {
  const std::string mark = comparison.Pass ? "" : "  ← 違います";
  switch (comparison.Kind) {
    case ComparisonKind::Word:
      return comparison.Name + ": 期待値 " + WordText(static_cast<Cell>(comparison.Expected)) +
             "、結果 " + WordText(static_cast<Cell>(comparison.Actual)) + mark;
    case ComparisonKind::Accumulator:
      return "アキュムレータ: 期待値 " + WordText(static_cast<Cell>(comparison.Expected)) +
             "、結果 " + WordText(static_cast<Cell>(comparison.Actual)) + mark;
    case ComparisonKind::ProgramCounter:
      return "プログラムカウンタ: 期待値 " + WordText(static_cast<Cell>(comparison.Expected)) +
             "、結果 " + WordText(static_cast<Cell>(comparison.Actual)) + mark;
    case ComparisonKind::Instructions:
      return "命令数: 上限 " + std::to_string(comparison.Expected) + "、結果 " +
             std::to_string(comparison.Actual) + mark;
  }
  return {};
}

std::string ReasonLines(const std::vector<std::string>& reasons) {
  std::string text;
  for (const std::string& reason : reasons) text += "  理由: " + reason + '\n';
  return text;
}

// The case's words set, its start, how it ended where that differs from
// what was expected, each value compared, and each reason on its line.
std::string CaseSection(const AssignmentCase& entry, const CaseResult& result) {
  std::string text = "■ " + entry.Name + ": " + std::string(CaseVerdictText(result.Pass)) + "（" +
                     std::to_string(result.Pass ? result.Points : 0) + "/" +
                     std::to_string(result.Points) + " 点）\n";
  for (const WordSetting& setting : entry.Set) {
    text += "  設定: " + setting.Target.Name + " = " + WordText(setting.Value) + '\n';
  }
  if (entry.Start.Name != "0") text += "  開始: " + entry.Start.Name + '\n';
  if (result.Outcome && *result.Outcome != result.ExpectedOutcome) {
    text += "  終了: " + std::string(OutcomeText(*result.Outcome)) +
            "（期待: " + std::string(OutcomeText(result.ExpectedOutcome)) + "）\n";
  }
  for (const Comparison& comparison : result.Compared) {
    text += "  " + ComparisonLine(comparison) + '\n';
  }
  if (!result.Pass) text += ReasonLines(ReasonParts(result.Reason));
  return text;
}

// "（行 0000:     Load A）" for an assembly error, as the plain report shows it.
std::string ErrorLine(const FileGrade& grade) {
  if (!grade.Error) return {};
  return "（" + SourceLineName(grade.Error->Line) + ": " + Utf16ToUtf8(grade.Error->LineText) +
         "）";
}

// The reasons that kept every case from running, or nothing: the file's
// own reason (whose line may hold anything), or the reasons that every case
// shares without having run.
std::optional<std::vector<std::string>> NeverRanReasons(const FileGrade& grade) {
  if (!grade.Reason.empty()) return std::vector<std::string>{grade.Reason + ErrorLine(grade)};
  if (grade.Cases.empty()) return std::nullopt;
  const bool sameUnrun =
      std::all_of(grade.Cases.begin(), grade.Cases.end(), [&](const CaseResult& result) {
        return !result.Outcome && result.Reason == grade.Cases.front().Reason;
      });
  if (!sameUnrun) return std::nullopt;
  return ReasonParts(grade.Cases.front().Reason);
}

}  // namespace

std::vector<std::string> ReasonParts(std::string_view reason) {
  std::vector<std::string> parts;
  while (!reason.empty()) {
    const std::size_t at = reason.find(kReasonSeparator);
    parts.emplace_back(reason.substr(0, at));
    if (at == std::string_view::npos) break;
    reason.remove_prefix(at + kReasonSeparator.size());
  }
  return parts;
}

std::vector<std::string> FeedbackHints(std::u16string_view sourceText, const FileGrade& grade,
                                       const Assignment& assignment) {
  std::vector<std::string> hints;
  if (grade.Outcome == GradeOutcome::Unreadable) return hints;
  if (IsBlank(sourceText)) {
    hints.push_back("ファイルが空です。プログラムを書いて保存したか確かめてください");
    return hints;
  }
  const std::vector<WideText> lines = SplitSourceLines(sourceText);
  LineHints(lines, hints);
  if (NoStopReached(grade)) {
    hints.push_back(
        "stop に届かないケースがあります。ループが終わるか、最後に stop "
        "があるか確かめてください");
  }
  if (SignReversed(grade)) {
    hints.push_back(
        "違っている値は、どれも期待値の符号を逆にした値です。引き算の順序が逆になって"
        "いないか（A - B のところを B - A にしていないか）確かめてください");
  }
  LabelHints(lines, grade, assignment, hints);
  return hints;
}

std::string FeedbackText(std::string_view fileName, std::u16string_view sourceText,
                         const FileGrade& grade, const Assignment& assignment) {
  std::string text = FileNameText(fileName) + '\n';
  if (!assignment.Title.empty()) text += assignment.Title + '\n';
  text += "得点: " + std::to_string(grade.Points()) + "/" + std::to_string(grade.MaxPoints()) +
          "\n合格ケース: " + std::to_string(grade.Passed()) + "/" +
          std::to_string(grade.Cases.size()) + '\n';
  if (const auto reasons = NeverRanReasons(grade)) {
    text += "\n■ どのケースも実行できませんでした（全ケース不合格）\n" + ReasonLines(*reasons);
  } else {
    for (std::size_t i = 0; i < grade.Cases.size() && i < assignment.Cases.size(); ++i) {
      text += '\n' + CaseSection(assignment.Cases[i], grade.Cases[i]);
    }
  }
  const std::vector<std::string> hints = FeedbackHints(sourceText, grade, assignment);
  if (!hints.empty()) {
    text += "\nヒント:\n";
    for (const std::string& hint : hints) text += "  ・" + hint + '\n';
  }
  return text;
}

}  // namespace pelmora
