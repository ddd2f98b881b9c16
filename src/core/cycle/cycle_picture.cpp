/*
 * Builds the picture of one phase of the described instruction. ValuesSoFar folds the values of
 * phases 0 to index over the machine's accumulator and the fetch address. Each SetBox call then
 * fills a box from those values, taking its lit flag from the shown phase alone. StripOf lists the
 * memory words around the fetch and operand addresses. A box therefore keeps a value set by an
 * earlier phase while later phases leave it dark; the buses are the exception and show a value
 * only while lit.
 */
#include "core/cycle/cycle_picture.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/assembler/word_decoder.h"
#include "core/cycle/cycle_strip.h"
#include "core/text/number_text.h"

namespace pelmora {
namespace {

// Widens each byte to one UTF-16 unit, which keeps a text whole only when it is ASCII.
WideText Ascii(const NarrowText& text) { return WideText(text.begin(), text.end()); }

// A phase's name as the guide gives it, by PhaseKind; a program counter that
// cannot be read is the fetch that cannot take place.
constexpr std::array<std::u16string_view, 5> kPhaseNames{u"取り出し (フェッチ)", u"解読 (デコード)",
                                                         u"実行", u"プログラムカウンタの更新",
                                                         u"取り出し (フェッチ)"};

// The values each part carries so far: those of the phases up to the one
// shown, later ones replacing earlier, over the registers before the
// instruction.
class ValuesSoFar {
 public:
  // Until a phase overrides them, the boxes show the state before the instruction. With an invalid
  // program counter there is no fetch address, so the program counter box stays empty.
  ValuesSoFar(const InstructionPhases& phases, std::size_t index, const MachineState& machine) {
    if (phases.FetchAddress) Set(CyclePart::ProgramCounter, *phases.FetchAddress);
    Set(CyclePart::Accumulator, machine.Accumulator());
    for (std::size_t k = 0; k <= index && k < phases.Phases.size(); ++k) {
      // A later phase's value for a part replaces an earlier one. For a load, the accumulator
      // shows the machine's value through fetch and decode, and the loaded word from the execute
      // phase on.
      for (const PartValue& value : phases.Phases[k].Values) At(value.Part) = value;
      // Once set, the ALU inputs stay, so the update after an add still shows e.g. "3 + 4 = 7".
      if (phases.Phases[k].AluInputs) alu_ = phases.Phases[k].AluInputs;
    }
  }
  const std::optional<PartValue>& Of(CyclePart part) const {
    // Indexing by CyclePart relies on its values falling within the eight slots of parts_.
    return parts_[static_cast<std::size_t>(part)];
  }
  const std::optional<AluOperation>& Alu() const { return alu_; }

 private:
  std::optional<PartValue>& At(CyclePart part) { return parts_[static_cast<std::size_t>(part)]; }
  void Set(CyclePart part, Cell value) {
    // A seeded value has no decoded text, so its box shows only the number.
    At(part) = PartValue{part, value, FormatValueText(value), WideText()};
  }
  std::array<std::optional<PartValue>, 8> parts_;
  std::optional<AluOperation> alu_;
};

// "1111111111111000 (-8)  jump minus 8184": the value, and the word decoded.
WideText ValueLine(const std::optional<PartValue>& value) {
  // An absent value gives an empty line, which a box reads as holding nothing yet.
  if (!value) return WideText();
  WideText line = value->Text;
  if (!value->Decoded.empty()) line += u"  " + value->Decoded;
  return line;
}

void SetBox(CyclePicture& picture, CycleBoxId id, std::u16string_view title, WideText value,
            bool lit) {
  picture.Boxes[static_cast<std::size_t>(id)] = CycleBox{WideText(title), std::move(value), lit};
}

void SetInstructionRegister(CyclePicture& picture, const std::optional<PartValue>& ir, bool lit) {
  WideText code;
  WideText address;
  if (ir) {
    // The first three bits are the operation code and the rest are the address bits, each followed
    // by its decimal value.
    const WideText bits = Ascii(FormatWord(ir->Value));
    code = bits.substr(0, 3) + u" (" + FormatDecimal(OperationCode(ir->Value)) + u")";
    address = bits.substr(3) + u" (" + FormatDecimal(OperandAddress(ir->Value)) + u")";
  }
  SetBox(picture, CycleBoxId::OperationCode, u"命令コード", std::move(code), lit);
  SetBox(picture, CycleBoxId::InstructionAddress, u"命令レジスタのアドレス", std::move(address),
         lit);
}

std::vector<CycleStripRow> StripOf(const InstructionPhases& phases, const InstructionPhase& phase,
                                   const MachineState& machine, const LabelTable& labels,
                                   const WordKinds& kinds) {
  std::vector<CycleStripRow> rows;
  const bool memoryLit = phase.Lit.Contains(CyclePart::MemoryWord);
  std::optional<Cell> previous;
  // Addresses come in rising order, and GapBefore marks each break: for 4, 5, 6, 20, 21, 22 only
  // the row for 20 sets it.
  for (const Cell address : StripAddresses(phases.FetchAddress, phases.OperandWord)) {
    CycleStripRow row;
    row.Address = address;
    row.GapBefore = previous && address != *previous + 1;
    previous = address;
    // Only the row at the phase's memory address lights, and only when the phase lights memory at
    // all.
    row.Lit = memoryLit && phase.MemoryWord == address;
    Cell word = machine.Memory()[address];
    // A lit word shows what the phase moves: a store's new value.
    if (row.Lit) {
      if (const PartValue* value = phase.ValueOf(CyclePart::MemoryWord)) word = value->Value;
    }
    // When the fetch and operand addresses coincide, the program counter's tag wins.
    if (phases.FetchAddress == address) {
      row.Tag = u"PC →";
    } else if (phases.OperandWord == address) {
      row.Tag = u"オペランド →";
    }
    // The word at the program counter is read as an instruction whatever
    // its line; the others as their lines' kinds.
    const WordKind kind =
        phases.FetchAddress == address ? WordKind::Instruction : kinds.Of(address);
    row.Text = Ascii(FormatAddress(address)) + u':' + Ascii(FormatWord(word)) + u"  " +
               ReadWord(word, kind, labels);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

CyclePicture PictureOfPhase(const InstructionPhases& phases, std::size_t index,
                            const MachineState& machine, const LabelTable& labels,
                            const WordKinds& kinds) {
  // With no phases the picture keeps Count 0 and its empty boxes.
  CyclePicture picture;
  picture.Count = phases.Phases.size();
  if (picture.Count == 0) return picture;
  // Clamping lets callers pass any index; an index past the end shows the last phase.
  picture.Index = std::min(index, picture.Count - 1);
  const InstructionPhase& phase = phases.Phases[picture.Index];
  picture.Sentence = phase.Sentence;
  // kPhaseNames is indexed by PhaseKind, so the enum's order must match its five names; the second
  // of four phases reads "2/4 " and its name.
  picture.Heading = FormatDecimal(picture.Index + 1) + u'/' + FormatDecimal(picture.Count) + u' ' +
                    WideText(kPhaseNames[static_cast<std::size_t>(phase.Kind)]);
  const ValuesSoFar shown(phases, picture.Index, machine);
  const auto lit = [&](CyclePart part) { return phase.Lit.Contains(part); };

  SetBox(picture, CycleBoxId::ProgramCounter, u"プログラムカウンタ",
         ValueLine(shown.Of(CyclePart::ProgramCounter)), lit(CyclePart::ProgramCounter));
  SetInstructionRegister(picture, shown.Of(CyclePart::InstructionRegister),
                         lit(CyclePart::InstructionRegister));
  const std::optional<PartValue>& decoded = shown.Of(CyclePart::Decoder);
  // The decoder box shows only the decoded form, not the bits already shown above it.
  SetBox(picture, CycleBoxId::Decoder, u"デコーダ", decoded ? decoded->Decoded : WideText(),
         lit(CyclePart::Decoder));
  // The ALU shows what it computes from its two inputs.
  SetBox(picture, CycleBoxId::Alu, u"ALU",
         shown.Alu() ? FormatAluOperation(*shown.Alu()) : ValueLine(shown.Of(CyclePart::Alu)),
         lit(CyclePart::Alu));
  SetBox(picture, CycleBoxId::Accumulator, u"アキュムレータ",
         ValueLine(shown.Of(CyclePart::Accumulator)), lit(CyclePart::Accumulator));
  // A bus carries its value only while it is lit.
  const bool addressLit = lit(CyclePart::AddressBus);
  const bool dataLit = lit(CyclePart::DataBus);
  SetBox(picture, CycleBoxId::AddressBus, u"アドレスバス",
         addressLit ? ValueLine(shown.Of(CyclePart::AddressBus)) : WideText(), addressLit);
  SetBox(picture, CycleBoxId::DataBus, u"データバス",
         dataLit ? ValueLine(shown.Of(CyclePart::DataBus)) : WideText(), dataLit);
  // The strip reads memory as it was before the instruction, except a lit row's moved value.
  picture.Strip = StripOf(phases, phase, machine, labels, kinds);
  return picture;
}

}  // namespace pelmora
