// The window program's start: the toolkit reads none of the program's
// arguments, Qt's own texts are Japanese, and the desktop knows the window
// as Pelmora. The application is made here as main.cpp makes it, with
// options that the toolkit would otherwise obey.
#include "gui/application_setup.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

#include "gui/UPelmora.h"
#include "main_window_driver.h"

using namespace Qt::StringLiterals;

namespace {

const QString kCaption =
    u"単純なコンピュータ　：　計算数学　第二章　機械語　ルモカ著　ヌバラ社　に載っている計算機"_s;

// The texts of a line edit's context menu, without separators.
QStringList ContextMenuTexts() {
  QLineEdit field;
  std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) texts.append(action->text());
  }
  return texts;
}

}  // namespace

class ApplicationSetupTest : public QObject {
  Q_OBJECT

 private slots:
  void commandLineChangesNothing();
  void desktopKnowsTheWindowAsPelmora();
  void toolkitTextsAreJapanese();
  void missingTranslationLeavesEnglish();
};

// Each option that the toolkit obeyed is named.
void ApplicationSetupTest::commandLineChangesNothing() {
  QStringList obeyed;
  if (QCoreApplication::arguments().size() != 1) obeyed << u"arguments"_s;
  if (QApplication::layoutDirection() != Qt::LeftToRight) obeyed << u"-reverse"_s;
  if (!qApp->styleSheet().isEmpty()) obeyed << u"-stylesheet"_s;
  if (QApplication::style()->name().compare(u"windows"_s, Qt::CaseInsensitive) == 0) {
    obeyed << u"-style"_s;
  }
  auto form = pelmora::gui_test::ShowWindow();
  QVERIFY(form);
  if (form->windowTitle() != kCaption || form->windowHandle()->title() != kCaption) {
    obeyed << u"-qwindowtitle"_s;
  }
  if (form->pos() != QPoint(200, 126) || form->width() != 701) obeyed << u"-qwindowgeometry"_s;
  QCOMPARE(obeyed, QStringList());
}

void ApplicationSetupTest::desktopKnowsTheWindowAsPelmora() {
  QCOMPARE(QGuiApplication::desktopFileName(), u"io.github.pelmora.Pelmora"_s);
}

void ApplicationSetupTest::toolkitTextsAreJapanese() {
  QVERIFY2(
      QFile::exists(QDir(pelmora::gui::ToolkitTranslationsFolder()).filePath(u"qtbase_ja.qm"_s)),
      "qtbase_ja.qm is missing: install qt6-translations-l10n");
  const QStringList menu = ContextMenuTexts();
  QVERIFY2(menu.value(0).startsWith(u"元に戻す"_s), qPrintable(menu.join(u' ')));

  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  auto* lookIn = dialog.findChild<QLabel*>(u"lookInLabel"_s);
  QVERIFY(lookIn);
  QVERIFY2(!lookIn->text().contains(u"Look in"_s), qPrintable(lookIn->text()));
}

void ApplicationSetupTest::missingTranslationLeavesEnglish() {
  QTemporaryDir empty;
  QVERIFY(empty.isValid());
  QVERIFY(!pelmora::gui::InstallToolkitTranslation(empty.path()));
  QVERIFY(pelmora::gui::InstallToolkitTranslation(pelmora::gui::ToolkitTranslationsFolder()));
}

int main(int argc, char* argv[]) {
  (void)argc;
  // What a user might type after the program's name.
  char* given[] = {argv[0],
                   const_cast<char*>("-qwindowtitle"),
                   const_cast<char*>("Hello"),
                   const_cast<char*>("-qwindowgeometry"),
                   const_cast<char*>("300x200+5+5"),
                   const_cast<char*>("-reverse"),
                   const_cast<char*>("-style"),
                   const_cast<char*>("windows"),
                   const_cast<char*>("-stylesheet"),
                   const_cast<char*>("missing.qss"),
                   nullptr};
  pelmora::gui::ProgramNameOnly arguments(static_cast<int>(std::size(given)) - 1, given);
  QApplication application(arguments.Count(), arguments.Values());
  pelmora::gui::SetUpApplication(application);
  ApplicationSetupTest test;
  // The test's own options are not passed on either.
  return QTest::qExec(&test, QStringList{u"application_setup_test"_s});
}

#include "application_setup_test.moc"
