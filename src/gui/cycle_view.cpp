#include "gui/cycle_view.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/cycle/cycle_picture.h"
#include "gui/control_captions.h"
#include "gui/fonts.h"
#include "gui/pane_text.h"

namespace pelmora::gui {
namespace {

constexpr const CycleLayout& kLayout = kCycleLayout;

QRect RectOf(const CycleRect& rect) { return {rect.X, rect.Y, rect.Width, rect.Height}; }

// Draws the parts; the lit ones in the palette's highlight colour.
class Painter {
 public:
  Painter(QWidget& canvas, const QPalette& palette) : painter_(&canvas), palette_(palette) {
    painter_.setRenderHint(QPainter::Antialiasing);
    QFont title = FormFont();
    title.setPixelSize(12);
    title_ = title;
    QFont value = FieldFont();
    value.setPixelSize(13);
    value_ = value;
  }

  void Clear(const QRect& area) { painter_.fillRect(area, palette_.color(QPalette::Window)); }

  void Box(const QRect& place, const QString& title, const QString& value, bool lit) {
    painter_.setPen(QPen(palette_.color(lit ? QPalette::Highlight : QPalette::Mid), lit ? 3 : 1));
    painter_.setBrush(palette_.color(lit ? QPalette::Highlight : QPalette::Base));
    painter_.drawRoundedRect(place, 6, 6);
    painter_.setPen(palette_.color(lit ? QPalette::HighlightedText : QPalette::Text));
    painter_.setFont(title_);
    painter_.drawText(place.adjusted(8, 3, -8, 0), Qt::AlignLeft | Qt::AlignTop, title);
    painter_.setFont(value_);
    painter_.drawText(place.adjusted(8, 0, -8, -4), Qt::AlignLeft | Qt::AlignBottom,
                      painter_.fontMetrics().elidedText(value, Qt::ElideRight, place.width() - 16));
  }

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
    painter_.drawText(QRect(place.left() - 74, place.top(), 70, place.height()),
                      Qt::AlignRight | Qt::AlignVCenter, tag);
  }

  void Gap(const QRect& place) {
    painter_.setPen(palette_.color(QPalette::WindowText));
    painter_.setFont(value_);
    painter_.drawText(place, Qt::AlignCenter, QStringLiteral("…"));
  }

  void Bus(const QRect& place, const QString& title, const QString& value, bool lit) {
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
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(kLayout.Width, kLayout.Height);
}

QSize CycleCanvas::sizeHint() const { return {kLayout.Width, kLayout.Height}; }

void CycleCanvas::Show(const InstructionPhases* phases, std::size_t index,
                       const MachineState* machine, const LabelTable* labels) {
  phases_ = phases;
  index_ = index;
  machine_ = machine;
  labels_ = labels;
  update();
}

void CycleCanvas::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    emit AdvanceRequested();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CycleCanvas::paintEvent(QPaintEvent*) {
  Painter draw(*this, palette());
  draw.Clear(rect());
  if (phases_ == nullptr || machine_ == nullptr || phases_->Phases.empty()) return;
  const CyclePicture picture = PictureOfPhase(*phases_, index_, *machine_, *labels_);
  const auto place = [](CycleBoxId id) {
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
  draw.Link({pc.right() + 1, pc.center().y()}, {addressX, pc.center().y()}, addressLit);
  draw.Link({addressX, pc.center().y()}, {addressX, addressBusTop}, addressLit);
  draw.Link({accumulator.right() + 1, accumulator.center().y()}, {dataX, accumulator.center().y()},
            dataLit);
  draw.Link({dataX, accumulator.center().y()}, {dataX, dataBusTop}, dataLit);

  for (const CycleBoxId id :
       {CycleBoxId::ProgramCounter, CycleBoxId::OperationCode, CycleBoxId::InstructionAddress,
        CycleBoxId::Decoder, CycleBoxId::Alu, CycleBoxId::Accumulator}) {
    box(id);
  }

  // The strip: the word at the program counter and the operand's word.
  int top = kLayout.StripTop;
  for (const CycleStripRow& row : picture.Strip) {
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

  bus(CycleBoxId::AddressBus);
  bus(CycleBoxId::DataBus);
}

CycleView::CycleView(CycleSource source, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(std::move(source)) {
  setObjectName(QStringLiteral("CycleView1"));
  setWindowTitle(Caption("CycleView1", ""));
  setFont(FormFont());

  Canvas1 = new CycleCanvas(this);
  Sentence1 = new QLabel(this);
  Sentence1->setObjectName(QStringLiteral("Sentence1"));
  Sentence1->setTextFormat(Qt::PlainText);
  Sentence1->setWordWrap(true);
  Sentence1->setMinimumHeight(40);
  QFont sentence = FormFont();
  sentence.setPixelSize(14);
  Sentence1->setFont(sentence);
  PhaseButton1 = new QPushButton(Caption("CycleView1", "PhaseButton1"), this);
  PhaseButton1->setObjectName(QStringLiteral("PhaseButton1"));
  InstructionButton1 = new QPushButton(Caption("CycleView1", "InstructionButton1"), this);
  InstructionButton1->setObjectName(QStringLiteral("InstructionButton1"));
  for (QPushButton* button : {PhaseButton1, InstructionButton1}) button->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(PhaseButton1);
  buttons->addWidget(InstructionButton1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Canvas1);
  layout->addWidget(Sentence1);
  layout->addLayout(buttons);

  // Space moves one phase wherever the focus is in this window.
  auto* phaseKey = new QAction(this);
  phaseKey->setObjectName(QStringLiteral("PhaseKey"));
  phaseKey->setShortcut(Qt::Key_Space);
  phaseKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(phaseKey);

  playTimer_ = new QTimer(this);
  connect(playTimer_, &QTimer::timeout, this, &CycleView::PlayNext);
  connect(phaseKey, &QAction::triggered, this, &CycleView::AdvancePhase);
  connect(Canvas1, &CycleCanvas::AdvanceRequested, this, &CycleView::AdvancePhase);
  connect(PhaseButton1, &QPushButton::clicked, this, &CycleView::AdvancePhase);
  connect(InstructionButton1, &QPushButton::clicked, this, [this] { source_.Step(); });
  NameForScreenReaders(this, "CycleView1");
  Describe();
}

void CycleView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (stale_) Describe();
  Canvas1->setFocus();
}

void CycleView::MachineChanged() {
  playTimer_->stop();
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  Describe();
}

void CycleView::Describe() {
  ++describes_;
  stale_ = false;
  phases_ = DescribeNextInstruction(source_.Machine(), source_.Labels(),
                                    source_.ProgramCounterText().toStdU16String());
  index_ = 0;
  ShowPhase();
}

void CycleView::ShowPhase() {
  const QString sentence = ToQString(CurrentPhase().Sentence);
  Sentence1->setText(sentence);
  setAccessibleDescription(sentence);
  Canvas1->Show(&phases_, index_, &source_.Machine(), &source_.Labels());
}

void CycleView::AdvancePhase() {
  playTimer_->stop();
  if (index_ + 1 < phases_.Phases.size()) {
    ++index_;
    ShowPhase();
    return;
  }
  // The step tells this view, which then shows the new next instruction.
  source_.Step();
}

void CycleView::PlayPhases(int milliseconds) {
  playTimer_->stop();
  if (!isVisible() || phases_.Phases.size() < 2) return;
  playTimer_->setInterval(milliseconds / static_cast<int>(phases_.Phases.size()));
  playTimer_->start();
}

void CycleView::PlayNext() {
  if (index_ + 1 >= phases_.Phases.size()) {
    playTimer_->stop();
    return;
  }
  ++index_;
  ShowPhase();
  if (index_ + 1 >= phases_.Phases.size()) playTimer_->stop();
}

}  // namespace pelmora::gui
