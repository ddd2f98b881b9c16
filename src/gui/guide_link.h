// Opens the user guide, an HTML page, in the desktop's browser. A test can
// take the request instead, so that no browser starts.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace pelmora::gui {

class GuideLink : public QObject {
  Q_OBJECT

 public:
  // Asks the desktop to show a URL; false when it could not.
  using Opener = std::function<bool(const QUrl&)>;

  explicit GuideLink(QObject* parent);

  // Opens the first guide found; returns the status line's text when there
  // is none or it could not be opened, else an empty text.
  QString Open();

  // Where the guide is looked for, in order: the installed page beside the
  // executable (../share/pelmora/), then the build tree's.
  QStringList Places;

  // Takes every later request instead of the desktop's browser.
  void OpenWith(Opener opener) { opener_ = std::move(opener); }

 private:
  Opener opener_;
};

}  // namespace pelmora::gui
