/*
 * Makes the program's pixmap from the XPM image compiled in, and an icon from that pixmap.
 */
#include "gui/app_icon.h"

#include "pelmora_icon.xpm"

namespace pelmora::gui {

QPixmap PelmoraIconPixmap() { return QPixmap(pelmora_icon_xpm); }

QIcon PelmoraIcon() { return QIcon(PelmoraIconPixmap()); }

}  // namespace pelmora::gui
