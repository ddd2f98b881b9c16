/*
 * Builds the instruction list window's HTML from the core's tables and help texts, and shows it in
 * a browser with an OK button. Rows come from walking the mnemonic table, the data-form help, the
 * example lines and the window help. Every text taken from the core is HTML-escaped before it is
 * inserted, so characters such as < or & appear as written. The sections follow a fixed order:
 * operations, data lines, labels and width, notes, the example, then window help. The dialog is
 * not modal and starts at the instruction list's own size, the same size the helper placement
 * uses.
 */
#include "gui/instruction_list.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/assembler/instruction_guide.h"
#include "core/assembler/mnemonics.h"
#include "core/text/number_text.h"
#include "core/texts/instruction_list_texts.h"
#include "gui/control_captions.h"
#include "gui/fonts.h"
#include "gui/helper_windows.h"
#include "gui/pane_text.h"

namespace pelmora::gui {
namespace {

QString Escaped(std::u16string_view text) { return ToQString(text).toHtmlEscaped(); }

QString Code(std::string_view text) {
  // Mnemonic texts and formatted words are narrow text; they are read as Latin-1, escaped and
  // wrapped in code tags.
  return QStringLiteral("<code>%1</code>").arg(QString::fromLatin1(text).toHtmlEscaped());
}

QString OperationRows() {
  QString rows;
  // kOperationHelp is read with the same index as kMnemonics, so the two tables must keep one
  // entry per mnemonic, in the same order. Each row shows the mnemonic, its numeric code, its base
  // value formatted as a word, and its effect.
  for (std::size_t k = 0; k < kMnemonics.size(); ++k) {
    const Mnemonic& mnemonic = kMnemonics[k];
    const NarrowText base = FormatWord(BaseValue(mnemonic.Code));
    // The last two values go to one arg call, so a %-sequence inside the formatted word cannot be
    // filled by the effect text.
    rows += QStringLiteral("<tr><td>%1</td><td align=center>%2</td><td>%3</td><td>%4</td></tr>")
                .arg(Code(mnemonic.Text))
                .arg(static_cast<int>(mnemonic.Code))
                .arg(Code(base), Escaped(kOperationHelp[k].Effect));
  }
  return rows;
}

QString DataFormRows() {
  QString rows;
  for (const DataFormHelp& form : kDataFormHelp) {
    rows += QStringLiteral("<tr><td>%1</td><td><code>%2</code></td></tr>")
                .arg(Escaped(form.Form), Escaped(form.Examples));
  }
  return rows;
}

QString ExampleLines() {
  QStringList lines;
  for (const std::u16string_view line : kExampleLines) lines.append(Escaped(line));
  // The lines are joined with newlines inside a pre block, so the example keeps its line breaks
  // and spacing.
  return lines.join(QLatin1Char('\n'));
}

QString WindowHelpItems() {
  QString items;
  for (const std::u16string_view item : kWindowHelp) {
    items += QStringLiteral("<li>") + Escaped(item) + QStringLiteral("</li>");
  }
  return items;
}

}  // namespace

QString InstructionListHtml() {
  const InstructionListTexts& texts = kInstructionListTexts;
  const auto heading = [](std::u16string_view text) {
    return QStringLiteral("<h3>%1</h3>").arg(Escaped(text));
  };
  QString columns;
  for (const std::u16string_view column : texts.OperationColumns) {
    columns += QStringLiteral("<th>%1</th>").arg(Escaped(column));
  }
  // Both tables open with this same tag; each closing tag is part of the text that follows its
  // rows.
  const QString table = QStringLiteral("<table border=1 cellspacing=0 cellpadding=3>");
  return heading(texts.OperationsHeading) + table + QStringLiteral("<tr>") + columns +
         QStringLiteral("</tr>") + OperationRows() + QStringLiteral("</table><p>") +
         Escaped(kInstructionWordHelp) + QStringLiteral("</p>") + heading(texts.DataLinesHeading) +
         table + DataFormRows() + QStringLiteral("</table><p>") + Escaped(kDataLineHelp) +
         QStringLiteral("</p>") + heading(texts.LabelsHeading) + QStringLiteral("<p>") +
         Escaped(kLabelHelp) + QStringLiteral("</p><p>") + Escaped(kWidthHelp) +
         QStringLiteral("</p>") + heading(texts.NotesHeading) + QStringLiteral("<p>") +
         Escaped(kNoteHelp) + QStringLiteral("</p>") + heading(texts.ExampleHeading) +
         QStringLiteral("<pre>") + ExampleLines() + QStringLiteral("</pre><p>") +
         Escaped(kExampleHelp) + QStringLiteral("</p>") + heading(kWindowHelpHeading) +
         QStringLiteral("<ul>") + WindowHelpItems() + QStringLiteral("</ul>");
}

TInstructionList::TInstructionList(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormInstructions"));
  setWindowTitle(Caption("FormInstructions", ""));
  // Open beside the main window while the student writes and runs.
  setModal(false);
  setFont(FormFont());
  setMinimumSize(kInstructionListLeastSize);
  resize(kInstructionListSize);

  Text = new QTextBrowser(this);
  Text->setObjectName(QStringLiteral("Text"));
  QFont font = FormFont();
  // The browser text uses the form font's family but at 14 px instead of the form's 12 px.
  font.setPixelSize(14);
  Text->setFont(font);
  Text->setHtml(pelmora::gui::InstructionListHtml());

  OkButton = new QPushButton(Caption("FormInstructions", "OkButton"), this);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  // As the default button, OK also answers Enter and closes the dialog through accept.
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text);
  layout->addWidget(OkButton, 0, Qt::AlignRight);
}

}  // namespace pelmora::gui
