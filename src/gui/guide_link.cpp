/*
 * Looks through Places in order and hands the first existing file, as a canonical local URL, to
 * the opener. The opener is the desktop's URL opener unless OpenWith replaced it. The result is a
 * status text, empty on success.
 */
#include "gui/guide_link.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>

#include "core/texts/window_texts.h"
#include "gui/pane_text.h"

namespace pelmora::gui {
namespace {

QStringList DefaultPlaces() {
  QStringList places{QCoreApplication::applicationDirPath() +
                     QStringLiteral("/../share/pelmora/guide-ja.html")};
#ifdef PELMORA_BUILD_GUIDE
  places.append(QStringLiteral(PELMORA_BUILD_GUIDE));
#endif
  return places;
}

}  // namespace

GuideLink::GuideLink(QObject* parent)
    : QObject(parent), Places(DefaultPlaces()), opener_(&QDesktopServices::openUrl) {}

QString GuideLink::Open() {
  for (const QString& place : Places) {
    const QFileInfo file(place);
    if (!file.isFile()) continue;
    // Only the first existing file is tried. If the opener fails, later places are skipped and the
    // message names that file.
    if (opener_(QUrl::fromLocalFile(file.canonicalFilePath()))) return QString();
    return ToQString(kGuideNotOpenedMessage) + file.canonicalFilePath();
  }
  return ToQString(kGuideMissingMessage);
}

}  // namespace pelmora::gui
