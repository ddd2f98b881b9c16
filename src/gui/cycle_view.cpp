/*
 * Draws the instruction-cycle picture and runs the dialog that walks its phases. CycleView gets
 * the current phase's picture from the session and hands it to CycleCanvas, which keeps it and
 * paints it with the local Painter at the fixed places of kCycleLayout. Space, the phase button or
 * the canvas's signal move one phase on; past the last, the session takes the step and its view
 * goes to the main window through CycleSource::Draw. A timer plays phases one after another and
 * stops on hiding, on a manual move and on a change of the machine. While hidden, a change only
 * marks the view stale, and it is described again when shown.
 */
#include "gui/cycle_view.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/cycle/cycle_picture.h"
#include "gui/control_captions.h"
#include "gui/fonts.h"
#include "gui/pane_text.h"

namespace pelmora::gui {
namespace {

// One short name for the shared layout; every place and size drawn below comes from it.
constexpr const CycleLayout& kLayout = kCycleLayout;

QRect RectOf(const CycleRect& rect) { return {rect.X, rect.Y, rect.Width, rect.Height}; }

// Draws the parts; the lit ones in the palette's highlight colour.
class Painter {
 public:
  // The QPainter draws on the canvas for this object's whole life, so a Painter may live only
  // inside a paint event.
  Painter(QWidget& canvas, const QPalette& palette) : painter_(&canvas), palette_(palette) {
    painter_.setRenderHint(QPainter::Antialiasing);
    QFont title = FormFont();
    // Pixel sizes, so the texts keep to the layout's boxes, which are also in pixels.
    title.setPixelSize(kLayout.TitleTextSize);
    title_ = title;
    QFont value = FieldFont();
    value.setPixelSize(kLayout.ValueTextSize);
    value_ = value;
  }

  void Clear(const QRect& area) { painter_.fillRect(area, palette_.color(QPalette::Window)); }

  void Box(const QRect& place, const QString& title, const QString& value, bool lit) {
    // Lit: highlight fill with a 3-pixel border; otherwise the base colour with a 1-pixel mid-tone
    // border.
    painter_.setPen(QPen(palette_.color(lit ? QPalette::Highlight : QPalette::Mid), lit ? 3 : 1));
    painter_.setBrush(palette_.color(lit ? QPalette::Highlight : QPalette::Base));
    painter_.drawRoundedRect(place, 6, 6);
    painter_.setPen(palette_.color(lit ? QPalette::HighlightedText : QPalette::Text));
    painter_.setFont(title_);
    painter_.drawText(place.adjusted(8, 3, -8, 0), Qt::AlignLeft | Qt::AlignTop, title);
    painter_.setFont(value_);
    // The title sits top-left and the value bottom-left, the value elided to the box's width less
    // the 8-pixel margin on each side.
    painter_.drawText(place.adjusted(8, 0, -8, -4), Qt::AlignLeft | Qt::AlignBottom,
                      painter_.fontMetrics().elidedText(value, Qt::ElideRight, place.width() - 16));
  }

  // A strip row; its tag stands whole before it, right-aligned.
  void Row(const QRect& place, const QString& text, bool lit, const QString& tag) {
    painter_.setPen(QPen(palette_.color(lit ? QPalette::Highlight : QPalette::Mid), lit ? 2 : 1));
    painter_.setBrush(palette_.color(lit ? QPalette::Highlight : QPalette::Base));
    painter_.drawRect(place);
    painter_.setPen(palette_.color(lit ? QPalette::HighlightedText : QPalette::Text));
    painter_.setFont(value_);
    painter_.drawText(place.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      painter_.fontMetrics().elidedText(text, Qt::ElideRight, place.width() - 12));
    painter_.setPen(palette_.color(QPalette::WindowText));
    painter_.setFont(title_);
    // Example: were StripTagWidth 40 and the tag 55 pixels wide, the tag would get 55 and start
    // further left, so it is never cut.
    const int width =
        std::max(kLayout.StripTagWidth, painter_.fontMetrics().horizontalAdvance(tag));
    painter_.drawText(
        QRect(place.left() - kLayout.StripTagGap - width, place.top(), width, place.height()),
        Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, tag);
  }

  void Gap(const QRect& place) {
    painter_.setPen(palette_.color(QPalette::WindowText));
    painter_.setFont(value_);
    painter_.drawText(place, Qt::AlignCenter, QStringLiteral("…"));
  }

  void Bus(const QRect& place, const QString& title, const QString& value, bool lit) {
    // An empty box gives the frame and fill; the title then goes 10 pixels in and the value 110
    // pixels in, both centred vertically.
    Box(place, QString(), QString(), lit);
    painter_.setPen(palette_.color(lit ? QPalette::HighlightedText : QPalette::Text));
    painter_.setFont(title_);
    painter_.drawText(place.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter_.setFont(value_);
    painter_.drawText(place.adjusted(110, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter, value);
  }

  // A link from a part down to a bus, lit with the bus.
  void Link(QPoint from, QPoint to, bool lit) {
    painter_.setPen(QPen(palette_.color(lit ? QPalette::Highlight : QPalette::Mid), lit ? 3 : 1));
    painter_.drawLine(from, to);
  }

 private:
  QPainter painter_;
  const QPalette& palette_;
  QFont title_;
  QFont value_;
};

}  // namespace

CycleCanvas::CycleCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Canvas1"));
  // StrongFocus lets the canvas take Space itself.
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(kLayout.Width, kLayout.Height);
}

QSize CycleCanvas::sizeHint() const { return {kLayout.Width, kLayout.Height}; }

void CycleCanvas::Show(CyclePicture picture) {
  picture_ = std::move(picture);
  update();
}

void CycleCanvas::keyPressEvent(QKeyEvent* event) {
  // Only a bare Space advances; any other key, or Space with a modifier, goes to QWidget's own
  // handling.
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    emit AdvanceRequested();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CycleCanvas::paintEvent(QPaintEvent*) {
  Painter draw(*this, palette());
  draw.Clear(rect());
  // Before the first Show, or with a picture of no count, only the background is painted.
  if (!picture_ || picture_->Count == 0) return;
  const CyclePicture& picture = *picture_;
  const auto place = [](CycleBoxId id) {
    // A box's rectangle is the layout's entry at the id's value.
    return RectOf(kLayout.Boxes[static_cast<std::size_t>(id)]);
  };
  const auto box = [&](CycleBoxId id) {
    const CycleBox& shown = picture.Box(id);
    draw.Box(place(id), ToQString(shown.Title), ToQString(shown.Value), shown.Lit);
  };
  const auto bus = [&](CycleBoxId id) {
    const CycleBox& shown = picture.Box(id);
    draw.Bus(place(id), ToQString(shown.Title), ToQString(shown.Value), shown.Lit);
  };
  const QRect pc = place(CycleBoxId::ProgramCounter);
  const QRect accumulator = place(CycleBoxId::Accumulator);
  const int addressBusTop = place(CycleBoxId::AddressBus).top();
  const int dataBusTop = place(CycleBoxId::DataBus).top();

  // The links first, so that the parts are drawn over their ends.
  const bool addressLit = picture.Box(CycleBoxId::AddressBus).Lit;
  const bool dataLit = picture.Box(CycleBoxId::DataBus).Lit;
  const int addressX = kLayout.AddressLinkX;
  const int dataX = kLayout.DataLinkX;
  // Each link runs right from the part's middle to its bus's X, then down to that bus's top.
  draw.Link({pc.right() + 1, pc.center().y()}, {addressX, pc.center().y()}, addressLit);
  draw.Link({addressX, pc.center().y()}, {addressX, addressBusTop}, addressLit);
  draw.Link({accumulator.right() + 1, accumulator.center().y()}, {dataX, accumulator.center().y()},
            dataLit);
  draw.Link({dataX, accumulator.center().y()}, {dataX, dataBusTop}, dataLit);

  for (const CycleBoxId id :
       {CycleBoxId::ProgramCounter, CycleBoxId::OperationCode, CycleBoxId::InstructionAddress,
        CycleBoxId::Decoder, CycleBoxId::Alu, CycleBoxId::Accumulator}) {
    // The six parts over the links' ends; the buses come last.
    box(id);
  }

  // The strip: the word at the program counter and the operand's word.
  int top = kLayout.StripTop;
  for (const CycleStripRow& row : picture.Strip) {
    // A gap row of StripGapHeight holding an ellipsis goes before a row that asks for it, and top
    // moves past it too.
    if (row.GapBefore) {
      draw.Gap(QRect(kLayout.StripLeft, top, kLayout.StripWidth, kLayout.StripGapHeight));
      top += kLayout.StripGapHeight;
    }
    draw.Row(QRect(kLayout.StripLeft, top, kLayout.StripWidth, kLayout.StripRowHeight),
             ToQString(row.Text), row.Lit, ToQString(row.Tag));
    top += kLayout.StripRowHeight;
  }
  // The memory's links to both buses, below the strip.
  draw.Link({kLayout.StripAddressLinkX, top}, {kLayout.StripAddressLinkX, addressBusTop},
            addressLit);
  draw.Link({kLayout.StripDataLinkX, top}, {kLayout.StripDataLinkX, dataBusTop}, dataLit);

  // The buses are drawn over the lower ends of every link.
  bus(CycleBoxId::AddressBus);
  bus(CycleBoxId::DataBus);
}

CycleView::CycleView(Session& session, CycleSource source, QWidget* parent)
    : QDialog(parent), session_(session), source_(std::move(source)) {
  setObjectName(QStringLiteral("CycleView1"));
  setWindowTitle(Caption("CycleView1", ""));
  setModal(false);
  setFont(FormFont());

  Canvas1 = new CycleCanvas(this);
  Sentence1 = new QLabel(this);
  Sentence1->setObjectName(QStringLiteral("Sentence1"));
  Sentence1->setTextFormat(Qt::PlainText);
  Sentence1->setWordWrap(true);
  Sentence1->setMinimumHeight(40);
  QFont sentence = FormFont();
  sentence.setPixelSize(14);
  // Sentence and phase share a 14-pixel font, the phase's in bold.
  Sentence1->setFont(sentence);
  Phase1 = new QLabel(this);
  Phase1->setObjectName(QStringLiteral("Phase1"));
  Phase1->setTextFormat(Qt::PlainText);
  sentence.setBold(true);
  Phase1->setFont(sentence);
  PhaseButton1 = new QPushButton(Caption("CycleView1", "PhaseButton1"), this);
  PhaseButton1->setObjectName(QStringLiteral("PhaseButton1"));
  InstructionButton1 = new QPushButton(Caption("CycleView1", "InstructionButton1"), this);
  InstructionButton1->setObjectName(QStringLiteral("InstructionButton1"));
  // Neither button is default, so Enter in the dialog presses neither.
  for (QPushButton* button : {PhaseButton1, InstructionButton1}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }

  // The phase's number and name beside the buttons that move it, then its
  // sentence.
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Phase1, 1);
  buttons->addWidget(PhaseButton1);
  buttons->addWidget(InstructionButton1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Canvas1);
  layout->addLayout(buttons);
  layout->addWidget(Sentence1);

  // Space moves one phase wherever the focus is in this window.
  auto* phaseKey = new QAction(this);
  phaseKey->setObjectName(QStringLiteral("PhaseKey"));
  phaseKey->setShortcut(Qt::Key_Space);
  // Space works anywhere inside this dialog but not in the main window.
  phaseKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(phaseKey);

  playTimer_ = new QTimer(this);
  connect(playTimer_, &QTimer::timeout, this, &CycleView::PlayNext);
  connect(phaseKey, &QAction::triggered, this, &CycleView::AdvancePhase);
  connect(Canvas1, &CycleCanvas::AdvanceRequested, this, &CycleView::AdvancePhase);
  connect(PhaseButton1, &QPushButton::clicked, this, &CycleView::AdvancePhase);
  // 命令 stops any play and takes one whole step through the session; the step's view is drawn
  // through the source's Draw.
  connect(InstructionButton1, &QPushButton::clicked, this, [this] {
    playTimer_->stop();
    source_.Draw(session_.Step(source_.Shown()));
  });
  // Described when first shown: the main window's fields may not stand yet.
  NameForScreenReaders(this, "CycleView1");
}

void CycleView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // stale_ starts true, so the first show always describes; later shows only when the machine
  // changed while hidden.
  if (stale_) Describe();
  // The canvas takes the focus so Space reaches it at once.
  Canvas1->setFocus();
}

void CycleView::hideEvent(QHideEvent* event) {
  // A hidden view does not go on playing.
  playTimer_->stop();
  QDialog::hideEvent(event);
}

void CycleView::MachineChanged() {
  playTimer_->stop();
  // Hidden: only marked, so many changes while hidden cost one description, at the next show.
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  Describe();
}

void CycleView::Describe() {
  // Counted for Describes().
  ++describes_;
  stale_ = false;
  // The session starts its cycle again at the program counter the main window's fields show.
  session_.DescribeCycle(source_.Shown().ProgramCounter);
  ShowPhase();
}

void CycleView::ShowPhase() {
  CyclePicture picture = session_.CyclePictureNow();
  const QString heading = ToQString(picture.Heading);
  const QString sentence = ToQString(picture.Sentence);
  Phase1->setText(heading);
  Sentence1->setText(sentence);
  // Heading and sentence, joined by a Japanese full stop, describe the dialog to screen readers.
  setAccessibleDescription(heading + QStringLiteral("。") + sentence);
  Canvas1->Show(std::move(picture));
}

void CycleView::AdvancePhase() {
  playTimer_->stop();
  // The step tells this view, which then shows the new next instruction.
  if (const std::optional<SessionView> stepped = session_.AdvancePhase(source_.Shown())) {
    source_.Draw(*stepped);
    return;
  }
  // No step was taken, so the session only moved to another phase, which is drawn here.
  ShowPhase();
}

void CycleView::PlayPhases(int milliseconds) {
  playTimer_->stop();
  // Playing needs the window shown; hidden, the timer stays stopped.
  if (!isVisible()) return;
  // Without an interval from the session the timer stays stopped; with one, PlayNext runs at each
  // timeout.
  if (const std::optional<int> interval = session_.PlayPhases(milliseconds)) {
    playTimer_->setInterval(*interval);
    playTimer_->start();
  }
}

void CycleView::PlayNext() {
  // The timer stops once the session has no next phase, and the phase it stands on is still drawn.
  if (!session_.PlayNextPhase()) playTimer_->stop();
  ShowPhase();
}

}  // namespace pelmora::gui
