#include "gui/application_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "gui/app_icon.h"

namespace pelmora::gui {

ProgramNameOnly::ProgramNameOnly(int argc, char** argv)
    : count_(argc > 0 ? 1 : 0), values_{argc > 0 ? argv[0] : nullptr, nullptr} {}

bool InstallToolkitTranslation(const QString& folder) {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_ja"), folder) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

QString ToolkitTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

void SetUpApplication(QApplication& application) {
  // No title of its own: Qt takes the executable's file name as the
  // application name, which captions the error display.
  application.setWindowIcon(PelmoraIcon());
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
  InstallToolkitTranslation(ToolkitTranslationsFolder());
}

}  // namespace pelmora::gui
