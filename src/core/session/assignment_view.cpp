/*
 * Turns an assignment into the texts of the 課題 view and keeps the last grade. The constructor
 * fixes the columns and builds each case's name, sets, expects, points and tool tip once, in
 * signed decimal at the assignment's word width. Check grades the file text, keeps the grade, and
 * fills only the result and reason of each row. Summary, Problem, ProblemLine and CanLoad read the
 * kept grade and give empty text, nothing or false before the first Check.
 */
#include "core/session/assignment_view.h"

#include <string>

#include "core/grading/file_outcome.h"
#include "core/text/number_text.h"
#include "core/text/unicode_text.h"
#include "core/texts/assignment_window_texts.h"

namespace pelmora {
namespace {

WideText Wide(std::string_view utf8) { return Utf8ToUtf16(utf8); }

// A word's name as the reasons give it: an address in digits is "番地 10".
WideText WordName(const WordTarget& target) {
  const WideText name = Wide(target.Name);
  // The address word is added only when the target is an address; a named word shows its name
  // alone.
  return target.Address ? WideText(kAddressWord) + name : name;
}

// The parts of a row's column, joined by "、".
class Parts {
 public:
  void Add(WideText part) {
    // The separator goes only before the second and later parts, so adding nothing leaves the text
    // empty, which ToolTipOf tests to drop a line.
    if (!text_.empty()) text_ += kRowSeparator;
    text_ += part;
  }
  void Add(std::u16string_view name, std::u16string_view value) {
    Add(WideText(name) + u" = " + WideText(value));
  }
  // Moves the text out, so each Parts is read once.
  WideText Take() { return std::move(text_); }

 private:
  WideText text_;
};

// A value as the row shows it, or as the file writes it.
struct ValueForm {
  int words = 32;
  bool written = false;
  WideText operator()(Cell value, const std::string& text) const {
    // The file's own text is used only in written form and only when the file gave some. Otherwise
    // the value goes through InAssignmentWords at `words` and is shown in decimal.
    if (written && !text.empty()) return Wide(text);
    return FormatDecimal(InAssignmentWords(value, words));
  }
};

WideText SetsOf(const AssignmentCase& entry, const ValueForm& value) {
  Parts parts;
  for (std::size_t k = 0; k < entry.Set.size(); ++k) {
    // SetWritten may be shorter than Set; a missing entry gives empty text, so that value falls
    // back to decimal.
    const std::string written = k < entry.SetWritten.size() ? entry.SetWritten[k] : std::string();
    parts.Add(WordName(entry.Set[k].Target), value(entry.Set[k].Value, written));
  }
  // A start named "0" is left out of the column; any other start is shown with kStartWord.
  if (entry.Start.Name != "0") parts.Add(WideText(kStartWord) + Wide(entry.Start.Name));
  return parts.Take();
}

WideText ExpectsOf(const AssignmentCase& entry, const ValueForm& value) {
  Parts parts;
  for (const WordCheck& check : entry.Expect) {
    parts.Add(WordName(check.Target), value(check.Expected, check.Written));
  }
  if (entry.Accumulator) {
    parts.Add(kAccumulatorWord, value(*entry.Accumulator, entry.AccumulatorWritten));
  }
  if (entry.ProgramCounter) {
    // An address, not a word: never cut to 16 bits.
    const ValueForm address{32, value.written};
    parts.Add(kProgramCounterWord, address(*entry.ProgramCounter, entry.ProgramCounterWritten));
  }
  if (entry.InstructionsAtMost) {
    parts.Add(WideText(kInstructionsAtMostBefore) + FormatDecimal(*entry.InstructionsAtMost) +
              WideText(kInstructionsAtMostAfter));
  }
  // Stopped is the outcome left unstated; only other outcomes are named.
  if (entry.Outcome != FileOutcome::Stopped) {
    parts.Add(WideText(kOutcomeWord) + Wide(OutcomeText(entry.Outcome)));
  }
  return parts.Take();
}

WideText ToolTipOf(const AssignmentCase& entry) {
  // Written form at 32 bits, so the tool tip shows the values as the file wrote them, uncut.
  const ValueForm written{32, true};
  WideText tip = Wide(entry.Name);
  if (const WideText sets = SetsOf(entry, written); !sets.empty()) {
    tip += u'\n' + WideText(kSetsLine) + sets;
  }
  if (const WideText expects = ExpectsOf(entry, written); !expects.empty()) {
    tip += u'\n' + WideText(kExpectsLine) + expects;
  }
  return tip;
}

WideText Lines(const std::vector<std::string>& reasons) {
  WideText text;
  for (const std::string& reason : reasons) {
    if (!text.empty()) text += u'\n';
    text += Wide(reason);
  }
  return text;
}

}  // namespace

WideText AssignmentCaption(std::u16string_view title) {
  if (title.empty()) return WideText(kAssignmentCaptionWord);
  if (title.starts_with(kAssignmentCaptionWord)) return WideText(title);
  // An empty title gives the caption word alone, and a title already beginning with it is kept
  // whole.
  return WideText(kAssignmentCaptionWord) + WideText(kAssignmentCaptionJoin) + WideText(title);
}

AssignmentView::AssignmentView(pelmora::Assignment assignment)
    : assignment_(std::move(assignment)) {
  // Headings indexes kCaseTableHeadings by each column's enum value, so the enum's order must
  // match that table.
  columns_ = {CaseColumn::Case, CaseColumn::Sets, CaseColumn::Expects};
  if (assignment_.HasPoints) columns_.push_back(CaseColumn::Points);
  columns_.push_back(CaseColumn::Result);
  columns_.push_back(CaseColumn::Reason);
  const ValueForm shown{assignment_.Words, false};
  for (const AssignmentCase& entry : assignment_.Cases) {
    AssignmentRow row;
    row.Name = Wide(entry.Name);
    row.Sets = SetsOf(entry, shown);
    row.Expects = ExpectsOf(entry, shown);
    if (assignment_.HasPoints) row.Points = FormatDecimal(entry.Points) + WideText(kPointsUnit);
    row.ToolTip = ToolTipOf(entry);
    rows_.push_back(std::move(row));
  }
}

WideText AssignmentView::Caption() const { return AssignmentCaption(Title()); }
WideText AssignmentView::Title() const { return Wide(assignment_.Title); }
WideText AssignmentView::Description() const { return Wide(assignment_.Description); }

std::vector<WideText> AssignmentView::Headings() const {
  std::vector<WideText> headings;
  for (const CaseColumn column : columns_) {
    headings.emplace_back(kCaseTableHeadings[static_cast<std::size_t>(column)]);
  }
  return headings;
}

const WideText& AssignmentView::Text(std::size_t row, CaseColumn column) const {
  // at throws for a row past the end instead of reading outside the rows.
  const AssignmentRow& shown = rows_.at(row);
  switch (column) {
    case CaseColumn::Case:
      return shown.Name;
    case CaseColumn::Sets:
      return shown.Sets;
    case CaseColumn::Expects:
      return shown.Expects;
    case CaseColumn::Points:
      return shown.Points;
    case CaseColumn::Result:
      return shown.Result;
    case CaseColumn::Reason:
      // Reason breaks out to the return below, so any column value not listed also yields the
      // reason.
      break;
  }
  return shown.Reason;
}

void AssignmentView::Check(std::u16string_view fileText) {
  grade_ = GradeProgramText(fileText, assignment_);
  // Bounded by both counts, so rows past the graded cases keep their earlier result and reason.
  for (std::size_t k = 0; k < rows_.size() && k < grade_->Cases.size(); ++k) {
    const CaseResult& result = grade_->Cases[k];
    rows_[k].Pass = result.Pass;
    rows_[k].Result = Wide(CaseVerdictText(result.Pass));
    // A passing case shows no reason.
    rows_[k].Reason = result.Pass ? WideText() : Lines(result.Reasons);
    // A look-alike hint stands on the lines after the reasons it explains.
    if (!result.Pass && !result.Hint.empty()) rows_[k].Reason += u'\n' + Wide(result.Hint);
  }
}

WideText AssignmentView::Summary() const {
  if (!grade_) return {};
  WideText text = FormatDecimal(grade_->Passed()) + u'/' + FormatDecimal(grade_->Cases.size()) +
                  WideText(kCasesPassed);
  if (assignment_.HasPoints) {
    text += WideText(kRowSeparator) + FormatDecimal(grade_->Points()) + u'/' +
            FormatDecimal(grade_->MaxPoints()) + WideText(kPointsUnit);
  }
  return text;
}

WideText AssignmentView::Problem() const {
  // A grade with no file-level reason gives empty text, even when cases failed.
  if (!grade_ || grade_->Reason.empty()) return {};
  WideText text = Wide(grade_->Reason);
  if (grade_->Error) text += u'\n' + grade_->Error->LineText;
  // The look-alike hint of a program that did not assemble, where the
  // student reads first: it is the same in every case's reason.
  if (grade_->Error && !grade_->Cases.empty() && !grade_->Cases.front().Hint.empty()) {
    text += u'\n' + Wide(grade_->Cases.front().Hint);
  }
  return text;
}

std::optional<std::size_t> AssignmentView::ProblemLine() const {
  if (!grade_ || !grade_->Error) return std::nullopt;
  // Nothing when the last Check found no assembly error.
  return grade_->Error->Line;
}

bool AssignmentView::CanLoad(std::size_t row) const {
  if (!grade_ || row >= grade_->Cases.size() || grade_->Cases[row].Pass) return false;
  // False before Check, for a row past the cases, for a passing case, after an assembly error, or
  // when the grade carries a status.
  return grade_->Outcome != GradeOutcome::AssemblyError && grade_->Status.empty();
}

}  // namespace pelmora
