/*
 * Builds the 課題 dialog and fills it from the session's assignment view, which it reads anew
 * through the main window on each call. The constructor lays out the title, description, case
 * table, summary, problem button and the two buttons, then ShowRows fills the table and texts from
 * the view. Check1Click has the main window grade the source and redraws; LoadButton1Click and
 * Problem1Click hand a row or a line back to the main window and activate it. Resizing fits the
 * description's height and the column widths again, since both follow the viewport's width.
 */
#include "gui/assignment_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "core/texts/assignment_window_texts.h"
#include "gui/UPelmora.h"
#include "gui/control_captions.h"
#include "gui/fonts.h"
#include "gui/helper_windows.h"
#include "gui/pane_text.h"

namespace pelmora::gui {
namespace {

QTableWidgetItem* Cell(const QString& text, const QString& tip) {
  auto* item = new QTableWidgetItem(text);
  // Enabled and selectable but not editable: a cell can be picked as part of its row and read,
  // never typed into.
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setToolTip(tip);
  return item;
}

}  // namespace

AssignmentWindow::AssignmentWindow(TForm1* form) : QDialog(form), form_(form) {
  setObjectName(QStringLiteral("AssignmentWindow1"));
  setWindowTitle(ToQString(View().Caption()));
  setModal(false);
  setFont(FormFont());
  // Closing only hides the window, so it survives being closed and Check1Click can show it again
  // with its results.
  setAttribute(Qt::WA_DeleteOnClose, false);

  Title1 = new QLabel(ToQString(View().Title()), this);
  Title1->setObjectName(QStringLiteral("Title1"));
  Title1->setTextFormat(Qt::PlainText);
  Title1->setWordWrap(true);
  QFont heading = Title1->font();
  heading.setBold(true);
  Title1->setFont(heading);

  Description1 = new QTextEdit(this);
  Description1->setObjectName(QStringLiteral("Description1"));
  Description1->setReadOnly(true);
  Description1->setAcceptRichText(false);
  Description1->setLineWrapMode(QTextEdit::WidgetWidth);
  Description1->setPlainText(ToQString(View().Description()));

  const std::vector<WideText> headings = View().Headings();
  // No rows yet and one column per heading; ShowRows sets the row count.
  Cases1 = new QTableWidget(0, static_cast<int>(headings.size()), this);
  Cases1->setObjectName(QStringLiteral("Cases1"));
  QStringList labels;
  for (const WideText& text : headings) labels.append(ToQString(text));
  Cases1->setHorizontalHeaderLabels(labels);
  Cases1->setSelectionBehavior(QAbstractItemView::SelectRows);
  Cases1->setSelectionMode(QAbstractItemView::SingleSelection);
  Cases1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Cases1->setWordWrap(true);
  Cases1->verticalHeader()->hide();
  Cases1->horizontalHeader()->setStretchLastSection(true);

  Summary1 = new QLabel(this);
  Summary1->setObjectName(QStringLiteral("Summary1"));
  Summary1->setTextFormat(Qt::PlainText);
  Summary1->setWordWrap(true);

  // A flat button: the problem's text, which quotes the student's line, and
  // a click (or Space) that selects that line.
  Problem1 = new QPushButton(this);
  Problem1->setObjectName(QStringLiteral("Problem1"));
  Problem1->setFlat(true);
  Problem1->setAutoDefault(false);
  Problem1->setStyleSheet(QStringLiteral("text-align: left; padding: 2px;"));
  Problem1->setToolTip(ToQString(kProblemLineTip));
  QPalette readable = Problem1->palette();
  // The button is disabled when the problem names no line; the disabled text takes the active
  // window-text colour so the message stays as readable as a label.
  readable.setColor(QPalette::Disabled, QPalette::ButtonText,
                    readable.color(QPalette::Active, QPalette::WindowText));
  Problem1->setPalette(readable);
  Problem1->hide();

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
  // Added to the main window too, so its shortcut fires there; the action itself belongs to this
  // dialog.
  form_->addAction(Check1);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CheckButton1);
  buttons->addWidget(LoadButton1);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Title1);
  layout->addWidget(Description1);
  layout->addWidget(Cases1, 1);
  layout->addWidget(Summary1);
  layout->addWidget(Problem1);
  layout->addLayout(buttons);

  connect(CheckButton1, &QPushButton::clicked, this, &AssignmentWindow::Check1Click);
  connect(Check1, &QAction::triggered, this, &AssignmentWindow::Check1Click);
  connect(LoadButton1, &QPushButton::clicked, this, &AssignmentWindow::LoadButton1Click);
  connect(Problem1, &QPushButton::clicked, this, &AssignmentWindow::Problem1Click);
  connect(Cases1, &QTableWidget::itemSelectionChanged, this, &AssignmentWindow::UpdateLoadButton);
  connect(Cases1, &QTableWidget::cellDoubleClicked, this, [this](int row) {
    // A double-click loads only a row the view can load; other rows do nothing.
    if (row >= 0 && View().CanLoad(static_cast<std::size_t>(row))) LoadButton1Click();
  });

  NameForScreenReaders(this, "AssignmentWindow1");
  setMinimumSize(kAssignmentWindowLeastSize);
  resize(kAssignmentWindowSize);
  ShowRows();
}

// Dereferenced without a check: the window relies on the main window having an assignment shown
// for as long as the window exists.
const AssignmentView& AssignmentWindow::View() const { return *form_->AssignmentShown(); }

int AssignmentWindow::ColumnOf(CaseColumn column) const {
  const std::vector<CaseColumn>& columns = View().Columns();
  const auto found = std::find(columns.begin(), columns.end(), column);
  // Example: columns {Sets, Expects, Reason} give ColumnOf(Expects) 1, and a column not in the
  // list gives -1.
  return found == columns.end() ? -1 : static_cast<int>(found - columns.begin());
}

void AssignmentWindow::ShowRows() {
  const AssignmentView& view = View();
  Cases1->setRowCount(static_cast<int>(view.Rows().size()));
  for (std::size_t row = 0; row < view.Rows().size(); ++row) {
    const AssignmentRow& shown = view.Rows()[row];
    for (std::size_t k = 0; k < view.Columns().size(); ++k) {
      const CaseColumn column = view.Columns()[k];
      const QString text = ToQString(view.Text(row, column));
      // The reasons are their own tip; the other cells give the case as
      // the teacher's file writes it.
      const bool reason = column == CaseColumn::Reason && !text.isEmpty();
      Cases1->setItem(static_cast<int>(row), static_cast<int>(k),
                      Cell(text, reason ? text : ToQString(shown.ToolTip)));
    }
  }
  // Widths depend on the new texts, so they are fitted only after every cell is set.
  FitColumns();

  Summary1->setText(ToQString(view.Summary()));
  const QString problem = ToQString(view.Problem());
  Problem1->setText(problem);
  Problem1->setAccessibleName(problem);
  // No problem text, no button.
  Problem1->setVisible(!problem.isEmpty());
  // Enabled only when the view names a line; otherwise the text shows but cannot be clicked.
  Problem1->setEnabled(view.ProblemLine().has_value());
  UpdateLoadButton();
}

// The short columns as wide as their texts; the words set and the values
// expected, which may be long, at most a fifth of the table each, wrapped;
// the reasons take the rest.
void AssignmentWindow::FitColumns() {
  // Example: a viewport 800 pixels wide holds the Sets and Expects columns to at most 160 pixels
  // each, however long their texts.
  const int table = Cases1->viewport()->width();
  for (const CaseColumn column : View().Columns()) {
    const int k = ColumnOf(column);
    Cases1->resizeColumnToContents(k);
    if (column == CaseColumn::Sets || column == CaseColumn::Expects) {
      Cases1->setColumnWidth(k, std::min(Cases1->columnWidth(k), table / 5));
    }
  }
  // Row heights come after the widths, because wrapped cells grow taller as their columns narrow.
  Cases1->resizeRowsToContents();
}

void AssignmentWindow::Check1Click() {
  form_->CheckAssignment();
  // Redrawn from the view once the main window has graded.
  ShowRows();
  // F5 in the main window brings back a closed 課題 window with its results.
  if (!isVisible()) ShowHelper(*form_, this);
}

void AssignmentWindow::UpdateLoadButton() {
  const int row = Cases1->currentRow();
  // Needs both a current row and a selection, since a current row can remain while nothing is
  // selected.
  LoadButton1->setEnabled(row >= 0 && !Cases1->selectedItems().isEmpty() &&
                          View().CanLoad(static_cast<std::size_t>(row)));
}

void AssignmentWindow::LoadButton1Click() {
  const int row = Cases1->currentRow();
  // The same test as the button's enabling, so a row the view cannot load is refused however the
  // click arrives.
  if (row < 0 || !View().CanLoad(static_cast<std::size_t>(row))) return;
  form_->LoadAssignmentRow(static_cast<std::size_t>(row));
  // The main window, which shows the loaded case, comes to the front.
  form_->activateWindow();
}

void AssignmentWindow::Problem1Click() {
  if (const std::optional<std::size_t> line = View().ProblemLine()) {
    form_->SelectSourceLine(*line);
    form_->activateWindow();
  }
}

void AssignmentWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FitDescription();
  // Both the description's height and the column widths depend on the viewport's width, so both
  // are fitted again.
  FitColumns();
}

void AssignmentWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Fitted on show too, when the dialog has its laid-out size.
  FitDescription();
}

void AssignmentWindow::FitDescription() {
  QTextDocument* document = Description1->document();
  // The document wraps at the viewport's width, so its height is that of the wrapped text.
  document->setTextWidth(Description1->viewport()->width());
  // The frame on both sides plus 4 pixels of margin.
  const int frame = Description1->frameWidth() * 2 + 4;
  const int wanted = static_cast<int>(document->size().height()) + frame;
  const int least = Description1->fontMetrics().lineSpacing() * 2 + frame;
  // Example: with 16-pixel lines and a 1-pixel frame, least is 38; in a 600-pixel window the upper
  // bound is 200, so a text 500 pixels tall is held at 200 and scrolls. std::max keeps the bound
  // from falling below least in a short window, as std::clamp requires.
  Description1->setFixedHeight(std::clamp(wanted, least, std::max(least, height() / 3)));
}

}  // namespace pelmora::gui
