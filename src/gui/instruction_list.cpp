#include "gui/instruction_list.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/assembler/instruction_guide.h"
#include "core/assembler/mnemonics.h"
#include "core/text/number_text.h"
#include "gui/fonts.h"
#include "gui/pane_text.h"

namespace pelmora::gui {
namespace {

QString Escaped(std::u16string_view text) { return ToQString(text).toHtmlEscaped(); }

QString Code(std::string_view text) {
  return QStringLiteral("<code>%1</code>").arg(QString::fromLatin1(text).toHtmlEscaped());
}

QString OperationRows() {
  QString rows;
  for (std::size_t k = 0; k < kMnemonics.size(); ++k) {
    const Mnemonic& mnemonic = kMnemonics[k];
    const NarrowText base = FormatWord(BaseValue(mnemonic.Code));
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
  const QString table = QStringLiteral("<table border=1 cellspacing=0 cellpadding=3>");
  return QStringLiteral("<h3>命令</h3>") + table +
         QStringLiteral("<tr><th>命令</th><th>コード</th><th>基本値</th><th>働き</th></tr>") +
         OperationRows() + QStringLiteral("</table><p>") + Escaped(kInstructionWordHelp) +
         QStringLiteral("</p><h3>データ行</h3>") + table + DataFormRows() +
         QStringLiteral("</table><p>") + Escaped(kDataLineHelp) +
         QStringLiteral("</p><h3>ラベル</h3><p>") + Escaped(kLabelHelp) +
         QStringLiteral("</p><h3>例</h3><pre>") + ExampleLines() + QStringLiteral("</pre><p>") +
         Escaped(kExampleHelp) + QStringLiteral("</p><h3>") + Escaped(kWindowHelpHeading) +
         QStringLiteral("</h3><ul>") + WindowHelpItems() + QStringLiteral("</ul>");
}

TInstructionList::TInstructionList(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormInstructions"));
  setWindowTitle(QStringLiteral("命令の一覧"));
  // Open beside the main window while the student writes and runs.
  setModal(false);
  setFont(FormFont());
  resize(600, 560);

  Text = new QTextBrowser(this);
  Text->setObjectName(QStringLiteral("Text"));
  QFont font = FormFont();
  font.setPixelSize(14);
  Text->setFont(font);
  Text->setHtml(pelmora::gui::InstructionListHtml());

  OkButton = new QPushButton(QStringLiteral("OK"), this);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text);
  layout->addWidget(OkButton, 0, Qt::AlignRight);
}

}  // namespace pelmora::gui
