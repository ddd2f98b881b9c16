// The Japanese message for a save that failed: it names the file and the
// reason.
#pragma once

#include <QString>

namespace pelmora::gui {

// The reason is worked out from the file system where it can be (missing,
// a folder, no rights); otherwise the toolkit's own reason is used.
QString SaveFailureMessage(const QString& path, const QString& toolkitReason);

}  // namespace pelmora::gui
