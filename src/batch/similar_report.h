// The similar-file groups in the plain report, after the class's summary.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/classwork/class_file.h"
#include "core/classwork/similar_files.h"

namespace pelmora::batch {

// "似ているファイル:" then a line per group with its kind and each file's
// points, or "似ているファイル: なし"; then, when models were given, the
// files whose memory image is a model's, under each model's name.
void WriteSimilarGroups(std::ostream& out, const std::vector<SimilarGroup>& groups,
                        const std::vector<ClassFile>& files,
                        const std::vector<std::string>& modelNames);

}  // namespace pelmora::batch
