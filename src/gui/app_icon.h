// The program's icon: the application's, the main window's and the picture
// in the version dialog.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace pelmora::gui {

// The 32 x 32 picture itself.
QPixmap PelmoraIconPixmap();

QIcon PelmoraIcon();

}  // namespace pelmora::gui
