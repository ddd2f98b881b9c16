/*
 * Builds the version dialog at fixed places: four labels whose captions come from the "Form2"
 * table, one in bold, an OK button that accepts the dialog, and the program's icon. A cancel key
 * press is consumed, so the dialog does not close that way.
 */
#include "gui/UVersion.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "gui/app_icon.h"
#include "gui/control_captions.h"
#include "gui/fonts.h"

namespace {

// The labels use the field font at 21 px, set as a pixel size rather than a point size.
constexpr int kLabelFontPixels = 21;

QLabel* AddLabel(QWidget* parent, const char* name, int left, int top, bool bold = false) {
  QFont font = pelmora::gui::FieldFont();
  font.setPixelSize(kLabelFontPixels);
  font.setBold(bold);
  auto* label = new QLabel(pelmora::gui::Caption("Form2", name), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(font);
  label->move(left, top);
  label->adjustSize();  // labels size themselves to their text
  return label;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(pelmora::gui::Caption("Form2", ""));
  setFont(pelmora::gui::FormFont());
  move(192, 107);
  resize(418, 204);

  Label1 = AddLabel(this, "Label1", 104, 16);
  Label2 = AddLabel(this, "Label2", 96, 56);
  Label3 = AddLabel(this, "Label3", 120, 96);
  Label4 = AddLabel(this, "Label4", 72, 136,
                    /*bold=*/true);

  // As the default button, OK is pressed by Enter anywhere in the dialog.
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                            pelmora::gui::Caption("Form2", "BitBtn1"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setGeometry(320, 176, 75, 25);
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(pelmora::gui::PelmoraIconPixmap());
  Image1->move(32, 24);
  Image1->adjustSize();  // the picture's own size, 32 x 32
}

void TForm2::keyPressEvent(QKeyEvent* event) {
  // matches(Cancel) catches whatever key the platform binds to cancel. Consuming it keeps QDialog
  // from rejecting, and every other key goes to QDialog.
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
