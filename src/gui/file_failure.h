// The Japanese message for a file command that failed: it names the file and
// the reason.
#pragma once

#include <QString>

namespace pelmora::gui {

enum class FileAccess { Open, Read, Save };

// The reason is worked out from the file system where it can be (missing,
// a folder, no rights); otherwise the toolkit's own reason is used.
QString FileFailureMessage(const QString& path, FileAccess access, const QString& toolkitReason);

}  // namespace pelmora::gui
