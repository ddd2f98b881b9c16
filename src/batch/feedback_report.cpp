#include "batch/feedback_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "core/assembler/assembler.h"
#include "core/assembler/mnemonics.h"
#include "core/assembler/source_hints.h"
#include "core/files/descriptor.h"
#include "core/files/source_file.h"
#include "core/grading/file_outcome.h"
#include "core/text/character_marks.h"
#include "core/text/file_name_text.h"
#include "core/text/number_text.h"
#include "core/text/unicode_text.h"

namespace pelmora::batch {
namespace {

// "5 (0000000000000101)": decimal, then the 16 binary digits the window shows.
std::string WordText(Cell value) { return std::to_string(value) + " (" + FormatWord(value) + ")"; }

std::string LineNumber(std::size_t index) { return std::to_string(index + 1) + " 行目"; }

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
    const std::string where = LineNumber(i) + ": ";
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

// The file-level reason stands once at the top; a case repeats only its own.
std::string CaseSection(const AssignmentCase& entry, const CaseResult& result,
                        const std::string& fileReason) {
  std::string text = "■ " + entry.Name + ": " + (result.Pass ? "正解" : "不正解") + "（" +
                     std::to_string(result.Pass ? result.Points : 0) + "/" +
                     std::to_string(result.Points) + " 点）\n";
  for (const WordSetting& setting : entry.Set) {
    text += "  設定: " + setting.Target.Name + " = " + WordText(setting.Value) + '\n';
  }
  if (entry.Start.Name != "0") text += "  開始: " + entry.Start.Name + '\n';
  if (result.Outcome) {
    text += "  終了: " + std::string(OutcomeText(*result.Outcome)) +
            "（期待: " + std::string(OutcomeText(result.ExpectedOutcome)) + "）\n";
  }
  for (const Comparison& comparison : result.Compared) {
    text += "  " + ComparisonLine(comparison) + '\n';
  }
  if (!result.Pass && result.Reason != fileReason) text += "  理由: " + result.Reason + '\n';
  return text;
}

// "（1 行目:     Load A）" for an assembly error, as the plain report shows it.
std::string ErrorLine(const FileGrade& grade) {
  if (!grade.Error) return {};
  return "（" + LineNumber(grade.Error->Line) + ": " + Utf16ToUtf8(grade.Error->LineText) + "）";
}

FeedbackError WriteError(const std::filesystem::path& path) {
  return FeedbackError("フィードバック「" + FileNameText(path.string()) + "」を書き込めません");
}

FeedbackRefused NoRegularFile(const std::filesystem::path& path) {
  return FeedbackRefused("フィードバック「" + FileNameText(path.string()) +
                         "」は通常のファイルではないので書き込みません");
}

// The entry opened for writing without following a link and without
// cutting it yet: an old file as it is, a new one made by this call alone.
// A pipe is not waited for.
int OpenEntry(const std::filesystem::path& path) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int old = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (old >= 0) return old;
    if (errno == ELOOP) {
      throw FeedbackRefused("フィードバック「" + FileNameText(path.string()) +
                            "」はリンクなので書き込みません");
    }
    if (errno == EISDIR || errno == ENXIO) throw NoRegularFile(path);
    if (errno != ENOENT) break;
    const int made =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (made >= 0) return made;
    if (errno != EEXIST) break;  // made meanwhile: looked at again
  }
  throw WriteError(path);
}

// The bytes as the whole content of a file of oldSize bytes: written over
// the old content, which is then cut to their length. A file cut to nothing
// first would be flushed to the disk when closed (ext4 does so for a file
// replaced that way), which makes a second run into the same folder many
// times slower.
bool ReplaceContent(int fd, std::string_view bytes, off_t oldSize) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  const auto size = static_cast<off_t>(bytes.size());
  return oldSize <= size || ::ftruncate(fd, size) == 0;
}

// A base name that a folder can hold: valid UTF-8, no control character and
// no slash or backslash.
std::string SafeBaseName(std::string_view studentFile) {
  const std::filesystem::path path{std::string(studentFile)};
  std::string base = path.stem().string();
  if (base.empty() || base == "." || base == "..") base = "feedback";
  std::string safe = FileNameText(base);
  for (char& c : safe) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\') c = '_';
  }
  return safe;
}

}  // namespace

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
  LabelHints(lines, grade, assignment, hints);
  return hints;
}

std::string FeedbackText(std::string_view fileName, std::u16string_view sourceText,
                         const FileGrade& grade, const Assignment& assignment) {
  std::string text = FileNameText(fileName) + '\n';
  if (!assignment.Title.empty()) text += assignment.Title + '\n';
  text += "得点: " + std::to_string(grade.Points()) + "/" + std::to_string(grade.MaxPoints()) +
          "（正解 " + std::to_string(grade.Passed()) + "/" + std::to_string(grade.Cases.size()) +
          " ケース）\n";
  if (!grade.Reason.empty()) text += grade.Reason + ErrorLine(grade) + '\n';
  for (std::size_t i = 0; i < grade.Cases.size() && i < assignment.Cases.size(); ++i) {
    text += '\n' + CaseSection(assignment.Cases[i], grade.Cases[i], grade.Reason);
  }
  const std::vector<std::string> hints = FeedbackHints(sourceText, grade, assignment);
  if (!hints.empty()) {
    text += "\nヒント:\n";
    for (const std::string& hint : hints) text += "  ・" + hint + '\n';
  }
  return text;
}

std::string FeedbackFolder::NextName(std::string_view studentFile) {
  const std::string base = SafeBaseName(studentFile);
  std::string name = base + ".txt";
  for (int n = 2; !used_.insert(name).second; ++n) {
    name = base + '-' + std::to_string(n) + ".txt";
  }
  return name;
}

void FeedbackFolder::MakeFolder() {
  if (made_) return;
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) {
    throw FeedbackError("フィードバックのフォルダー「" + FileNameText(folder_.string()) +
                        "」を作れません");
  }
  made_ = true;
}

std::filesystem::path FeedbackFolder::Write(std::string_view studentFile, std::string_view text) {
  MakeFolder();
  for (;;) {
    const std::filesystem::path path = folder_ / NextName(studentFile);
    const Descriptor file(OpenEntry(path));
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) throw WriteError(path);
    if (kept_.contains({status.st_dev, status.st_ino})) continue;
    if (!S_ISREG(status.st_mode)) throw NoRegularFile(path);
    // Another name of the same file would change with it.
    if (status.st_nlink > 1) {
      throw FeedbackRefused("フィードバック「" + FileNameText(path.string()) +
                            "」はほかの名前もあるファイル（ハードリンク）なので書き込みません");
    }
    if (!ReplaceContent(file.Get(), text, status.st_size)) throw WriteError(path);
    return path;
  }
}

}  // namespace pelmora::batch
