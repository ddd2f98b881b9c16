// Reading a student's program file, in the one place that the runs and the
// grading share.
#pragma once

#include <string>

#include "core/files/file_bytes.h"
#include "core/text/narrow_text.h"

namespace pelmora::batch {

// The file's text as the open command leaves it in the source pane. Throws
// FileError.
WideText ReadSourceText(const std::string& fileName);

// The error's message for the reports: the name as they write it
// (FileNameText), so that the message is valid UTF-8.
std::string UnreadableReason(const FileError& error, const std::string& fileName);

// The same message for people: the name as ShownFileName writes it, the
// rest of the message through EscapedText.
std::string ShownUnreadableReason(const FileError& error, const std::string& fileName);

}  // namespace pelmora::batch
