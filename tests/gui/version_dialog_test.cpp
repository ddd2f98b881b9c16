// The version dialog, the program's icon and the default error display.
// Modal loops are ended by a queued click, posted once the dialog is shown.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <functional>

#include "gui/UVersion.h"
#include "gui/app_icon.h"
#include "gui/error_display.h"
#include "gui/fonts.h"
#include "main_window_driver.h"

using namespace pelmora::gui_test;
using namespace Qt::StringLiterals;

namespace {

// Calls `onShown` each time the watched window is shown, from the event loop
// that showed it, so that a modal loop can be observed and ended.
class WhenShown : public QObject {
 public:
  // Installs itself as an event filter on the window, so the window must outlive this object; the
  // destructor removes the filter again.
  WhenShown(QWidget* window, std::function<void()> onShown)
      : window_(window), onShown_(std::move(onShown)) {
    window_->installEventFilter(this);
  }
  ~WhenShown() override { window_->removeEventFilter(this); }

  // Only the watched window's Show events trigger the callback, and returning false lets every
  // event, Show included, go on to the window as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show) {
      // The callback is posted rather than called, so it runs once the show has finished and the
      // event loop picks it up; for a dialog opened with exec that loop is the dialog's own modal
      // loop, where activeModalWidget already reports it.
      QMetaObject::invokeMethod(this, onShown_, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QWidget* window_;
  std::function<void()> onShown_;
};

}  // namespace

class VersionDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test gets a freshly shown main window, and cleanup destroys it, so dialog moves, sizes
  // and results never carry over from one test to the next.
  void init() {
    form = ShowWindow();
    QVERIFY(form);
  }
  void cleanup() { form.reset(); }

  void dialogHasItsCaptionPlaceSizeAndFont();
  void labelSitsAtItsPlace_data();
  void labelSitsAtItsPlace();
  void okButtonIsTheDefaultAndOnlyFocusableControl();
  void imageShowsTheProgramIcon();
  void iconIs32By32In16ColoursOnTransparency();
  void versionCommandShowsTheSameDialogModallyEachTime();
  void escapeLeavesTheDialogOpen();
  void errorDisplayIsAnErrorBoxCaptionedWithTheTitle();

 private:
  std::unique_ptr<TForm1> form;
};

// The dialog already exists, hidden and parented to the main window, before any command opens it.
void VersionDialogTest::dialogHasItsCaptionPlaceSizeAndFont() {
  TForm2* dialog = form->Form2;
  QVERIFY(dialog);
  QVERIFY(!dialog->isVisible());
  QCOMPARE(dialog->parentWidget(), form.get());
  QCOMPARE(dialog->objectName(), u"Form2"_s);
  QCOMPARE(dialog->windowTitle(), u"ヴァージョン情報"_s);
  QCOMPARE(dialog->pos(), QPoint(192, 107));
  QCOMPARE(dialog->size(), QSize(418, 204));
  // Equal minimum and maximum sizes would mean a fixed size, so unequal ones are taken as
  // resizable.
  QVERIFY(dialog->minimumSize() != dialog->maximumSize());  // resizable
  QCOMPARE(dialog->font().pixelSize(), 12);
  QVERIFY2(kFormFaces.contains(ResolvedFace(dialog->font())),
           qPrintable(ResolvedFace(dialog->font())));
}

void VersionDialogTest::labelSitsAtItsPlace_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QPoint>("place");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<QString>("text");  // empty: a line of the implementer's choice
  QTest::newRow("Label1") << u"Label1"_s << QPoint(104, 16) << false << u"Pelmora.exe Ver.1.1"_s;
  QTest::newRow("Label2") << u"Label2"_s << QPoint(96, 56) << false << QString();
  QTest::newRow("Label3") << u"Label3"_s << QPoint(120, 96) << false << u"2002.3.13-2009.4.25"_s;
  QTest::newRow("Label4") << u"Label4"_s << QPoint(72, 136) << true << QString();
}

void VersionDialogTest::labelSitsAtItsPlace() {
  QFETCH(QString, name);
  QFETCH(QPoint, place);
  QFETCH(bool, bold);
  QFETCH(QString, text);
  const auto* label = form->Form2->findChild<QLabel*>(name);
  QVERIFY(label);
  QCOMPARE(label->pos(), place);
  // An empty expected text accepts any line that contains the program's name.
  if (text.isEmpty()) {
    QVERIFY(label->text().contains(u"Pelmora"_s));
  } else {
    QCOMPARE(label->text(), text);
  }
  QCOMPARE(label->font().pixelSize(), 21);
  QVERIFY2(kFieldFaces.contains(ResolvedFace(label->font())),
           qPrintable(ResolvedFace(label->font())));
  QCOMPARE(label->font().bold(), bold);
  // Sized to its text, and inside the dialog.
  QCOMPARE(label->size(), label->sizeHint());
  QVERIFY(QRect(QPoint(), form->Form2->size()).contains(label->geometry()));
}

void VersionDialogTest::okButtonIsTheDefaultAndOnlyFocusableControl() {
  QPushButton* ok = form->Form2->BitBtn1;
  QCOMPARE(ok->objectName(), u"BitBtn1"_s);
  QCOMPARE(ok->text(), u"OK"_s);
  QVERIFY(!ok->icon().isNull());
  QVERIFY(ok->isDefault());
  QCOMPARE(ok->geometry(), QRect(320, 176, 75, 25));
  // findChildren searches recursively, so labels and the image must also refuse focus; this leaves
  // OK as the only control that keyboard focus can reach.
  for (const QWidget* child : form->Form2->findChildren<QWidget*>()) {
    if (child != ok) QCOMPARE(child->focusPolicy(), Qt::NoFocus);
  }
}

void VersionDialogTest::imageShowsTheProgramIcon() {
  const QLabel* image = form->Form2->Image1;
  QCOMPARE(image->objectName(), u"Image1"_s);
  QCOMPARE(image->geometry(), QRect(32, 24, 32, 32));
  QCOMPARE(image->pixmap().toImage(), pelmora::gui::PelmoraIconPixmap().toImage());
}

// Scanning row by row, lowestYellow ends as the largest y holding pure yellow, and highestBlue as
// the smallest y holding pure blue; yellow down to row 12 and blue from row 20 passes because 12 <
// 20, while an icon with no blue keeps 32 and passes too.
void VersionDialogTest::iconIs32By32In16ColoursOnTransparency() {
  const QImage icon =
      pelmora::gui::PelmoraIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  QCOMPARE(icon.size(), QSize(32, 32));
  QSet<QRgb> colours;
  int lowestYellow = -1;
  int highestBlue = 32;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb pixel = icon.pixel(x, y);
      colours.insert(pixel);
      if (pixel == qRgb(255, 255, 0)) lowestYellow = y;
      if (pixel == qRgb(0, 0, 255)) highestBlue = std::min(highestBlue, y);
    }
  }
  QVERIFY(colours.size() <= 16);
  // Two opposite corners must be fully transparent.
  QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
  QCOMPARE(qAlpha(icon.pixel(31, 31)), 0);
  QVERIFY(lowestYellow >= 0);
  QVERIFY2(lowestYellow < highestBlue, "the yellow symbol sits above the blue wave");
  // value(0) on an empty size list yields an invalid QSize, so an icon without sizes fails here
  // too.
  QCOMPARE(pelmora::gui::PelmoraIcon().availableSizes().value(0), QSize(32, 32));
}

// Each show records the modal widget and the dialog's place; the first one moves and resizes the
// dialog so that the second show can prove it keeps the user's place and size; clicking OK ends
// exec, so N1Click returns.
void VersionDialogTest::versionCommandShowsTheSameDialogModallyEachTime() {
  TForm2* dialog = form->Form2;
  QList<QWidget*> modalWhenShown;
  QList<QPoint> placeWhenShown;
  WhenShown answer(dialog, [&] {
    modalWhenShown.append(QApplication::activeModalWidget());
    placeWhenShown.append(dialog->pos());
    if (placeWhenShown.size() == 1) {
      dialog->move(300, 200);  // moved and resized by the user
      dialog->resize(500, 260);
    }
    dialog->BitBtn1->click();
  });

  form->N1Click();
  QVERIFY(!dialog->isVisible());
  QCOMPARE(dialog->result(), int(QDialog::Accepted));
  form->N1Click();

  // Both commands must show the same dialog object rather than a new one.
  QCOMPARE(form->Form2, dialog);
  QCOMPARE(modalWhenShown, (QList<QWidget*>{dialog, dialog}));
  QCOMPARE(placeWhenShown, (QList<QPoint>{QPoint(192, 107), QPoint(300, 200)}));
  QCOMPARE(dialog->size(), QSize(500, 260));
}

void VersionDialogTest::escapeLeavesTheDialogOpen() {
  TForm2* dialog = form->Form2;
  bool openAfterEscape = false;
  WhenShown answer(dialog, [&] {
    // Escape goes to the focused button and to the dialog itself; visibility is read inside the
    // modal loop, before OK closes it.
    QTest::keyClick(dialog->BitBtn1, Qt::Key_Escape);
    QTest::keyClick(dialog, Qt::Key_Escape);
    openAfterEscape = dialog->isVisible();
    dialog->BitBtn1->click();
  });
  form->N1Click();
  QVERIFY(openAfterEscape);
  QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

// ShowErrorDisplay blocks in its box's modal loop, so the inspection is queued before the call and
// runs from inside that loop.
void VersionDialogTest::errorDisplayIsAnErrorBoxCaptionedWithTheTitle() {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::TextFormat format = Qt::AutoText;
  // The box is created by the display itself; catch it as it becomes modal.
  std::function<void()> inspect = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      QMetaObject::invokeMethod(qApp, inspect, Qt::QueuedConnection);
      return;
    }
    caption = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    format = box->textFormat();
    box->button(QMessageBox::Ok)->click();
  };
  QMetaObject::invokeMethod(qApp, inspect, Qt::QueuedConnection);
  pelmora::gui::ShowErrorDisplay(form.get(), u"ファイル「<b>q</b>.txt」を開けません: 理由"_s);

  QCOMPARE(caption, QCoreApplication::applicationName());
  // QCoreApplication::applicationName defaults to the executable's name, here the test binary.
  QCOMPARE(caption, u"version_dialog_test"_s);
  QCOMPARE(text, u"ファイル「<b>q</b>.txt」を開けません: 理由"_s);
  QCOMPARE(format, Qt::PlainText);  // a file name is never markup
  QCOMPARE(icon, QMessageBox::Critical);
  QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// QTEST_MAIN creates the application object and runs every private slot, with init and cleanup
// around each test.
QTEST_MAIN(VersionDialogTest)
#include "version_dialog_test.moc"
