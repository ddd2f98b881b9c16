// The window's two fonts: a proportional form font for labels and buttons,
// and a fixed-pitch font for the text fields and panes.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace pelmora::gui {

constexpr int kFormFontPixels = 12;
constexpr int kFieldFontPixels = 19;

// The first of the preferred families that is installed, else the fallback.
QString ChooseFamily(const QStringList& preferred, const QStringList& installed,
                     const QString& fallback);

// "ＭＳ Ｐゴシック", else IPA PGothic, else the system's general face; 12 px.
QFont FormFont();

// "ＭＳ ゴシック", else IPA Gothic, else the system's fixed face; 19 px.
QFont FieldFont();

}  // namespace pelmora::gui
