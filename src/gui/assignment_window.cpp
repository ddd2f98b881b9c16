#include "gui/assignment_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>
#include <utility>

#include "core/texts/assignment_window_texts.h"
#include "gui/UPelmora.h"
#include "gui/control_captions.h"
#include "gui/fonts.h"
#include "gui/pane_text.h"

namespace pelmora::gui {
namespace {

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

QTableWidgetItem* Cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setToolTip(text);
  return item;
}

QString SummaryText(const pelmora::FileGrade& grade) {
  if (grade.Outcome == pelmora::GradeOutcome::AssemblyError) {
    return ToQString(grade.Status);  // as the status line shows it after アセンブル
  }
  if (!grade.Reason.empty()) return Utf8(grade.Reason);
  return QStringLiteral("%1/%2 ケース合格").arg(grade.Passed()).arg(grade.Cases.size());
}

}  // namespace

AssignmentWindow::AssignmentWindow(TForm1* form, pelmora::Assignment assignment)
    : QWidget(form, Qt::Window), form_(form), assignment_(std::move(assignment)) {
  setObjectName(QStringLiteral("AssignmentWindow1"));
  setWindowTitle(Caption("AssignmentWindow1", "") + QStringLiteral(" - ") +
                 Utf8(assignment_.Title));
  setFont(FormFont());
  setAttribute(Qt::WA_DeleteOnClose, false);

  Title1 = new QLabel(Utf8(assignment_.Title), this);
  Title1->setObjectName(QStringLiteral("Title1"));
  Title1->setTextFormat(Qt::PlainText);
  Title1->setWordWrap(true);
  QFont heading = Title1->font();
  heading.setBold(true);
  Title1->setFont(heading);

  Description1 = new QPlainTextEdit(this);
  Description1->setObjectName(QStringLiteral("Description1"));
  Description1->setReadOnly(true);
  Description1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Description1->setPlainText(Utf8(assignment_.Description));

  Cases1 = new QTableWidget(0, static_cast<int>(kCaseColumnHeadings.size()), this);
  Cases1->setObjectName(QStringLiteral("Cases1"));
  QStringList headings;
  for (const std::u16string_view heading : kCaseColumnHeadings) headings.append(ToQString(heading));
  Cases1->setHorizontalHeaderLabels(headings);
  Cases1->setSelectionBehavior(QAbstractItemView::SelectRows);
  Cases1->setSelectionMode(QAbstractItemView::SingleSelection);
  Cases1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Cases1->setWordWrap(true);
  Cases1->verticalHeader()->hide();
  Cases1->horizontalHeader()->setStretchLastSection(true);

  Summary1 = new QLabel(this);
  Summary1->setObjectName(QStringLiteral("Summary1"));
  Summary1->setTextFormat(Qt::PlainText);  // quotes the student's text
  Summary1->setWordWrap(true);

  CheckButton1 = new QPushButton(Caption("AssignmentWindow1", "CheckButton1"), this);
  CheckButton1->setObjectName(QStringLiteral("CheckButton1"));
  CheckButton1->setAutoDefault(false);
  LoadButton1 = new QPushButton(Caption("AssignmentWindow1", "LoadButton1"), this);
  LoadButton1->setObjectName(QStringLiteral("LoadButton1"));
  LoadButton1->setAutoDefault(false);

  // One action in both windows, so that F5 checks from either.
  Check1 = new QAction(Caption("AssignmentWindow1", "Check1"), this);
  Check1->setObjectName(QStringLiteral("Check1"));
  Check1->setShortcut(WindowShortcut("AssignmentWindow1", "Check1"));
  addAction(Check1);
  form_->addAction(Check1);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CheckButton1);
  buttons->addWidget(LoadButton1);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Title1);
  layout->addWidget(Description1, 2);
  layout->addWidget(Cases1, 3);
  layout->addWidget(Summary1);
  layout->addLayout(buttons);

  connect(CheckButton1, &QPushButton::clicked, this, &AssignmentWindow::Check1Click);
  connect(Check1, &QAction::triggered, this, &AssignmentWindow::Check1Click);
  connect(LoadButton1, &QPushButton::clicked, this, &AssignmentWindow::LoadButton1Click);
  connect(Cases1, &QTableWidget::itemSelectionChanged, this, &AssignmentWindow::UpdateLoadButton);
  connect(Cases1, &QTableWidget::cellDoubleClicked, this, [this](int row) {
    if (FailedCaseOf(row) >= 0) LoadButton1Click();
  });

  NameForScreenReaders(this, "AssignmentWindow1");
  ShowCases();
  resize(520, 480);
}

void AssignmentWindow::ShowCases() {
  Cases1->setRowCount(static_cast<int>(assignment_.Cases.size()));
  for (int row = 0; row < Cases1->rowCount(); ++row) {
    Cases1->setItem(row, kCaseColumn, Cell(Utf8(assignment_.Cases[row].Name)));
    Cases1->setItem(row, kResultColumn, Cell(QString()));
    Cases1->setItem(row, kReasonColumn, Cell(QString()));
  }
  Cases1->resizeColumnToContents(kCaseColumn);
  UpdateLoadButton();
}

void AssignmentWindow::Check1Click() {
  grade_ = pelmora::GradeProgramText(FileTextOfPane(*form_->Memo2), assignment_);
  ShowGrade();
  // F5 in the main window brings back a closed 課題 window with its results.
  if (!isVisible()) show();
}

void AssignmentWindow::ShowGrade() {
  for (int row = 0; row < Cases1->rowCount(); ++row) {
    const pelmora::CaseResult& result = grade_->Cases[row];
    Cases1->item(row, kResultColumn)
        ->setText(Utf8(std::string(pelmora::CaseVerdictText(result.Pass))));
    const QString reason = Utf8(pelmora::CaseReasonText(result, assignment_.Cases[row]));
    Cases1->item(row, kReasonColumn)->setText(reason);
    Cases1->item(row, kReasonColumn)->setToolTip(reason);
  }
  Cases1->resizeColumnToContents(kResultColumn);
  Cases1->resizeRowsToContents();
  Summary1->setText(SummaryText(*grade_));
  UpdateLoadButton();
}

int AssignmentWindow::FailedCaseOf(int row) const {
  if (!grade_ || row < 0 || row >= static_cast<int>(grade_->Cases.size())) return -1;
  return grade_->Cases[row].Pass ? -1 : row;
}

void AssignmentWindow::UpdateLoadButton() {
  LoadButton1->setEnabled(FailedCaseOf(Cases1->currentRow()) >= 0 &&
                          !Cases1->selectedItems().isEmpty());
}

void AssignmentWindow::LoadButton1Click() {
  const int index = FailedCaseOf(Cases1->currentRow());
  if (index < 0) return;
  form_->LoadAssignmentCase(assignment_.Cases[index]);
  form_->activateWindow();
}

}  // namespace pelmora::gui
