/*
 * Lays out the main window's widgets at fixed places and gives each one an object name, which is
 * also its key in the caption table, so the table supplies its text. Every button, scroll and menu
 * command goes to a handler that calls the session and passes the returned view to ShowView.
 * ShowView writes only the parts the view carries, then redraws the marks, the run menu and the
 * cycle view. The constructor builds every control and menu, then sets the tab order and connects
 * the handlers. Only after that does FormCreate draw the session's first view.
 */
#include "gui/UPelmora.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>
#include <vector>

#include "core/assembler/sample_program.h"
#include "core/session/view_constants.h"
#include "gui/UVersion.h"
#include "gui/app_icon.h"
#include "gui/control_captions.h"
#include "gui/file_dialog.h"
#include "gui/focus_scroll_bar.h"
#include "gui/fonts.h"
#include "gui/guide_link.h"
#include "gui/memory_pane.h"
#include "gui/pane_text.h"
#include "gui/save_question.h"
#include "gui/source_pane.h"

namespace {

// Captions come from the "Form1" table; the window's own title is asked for with an empty name.
QString Text(std::string_view name) { return pelmora::gui::Caption("Form1", name); }

// The client area's size in pixels, without the menu bar, which the constructor adds when it sizes
// the window.
constexpr int kClientWidth = 701;
constexpr int kClientHeight = 442;
constexpr int kStatusBarHeight = 19;
// Shift+Enter makes the same line break as Enter, so that every break the
// user types separates two lines for the assembler and the file.
class PlainLineBreaks : public QObject {
 public:
  using QObject::QObject;

 protected:
  // A Shift+Enter press is sent again as the same key with Shift removed, keeping any other
  // modifier, and the original is consumed by returning true. The resent event comes back through
  // this filter without Shift, so it passes on and does not loop.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter || !(key->modifiers() & Qt::ShiftModifier)) return false;
    QKeyEvent plain(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ShiftModifier,
                    key->text());
    QCoreApplication::sendEvent(watched, &plain);
    return true;
  }
};

// With no pane given, a plain one is made. A MemoryPane or SourcePane passed in gets the same
// setup. Long words break anywhere so that no row needs a horizontal scroll bar. Tab moves the
// focus instead of inserting a tab. The filter is a child of the pane, so it goes with it.
QPlainTextEdit* MakePane(QWidget* client, const char* name, QPlainTextEdit* pane = nullptr) {
  if (pane == nullptr) pane = new QPlainTextEdit(client);
  pane->setObjectName(QLatin1String(name));
  pane->setFont(pelmora::gui::FieldFont());
  pane->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  pane->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  pane->setTabChangesFocus(true);
  pane->installEventFilter(new PlainLineBreaks(pane));
  pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return pane;
}

QLineEdit* MakeField(QWidget* client, const char* name, QRect place) {
  auto* field = new QLineEdit(client);
  field->setObjectName(QLatin1String(name));
  field->setFont(pelmora::gui::FieldFont());
  field->setGeometry(place);
  return field;
}

// Strong focus lets both Tab and a click focus the button; auto-default is off, so focus does not
// make it a default button.
QPushButton* MakeButton(QWidget* client, const char* name, QRect place) {
  auto* button = new QPushButton(Text(name), client);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(place);
  button->setFocusPolicy(Qt::StrongFocus);
  button->setAutoDefault(false);
  return button;
}

QLabel* MakeLabel(QWidget* client, const char* name, QPoint place) {
  auto* label = new QLabel(Text(name), client);
  label->setObjectName(QLatin1String(name));
  label->move(place);
  label->adjustSize();  // labels size themselves to their text
  return label;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(Text(""));
  setWindowIcon(pelmora::gui::PelmoraIcon());
  setFont(pelmora::gui::FormFont());

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Client"));
  setCentralWidget(client);
  BuildControls(client);
  BuildMenus();
  BuildRunMenu();
  BuildStatusBar();
  BuildAssignmentMenu();
  SetTabOrder();

  OpenDialog1 = new pelmora::gui::FileDialog(pelmora::gui::FileDialog::Kind::Open, this);
  OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
  SaveDialog1 = new pelmora::gui::FileDialog(pelmora::gui::FileDialog::Kind::Save, this);
  SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
  SaveQuestion1 = new pelmora::gui::SaveQuestion(this);
  SaveQuestion1->setObjectName(QStringLiteral("SaveQuestion1"));
  BuildFileCommands();
  GuideLink1 = new pelmora::gui::GuideLink(this);
  GuideLink1->setObjectName(QStringLiteral("GuideLink1"));

  // The client area lies below the menu bar; the status bar is its bottom.
  move(200, 126);
  // Height is the menu bar's hint plus 442: with a 25 px menu bar the window is 467 px tall.
  resize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);

  // Handlers are connected before the first view is drawn; the version dialog is made last and
  // stays hidden until its command.
  ConnectHandlers();
  FormCreate();
  Form2 = new TForm2(this);
  Form2->hide();
}

// TearDownRunMenu runs here, while the members it stops are still alive.
TForm1::~TForm1() { TearDownRunMenu(); }

void TForm1::BuildControls(QWidget* client) {
  Label1 = MakeLabel(client, "Label1", {48, 48});
  Edit1 = MakeField(client, "Edit1", {8, 88, 169, 27});
  Label2 = MakeLabel(client, "Label2", {32, 136});
  Edit2 = MakeField(client, "Edit2", {8, 168, 169, 27});

  ScrollBar1 = new pelmora::gui::FocusScrollBar(Qt::Vertical, client);
  ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
  ScrollBar1->setGeometry(416, 24, 16, 337);
  // The bar's value is the view position the session scrolls to.
  ScrollBar1->setRange(pelmora::kFirstViewPosition, pelmora::kLastViewPosition);
  ScrollBar1->setSingleStep(1);
  ScrollBar1->setPageStep(1);  // a click in the trough moves one row
  ScrollBar1->setFocusPolicy(Qt::StrongFocus);

  // The memory pane gets the scroll bar before MakePane's common setup, which reuses this pane
  // rather than making a new one.
  auto* memoryPane = new pelmora::gui::MemoryPane(client);
  memoryPane->SetViewScrollBar(ScrollBar1);
  Memo1 = MakePane(client, "Memo1", memoryPane);
  Memo1->setGeometry(184, 24, 225, 337);
  // Sixteen rows of a 19 px face with 21 px line spacing (IPA Gothic) fill
  // the pane; a thin margin keeps the last row's digits inside it.
  Memo1->document()->setDocumentMargin(1);

  Button1 = MakeButton(client, "Button1", {48, 240, 75, 25});

  Memo2 = MakePane(client, "Memo2", new pelmora::gui::SourcePane(client));
  Memo2->setGeometry(440, 24, 241, 337);
  Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The source pane starts with the sample program, converted from file text to pane text.
  Memo2->setPlainText(pelmora::gui::PaneTextOfFileText(pelmora::kSampleProgram));

  Button2 = MakeButton(client, "Button2", {48, 288, 75, 25});
  Button3 = MakeButton(client, "Button3", {48, 336, 75, 25});
  Button4 = MakeButton(client, "Button4", {520, 384, 75, 25});
  Edit3 = MakeField(client, "Edit3", {192, 384, 225, 27});
  Button6 = MakeButton(client, "Button6", {40, 384, 123, 25});
  // Runs after every control exists, since the names are applied across the whole client area.
  NameControlsForScreenReaders();
}

// The names a screen reader announces, as the core's table gives them: the
// fields and panes have no caption of their own.
void TForm1::NameControlsForScreenReaders() {
  pelmora::gui::NameForScreenReaders(centralWidget(), "Form1");
}

void TForm1::BuildMenus() {
  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  // Each action's object name is its caption key, so an action can be found by the same name the
  // table uses.
  const auto addItem = [](QMenu* menu, const char* name) {
    QAction* action = menu->addAction(Text(name));
    action->setObjectName(QLatin1String(name));
    return action;
  };
  // Separators are named too, so every entry in the menu has an object name.
  const auto addSeparator = [](QMenu* menu, const char* name) {
    QAction* action = menu->addSeparator();
    action->setObjectName(QLatin1String(name));
    return action;
  };

  File1 = menuBar()->addMenu(Text("File1"));
  File1->setObjectName(QStringLiteral("File1"));
  N4 = addItem(File1, "N4");
  N5 = addSeparator(File1, "N5");
  Open1 = addItem(File1, "Open1");
  Save1 = addItem(File1, "Save1");
  N3 = addSeparator(File1, "N3");
  N2 = addItem(File1, "N2");

  Help1 = menuBar()->addMenu(Text("Help1"));
  Help1->setObjectName(QStringLiteral("Help1"));
  Guide1 = addItem(Help1, "Guide1");
  N1 = addItem(Help1, "N1");
}

void TForm1::BuildStatusBar() {
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setFixedHeight(kStatusBarHeight);
  // The bar holds this one label, stretched across its width by the factor 1 below.
  statusLine_ = new QLabel(StatusBar1);
  statusLine_->setObjectName(QStringLiteral("StatusLine"));
  // Messages quote the user's text, which is never markup.
  statusLine_->setTextFormat(Qt::PlainText);
  // A long message is cut at the bar's edge instead of widening the window.
  statusLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  StatusBar1->addWidget(statusLine_, 1);
  setStatusBar(StatusBar1);
}

void TForm1::SetTabOrder() {
  QWidget* const order[] = {Edit1,   Edit2,   ScrollBar1, Memo1, Button1, Memo2,
                            Button2, Button3, Button4,    Edit3, Button6};
  // Each pass links a widget to the next: the 11 widgets give 10 links, from Edit1 to Button6.
  for (std::size_t k = 1; k < std::size(order); ++k) setTabOrder(order[k - 1], order[k]);
}

void TForm1::ConnectHandlers() {
  // valueChanged also fires when code sets the value, so any change of position goes through the
  // session.
  connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::ScrollBar1Change);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
  connect(N4, &QAction::triggered, this, &TForm1::N4Click);
  connect(Open1, &QAction::triggered, this, &TForm1::Open1Click);
  connect(Save1, &QAction::triggered, this, &TForm1::Save1Click);
  connect(N2, &QAction::triggered, this, &TForm1::N2Click);
  connect(N1, &QAction::triggered, this, &TForm1::N1Click);
  connect(Guide1, &QAction::triggered, this, &TForm1::Guide1Click);
}

bool TForm1::event(QEvent* event) {
  // A status tip is accepted and consumed here, so QMainWindow never passes it to the status bar;
  // every other event goes on to the base class.
  if (event->type() == QEvent::StatusTip) {
    event->accept();
    return true;
  }
  return QMainWindow::event(event);
}

// Draws the session's first state.
void TForm1::FormCreate() { ShowView(session_.Create()); }

void TForm1::FillMemoryView() {
  // Replaces the whole pane, which also resets its cursor and undo history.
  Memo1->setPlainText(pelmora::gui::ToQString(session_.MemoryViewText()));
}

void TForm1::RefreshMemoryRow(pelmora::Cell address) {
  const int first = session_.ViewPosition();
  // Only rows in the sixteen shown are written. With the view at 32, address 37 is block 5, and
  // address 48 falls outside and is skipped.
  if (address < first || address >= first + kViewRows) return;
  // A row the user has deleted from the pane stays missing until the next fill.
  const QTextBlock block = Memo1->document()->findBlockByNumber(address - first);
  if (!block.isValid()) return;
  // The selection runs from the block's start to its end and leaves out the line break. Replacing
  // it changes one row, and the rows after it keep their places.
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(pelmora::gui::ToQString(session_.MemoryRowText(address)));
}

// The view shows the rows from the new position; the rows carry their
// addresses, so no field is written.
void TForm1::ScrollBar1Change() { ShowView(session_.Scroll(ScrollBar1->value())); }

// Each optional part of the view is written only when present; an absent part leaves its field or
// pane as it was. FillMemory chooses between repainting the whole memory pane and rewriting only
// the rows listed.
void TForm1::ShowView(const pelmora::SessionView& view) {
  using pelmora::gui::ToQString;
  if (view.Accumulator) Edit1->setText(ToQString(*view.Accumulator));
  if (view.FillMemory) {
    FillMemoryView();
  } else {
    for (const pelmora::Cell address : view.Rows) RefreshMemoryRow(address);
  }
  if (view.ProgramCounter) Edit2->setText(ToQString(*view.ProgramCounter));
  if (view.Patch) Edit3->setText(ToQString(*view.Patch));
  if (view.Status) SetStatusText(ToQString(*view.Status));
  if (view.Source) Memo2->setPlainText(pelmora::gui::PaneTextOfFileText(*view.Source));
  // The words stored mark their rows even when the program counter field
  // keeps its text.
  UpdateMarks();
  UpdateRunMenu();
  NotifyCycleView();
}

void TForm1::ShowAssembly(const pelmora::SessionView& view) {
  ShowView(view);
  // The error line is used directly as Qt's block number, counted from zero; the focus goes to the
  // pane so the user can edit there at once.
  if (view.ErrorLine) {
    Memo2->setTextCursor(
        QTextCursor(Memo2->document()->findBlockByNumber(static_cast<int>(*view.ErrorLine))));
    Memo2->ensureCursorVisible();
    Memo2->setFocus();
  }
  UpdateMarks();
}

// Start and Step read the fields' current texts, so edits typed into them take effect.
void TForm1::Button1Click() { ShowView(session_.Start(CurrentTexts())); }

void TForm1::Button2Click() { ShowView(session_.Step(CurrentTexts())); }

// close() goes through closeEvent, which asks about unsaved source changes, as the exit menu item
// below does.
void TForm1::Button3Click() { close(); }

void TForm1::N2Click() { close(); }

// The lines between the pane's line breaks, as the saved file holds them;
// wrapped rows are not split.
void TForm1::Button4Click() { ShowAssembly(session_.Assemble(CurrentTexts(), SourcePaneText())); }

// The patch command reads the patch field among the current texts.
void TForm1::Button6Click() { ShowView(session_.Patch(CurrentTexts())); }

QString TForm1::StatusText() const { return statusLine_->text(); }

// The message stays as it is; why it came, when a look-alike character
// explains it, is in the line's tooltip and accessible description.
void TForm1::SetStatusText(const QString& text) {
  statusLine_->setText(text);
  // The hint is worked out from the message itself. When the hint is empty, the line has no
  // tooltip.
  const QString hint = pelmora::gui::ToQString(session_.StatusHint(text.toStdU16String()));
  statusLine_->setToolTip(hint);
  statusLine_->setAccessibleDescription(hint);
}

void TForm1::Guide1Click() {
  // An empty result means the guide was opened; otherwise the reason is shown in the status line.
  const QString problem = GuideLink1->Open();
  if (!problem.isEmpty()) SetStatusText(problem);
}
