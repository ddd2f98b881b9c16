// Files of a class that look alike, in two groupings kept apart: sources
// equal once labels are renamed and blanks normalised (the stronger sign),
// then memory images equal after assembly. A file whose memory image is a
// model solution's is listed with that model instead, since everyone who
// writes the plain solution has it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine/machine.h"

namespace pelmora {

// What two files are compared by; made only for a file that assembled.
struct SimilarityKey {
  std::string Image;   // the memory words up to the last one that is not 0
  std::string Source;  // the source with labels renamed and blanks normalised
};

SimilarityKey MakeSimilarityKey(std::u16string_view sourceText, const MachineState& assembled);

// The source line by line: label, mnemonic and operand as the assembler
// splits them, those not empty separated by one space; each label, where
// it is defined or used, becomes L1, L2, ... in order of appearance.
std::string NormalisedSource(std::u16string_view sourceText);

enum class SimilarKind {
  Source,  // sources equal once labels are renamed and blanks normalised
  Image,   // memory images equal
  Model,   // memory images equal to a model solution's
};

// "ラベル名と空白のほかはソースが同じ", "アセンブルしたメモリーの内容が同じ",
// "模範解答とメモリーの内容が同じ"
std::string_view SimilarKindText(SimilarKind kind);

struct SimilarGroup {
  SimilarKind Kind = SimilarKind::Source;
  std::vector<std::size_t> Files;    // indexes into the class's files, in order
  std::optional<std::size_t> Model;  // for a model's group: the model's index
};

// files holds a key for each file of the class that assembled and ran, in
// the class's order; models the model solutions' keys. The groups come
// source groups first, then image groups, each in the order of its first
// file, then each model's files in the models' order. A source or an image
// group has two files or more; each grouping is a set of equal keys, so
// another file joins or leaves no group but the one its key is in. An image
// group that holds just the files of one source group is not repeated.
std::vector<SimilarGroup> FindSimilarFiles(const std::vector<std::optional<SimilarityKey>>& files,
                                           const std::vector<SimilarityKey>& models = {});

}  // namespace pelmora
