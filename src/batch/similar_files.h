// Files of a class that look alike: the same memory image after assembly,
// or the same source once labels are renamed and spaces normalised.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine/machine.h"
#include "core/text/narrow_text.h"

namespace pelmora::batch {

// What two files are compared by; made only for a file that assembled.
struct SimilarityKey {
  std::string Image;   // the memory words up to the last one that is not 0
  std::string Source;  // the source with labels renamed and spaces normalised
  WideText Text;       // the source as read
};

SimilarityKey MakeSimilarityKey(std::u16string_view sourceText, const MachineState& assembled);

// The source line by line: label, mnemonic and operand as the assembler
// splits them, those not empty separated by one space; each label, where
// it is defined or used, becomes L1, L2, ... in order of appearance.
std::string NormalisedSource(std::u16string_view sourceText);

struct SimilarGroup {
  std::vector<std::size_t> Files;  // indexes into the keys given, in order
  std::string Why;                 // Japanese: how alike they are
};

// Groups of two or more files that are alike, directly or through others,
// in the order of their first file.
std::vector<SimilarGroup> FindSimilarFiles(const std::vector<SimilarityKey>& keys);

// "似ているファイル:" then a line per group, or "似ているファイル: なし".
void WriteSimilarGroups(std::ostream& out, const std::vector<SimilarGroup>& groups,
                        const std::vector<std::string>& fileNames);

}  // namespace pelmora::batch
