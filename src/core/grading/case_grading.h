// Grading one student's program against an assignment: assembled once, then
// every case from a copy of the assembled image, run as the start command
// runs it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/grading/assembled_program.h"
#include "core/grading/assignment.h"

namespace pelmora {

enum class ComparisonKind { Word, Accumulator, ProgramCounter, Instructions };

// One value compared at the end of a case.
struct Comparison {
  ComparisonKind Kind = ComparisonKind::Word;
  std::string Name;             // a word's label or address as the assignment writes it
  std::optional<Cell> Address;  // a word's address in this program
  std::int64_t Expected = 0;    // for instructions: the most allowed
  std::int64_t Actual = 0;
  bool Pass = false;
};

struct CaseResult {
  std::string Name;
  bool Pass = false;
  std::uint64_t Points = 1;          // the case's worth, earned when it passed
  std::string Reason;                // Japanese; empty when the case passed
  std::vector<std::string> Reasons;  // each reason of Reason, which joins them with "; "
  // Present when the case ran; a missing label or a file that did not
  // assemble leaves it absent.
  std::optional<FileOutcome> Outcome;
  FileOutcome ExpectedOutcome = FileOutcome::Stopped;
  WideText Status;  // the status line text at the end of the run
  std::uint64_t Instructions = 0;
  std::vector<Comparison> Compared;
  // Why a label the case names or the line the assembler refused looks
  // right and is not (width, letter case, a tab or full-width space), one
  // sentence a line, for people; empty when there is nothing to say. The
  // reason stays as it is, as the reports give it.
  std::string Hint;
};

enum class GradeOutcome { Graded, AssemblyError, Unreadable };

struct FileGrade {
  GradeOutcome Outcome = GradeOutcome::Graded;
  std::string Reason;  // why no case could run (Japanese), else empty
  WideText Status;     // the assembler's status line text
  std::optional<AssemblyError> Error;
  LabelTable Labels;
  std::vector<CaseResult> Cases;
  int Words = 32;  // the assignment's words, as the cases were compared

  std::size_t Passed() const;
  std::uint64_t Points() const;     // the points of the cases passed
  std::uint64_t MaxPoints() const;  // the points of every case
};

// Between the reasons of one case.
inline constexpr std::string_view kReasonSeparator = "; ";

// The reason of every case of a file that holds no text, or only blanks.
inline constexpr std::string_view kEmptyFileReason = "ファイルが空です";

// "graded", "assembly-error", "unreadable"
std::string_view GradeOutcomeName(GradeOutcome outcome);

// A case set up in an assembled program as grading runs it: the words set,
// and the program counter field's text that start reads. Absent, with the
// reasons, when the program lacks a label that the case names.
struct PreparedCase {
  MachineState Machine;
  WideText StartText;
  std::vector<Cell> Expect;  // the addresses of the words compared, as the case lists them
};
std::optional<PreparedCase> PrepareCase(const AssignmentCase& entry, const ProgramResult& assembled,
                                        std::string* missingReason = nullptr,
                                        std::vector<std::string>* missingReasons = nullptr);

// A value as an assignment of `words` bits compares it: with 16, its low 16
// bits read as a signed number, as the window's rows show them.
std::int64_t InAssignmentWords(std::int64_t value, int words);

FileGrade GradeProgramText(std::u16string_view sourceText, const Assignment& assignment);

// A checked case's verdict as the 課題 views show it: "合格" or "不合格".
constexpr std::string_view CaseVerdictText(bool pass) { return pass ? "合格" : "不合格"; }

// A checked case's reason as the 課題 views show it: empty when it passed;
// a run's reason is followed by the words the case set, as
// "…（設定: sum = 3、n = 2）", and a case's hint by its sentences, each on
// a line of its own.
std::string CaseReasonText(const CaseResult& result, const AssignmentCase& entry);

// The hints for the labels that the case names and the program lacks, as
// MissingLabelHints gives them; `lines` are the program's lines.
std::string MissingLabelsHint(const AssignmentCase& entry, const LabelTable& labels,
                              const std::vector<WideText>& lines);

// Every case fails with the reason.
FileGrade UnreadableGrade(const Assignment& assignment, std::string reason);

}  // namespace pelmora
