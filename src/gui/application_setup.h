// What the window program sets up before its first window: the arguments the
// toolkit is given, Qt's own Japanese texts, the icon and the desktop entry.
#pragma once

#include <QString>

class QApplication;

namespace pelmora::gui {

// The program reads no command line: the toolkit gets the program's name
// alone, so that options such as -qwindowtitle or -style change nothing.
// The platform is still chosen through QT_QPA_PLATFORM.
class ProgramNameOnly {
 public:
  ProgramNameOnly(int argc, char** argv);
  ProgramNameOnly(const ProgramNameOnly&) = delete;
  ProgramNameOnly& operator=(const ProgramNameOnly&) = delete;

  // QApplication keeps references to both for its whole life.
  int& Count() { return count_; }
  char** Values() { return values_; }

 private:
  int count_;
  char* values_[2];
};

// The name of the installed desktop entry, without ".desktop".
inline constexpr const char* kDesktopFileName = "io.github.pelmora.Pelmora";

// Loads qtbase_ja.qm from the folder, so that the file dialogs and the
// context menus speak Japanese; false, and the toolkit's English, when it is
// missing.
bool InstallToolkitTranslation(const QString& folder);

// The folder of Qt's installed translations.
QString ToolkitTranslationsFolder();

// The application icon, the desktop file name (the task bar labels and groups
// the window as Pelmora) and Qt's Japanese texts.
void SetUpApplication(QApplication& application);

}  // namespace pelmora::gui
