// Feedback for one student: the points, the cases passed, each case with the
// words set and the values compared, and hints on what went wrong.
// Japanese UTF-8, the same text from pelmora-run and from the page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"

namespace pelmora {

// The hints that apply to the source text and its grade, one sentence each.
std::vector<std::string> FeedbackHints(std::u16string_view sourceText, const FileGrade& grade,
                                       const Assignment& assignment);

// The whole feedback text of one file. A file that never ran (empty, not
// assembled, unreadable, or lacking in every case the same labels) gets one
// block with the reason in place of a block per case.
std::string FeedbackText(std::string_view fileName, std::u16string_view sourceText,
                         const FileGrade& grade, const Assignment& assignment);

// A case's reasons, one each: grading joins them with "; ", which no label
// holds, since a label has no blank.
std::vector<std::string> ReasonParts(std::string_view reason);

}  // namespace pelmora
