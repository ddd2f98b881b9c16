// ヘルプ > 使い方: which page it asks the desktop to open, where it looks for
// the page, and what the status line says when it cannot open one.
#include "gui/guide_link.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "main_window_driver.h"

using namespace pelmora::gui_test;

// Each test triggers the 使い方 action and inspects only what reached the opener installed in init,
// so no real browser or desktop handler starts.
class GuideLinkTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    form = ShowWindow();
    QVERIFY(form);
    requests.clear();
    // The lambda reads browserOpens each time the action calls it, not when it is installed, so a
    // test may set the member to false after init; init then restores true, and clearing requests
    // makes each test count only its own open requests.
    form->GuideLink1->OpenWith([this](const QUrl& url) {
      requests.append(url);
      return browserOpens;
    });
    browserOpens = true;
  }
  // Destroying the window here means each test gets a fresh one from ShowWindow, with the default
  // Places list.
  void cleanup() { form.reset(); }

  void guideOpensTheBuiltPageAsALocalFile();
  void installedPageBesideTheExecutableComesFirst();
  void placesAreTriedInOrder_data();
  void placesAreTriedInOrder();
  void refusedOpeningIsReported();

 private:
  std::unique_ptr<TForm1> form;
  QList<QUrl> requests;
  // The value the recording opener hands back: true stands for the desktop accepting the URL,
  // false for refusing it.
  bool browserOpens = true;
};

// With the default Places list, a built page must sit where the list reaches; the opener gets one
// file URL, and a successful open writes nothing to the status line.
void GuideLinkTest::guideOpensTheBuiltPageAsALocalFile() {
  form->SetStatusText(QStringLiteral("前の表示"));
  form->Guide1->trigger();

  QCOMPARE(requests.size(), 1);
  const QUrl url = requests.front();
  QCOMPARE(url.scheme(), QStringLiteral("file"));
  const QFileInfo page(url.toLocalFile());
  QVERIFY2(page.isFile(), qPrintable(url.toString()));
  QCOMPARE(page.fileName(), QStringLiteral("guide-ja.html"));
  // The page shows its pictures and style from beside it.
  for (const char* name :
       {"guide-ja.css", "screenshot.png", "screenshot-marks.png", "web-screenshot.png"}) {
    QVERIFY2(QFileInfo(page.dir(), QLatin1String(name)).isFile(), name);
  }
  QFile file(page.filePath());
  QVERIFY(file.open(QIODevice::ReadOnly));
  // The page is read as UTF-8 so the Japanese title below compares equal.
  const QString html = QString::fromUtf8(file.readAll());
  QVERIFY(html.contains(QStringLiteral("<html lang=\"ja\">")));
  QVERIFY(html.contains(QStringLiteral("<title>Pelmora 使い方</title>")));
  QVERIFY(html.contains(QStringLiteral("<table>")));  // the table extension was on
  // The text set before triggering survives, so success leaves the status line alone.
  QCOMPARE(form->StatusText(), QStringLiteral("前の表示"));
}

void GuideLinkTest::installedPageBesideTheExecutableComesFirst() {
  // Guide1 must stay the first entry under Help1, with its object name and caption.
  QCOMPARE(form->Help1->actions().front(), form->Guide1);
  QCOMPARE(form->Guide1->objectName(), QStringLiteral("Guide1"));
  QCOMPARE(form->Guide1->text(), QStringLiteral("使い方"));
  const QStringList places = form->GuideLink1->Places;
  QVERIFY(places.size() >= 2);
  // The installed place, relative to the executable's folder, is tried first; at least one other
  // place follows it.
  QCOMPARE(places.front(), QCoreApplication::applicationDirPath() +
                               QStringLiteral("/../share/pelmora/guide-ja.html"));
}

void GuideLinkTest::placesAreTriedInOrder_data() {
  QTest::addColumn<QStringList>("places");  // names in a scratch folder
  QTest::addColumn<QStringList>("present");
  QTest::addColumn<QString>("opened");  // empty: nothing is opened
  QTest::addColumn<QString>("status");

  // The one message for every row in which no place names an existing file.
  const QString notFound = QStringLiteral("使い方のページが見つかりません");
  QTest::newRow("first present") << QStringList{"a.html", "b.html"}
                                 << QStringList{"a.html", "b.html"} << "a.html"
                                 << "";
  QTest::newRow("falls back") << QStringList{"a.html", "b.html"} << QStringList{"b.html"}
                              << "b.html"
                              << "";
  QTest::newRow("none present") << QStringList{"a.html", "b.html"} << QStringList{} << ""
                                << notFound;
  // The scratch folder always holds a subfolder named dir, so this place exists on disk but is not
  // a file and must still be skipped.
  QTest::newRow("a folder is no page") << QStringList{"dir"} << QStringList{} << "" << notFound;
  QTest::newRow("no places") << QStringList{} << QStringList{} << "" << notFound;
}

void GuideLinkTest::placesAreTriedInOrder() {
  QFETCH(QStringList, places);
  QFETCH(QStringList, present);
  QFETCH(QString, opened);
  QFETCH(QString, status);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // Every row gets the subfolder; only rows that list dir among their places reach it.
  QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dir")));
  for (const QString& name : present) {
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  QStringList paths;
  // Places become absolute paths inside the scratch folder, in the row's order.
  for (const QString& name : places) paths.append(dir.filePath(name));
  form->GuideLink1->Places = paths;
  // Cleared so a row expecting an empty status sees nothing left from before.
  form->SetStatusText(QString());

  form->Guide1->trigger();

  if (opened.isEmpty()) {
    QVERIFY(requests.isEmpty());
  } else {
    QCOMPARE(requests.size(), 1);
    // Comparing canonical paths lets a URL that reaches the same file through another spelling of
    // the folder, such as a symbolic link, still match.
    QCOMPARE(QFileInfo(requests.front().toLocalFile()).canonicalFilePath(),
             QFileInfo(dir.filePath(opened)).canonicalFilePath());
  }
  QCOMPARE(form->StatusText(), status);
}

void GuideLinkTest::refusedOpeningIsReported() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QFile file(dir.filePath(QStringLiteral("guide-ja.html")));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  // The only place names an existing file, so the lookup succeeds and the sole failure left is the
  // opener returning false.
  form->GuideLink1->Places = {file.fileName()};
  browserOpens = false;

  form->Guide1->trigger();

  QCOMPARE(requests.size(), 1);
  // A refusal is reported as the fixed message, then " : ", then the page's canonical path.
  QCOMPARE(form->StatusText(), QStringLiteral("使い方のページを開けませんでした : ") +
                                   QFileInfo(file.fileName()).canonicalFilePath());
}

QTEST_MAIN(GuideLinkTest)
#include "guide_link_test.moc"
