/*
 * Builds the window's fonts from the system's general or fixed font. The family is replaced with
 * the first preferred family that is installed, and a fixed pixel size is set. ChooseFamily does
 * the choice on plain lists.
 */
#include "gui/fonts.h"

#include <QFontDatabase>

namespace pelmora::gui {
namespace {

QFont PickFont(const QStringList& preferred, QFontDatabase::SystemFont system, int pixels) {
  QFont font = QFontDatabase::systemFont(system);
  font.setFamily(ChooseFamily(preferred, QFontDatabase::families(), font.family()));
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

// Matching ignores case, but the family is returned as spelled in the preferred list. An empty
// preferred list, or one with nothing installed, gives the fallback.
QString ChooseFamily(const QStringList& preferred, const QStringList& installed,
                     const QString& fallback) {
  for (const QString& family : preferred) {
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
  }
  return fallback;
}

QFont FormFont() {
  return PickFont({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
                  QFontDatabase::GeneralFont, kFormFontPixels);
}

QFont FieldFont() {
  return PickFont({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
                  QFontDatabase::FixedFont, kFieldFontPixels);
}

}  // namespace pelmora::gui
