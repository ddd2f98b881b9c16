// The core's fixed texts and constants for the page: the controls' texts,
// the instruction list, the 課題 view's headings, the page's own messages,
// the sample program, the number formats and the view's constants.
#include <cstddef>
#include <string>

#include "core/assembler/assembler.h"
#include "core/assembler/instruction_guide.h"
#include "core/assembler/mnemonics.h"
#include "core/assembler/sample_program.h"
#include "core/files/source_file.h"
#include "core/grading/assignment.h"
#include "core/machine/run_commands.h"
#include "core/session/view_aids.h"
#include "core/session/view_constants.h"
#include "core/text/number_text.h"
#include "core/texts/assignment_window_texts.h"
#include "core/texts/control_texts.h"
#include "core/texts/instruction_list_texts.h"
#include "core/texts/page_texts.h"
#include "web/convert.h"

namespace pelmora::web {
namespace {

// [{id, caption, accessibleName, pageShortcuts, shownShortcuts}]: the texts
// of every page element the table names, by element id; empty where the
// element has none.
val ControlTextsList() {
  val list = val::array();
  for (const ControlTexts& texts : AllControlTexts()) {
    if (texts.Shown == ShownIn::Window) continue;
    list.call<void>("push", ObjectOf({
                                {"id", ToJs(PageElementId(texts))},
                                {"caption", ToJs(texts.Caption)},
                                {"accessibleName", ToJs(texts.AccessibleName)},
                                {"pageShortcuts", ToJs(std::string(texts.PageShortcuts))},
                                {"shownShortcuts", ToJs(ShownPageShortcuts(texts.PageShortcuts))},
                            }));
  }
  return list;
}

// {operationsHeading, operationColumns: [...], dataLinesHeading,
//  labelsHeading, exampleHeading, notesHeading}
val InstructionListHeadings() {
  const InstructionListTexts& texts = kInstructionListTexts;
  return ObjectOf({
      {"operationsHeading", ToJs(texts.OperationsHeading)},
      {"operationColumns", ArrayOf(texts.OperationColumns)},
      {"dataLinesHeading", ToJs(texts.DataLinesHeading)},
      {"labelsHeading", ToJs(texts.LabelsHeading)},
      {"exampleHeading", ToJs(texts.ExampleHeading)},
      {"notesHeading", ToJs(texts.NotesHeading)},
  });
}

// The instruction list's texts: {operations: [{mnemonic, code, base,
// effect}], wordHelp, dataForms: [{form, examples}], dataLineHelp,
// labelHelp, widthHelp, noteHelp, exampleLines: [...], exampleHelp,
// windowHelpHeading, windowHelp: [...]}.
val InstructionGuide() {
  val operations = val::array();
  for (std::size_t k = 0; k < kMnemonics.size(); ++k) {
    operations.call<void>("push",
                          ObjectOf({
                              {"mnemonic", ToJs(Ascii(kMnemonics[k].Text))},
                              {"code", ToJs(static_cast<int>(kMnemonics[k].Code))},
                              {"base", ToJs(Ascii(FormatWord(BaseValue(kMnemonics[k].Code))))},
                              {"effect", ToJs(kOperationHelp[k].Effect)},
                          }));
  }
  return ObjectOf({
      {"operations", operations},
      {"wordHelp", ToJs(kInstructionWordHelp)},
      {"dataForms",
       ArrayOf(kDataFormHelp,
               [](const DataFormHelp& help) {
                 return ObjectOf({{"form", ToJs(help.Form)}, {"examples", ToJs(help.Examples)}});
               })},
      {"dataLineHelp", ToJs(kDataLineHelp)},
      {"labelHelp", ToJs(kLabelHelp)},
      {"widthHelp", ToJs(kWidthHelp)},
      {"noteHelp", ToJs(kNoteHelp)},
      {"exampleLines", ArrayOf(kExampleLines)},
      {"exampleHelp", ToJs(kExampleHelp)},
      {"windowHelpHeading", ToJs(kWindowHelpHeading)},
      {"windowHelp", ArrayOf(kWindowHelp)},
  });
}

// The messages only the page shows: {keptTooLarge, assignmentLinkFromFile,
// assignmentLinkOutsideSite (followed by the link's path), coreMissing,
// problemLineTip}.
val PageMessages() {
  return ObjectOf({
      {"keptTooLarge", ToJs(kKeptTooLargeMessage)},
      {"assignmentLinkFromFile", ToJs(kAssignmentLinkFromFileMessage)},
      {"assignmentLinkOutsideSite", ToJs(kAssignmentLinkOutsideSiteMessage)},
      {"coreMissing", ToJs(kCoreMissingMessage)},
      {"problemLineTip", ToJs(kProblemLineTip)},
  });
}

// The 課題 view's column headings: all six, and the first table's three.
val CaseTableHeadings() { return ArrayOf(kCaseTableHeadings); }
val CaseColumnHeadings() { return ArrayOf(kCaseColumnHeadings); }

// The program counter field's tooltip: the address its text reads as.
std::u16string ProgramCounterTipText(const std::u16string& text) { return ProgramCounterTip(text); }

// True when the run to the cursor's line can run to this line.
bool CanRunTo(double line) { return line >= 0 && CanRunToLine(static_cast<std::size_t>(line)); }

// The number of program lines in the pane's text, as the assembler reads
// them; the source pane's address gutter numbers these.
double SourceLineCount(const std::u16string& paneText) {
  return static_cast<double>(SplitSourceLines(FileTextOfPaneText(paneText)).size());
}

std::u16string SampleProgram() { return PaneTextOfFileText(kSampleProgram); }
std::u16string WordText(Cell word) { return Ascii(FormatWord(word)); }
std::u16string AddressText(Cell address) { return Ascii(FormatAddress(address)); }

}  // namespace
}  // namespace pelmora::web

EMSCRIPTEN_BINDINGS(pelmora_texts) {
  using namespace pelmora;
  emscripten::function("controlTexts", &web::ControlTextsList);
  emscripten::function("instructionListHeadings", &web::InstructionListHeadings);
  emscripten::function("instructionGuide", &web::InstructionGuide);
  emscripten::function("caseTableHeadings", &web::CaseTableHeadings);
  emscripten::function("caseColumnHeadings", &web::CaseColumnHeadings);
  emscripten::function("pageMessages", &web::PageMessages);
  emscripten::function("programCounterTip", &web::ProgramCounterTipText);
  emscripten::function("canRunToLine", &web::CanRunTo);
  emscripten::function("sourceLineCount", &web::SourceLineCount);
  emscripten::function("sampleProgram", &web::SampleProgram);
  emscripten::function("formatWord", &web::WordText);
  emscripten::function("formatAddress", &web::AddressText);
  emscripten::constant("memorySize", static_cast<int>(kMemorySize));
  emscripten::constant("viewRows", kViewRows);
  emscripten::constant("firstViewPosition", kFirstViewPosition);
  emscripten::constant("lastViewPosition", kLastViewPosition);
  emscripten::constant("slowRunMilliseconds", kSlowRunMilliseconds);
  emscripten::constant("instructionLimit", static_cast<double>(kDefaultInstructionLimit));
  emscripten::constant("assignmentReadBytes", static_cast<double>(kAssignmentSizeLimit + 1));
}
