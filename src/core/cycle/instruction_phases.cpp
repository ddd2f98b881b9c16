/*
 * Describes the next instruction as a list of phases for the cycle view and predicts the step it
 * makes. DescribeNextInstruction reads the program counter text, takes the word from the state
 * before the instruction, and adds fetch and decode phases. Execute then adds the execute phase, a
 * program counter update when the instruction falls through, and fills the PredictedStep. Each
 * phase comes from a PhaseBuilder, whose value calls light their parts. InstructionCycle walks
 * these phases one at a time and runs the real step through StepProgram only after the last phase
 * is shown.
 */
#include "core/cycle/instruction_phases.h"

#include <string>

#include "core/assembler/word_decoder.h"
#include "core/messages.h"
#include "core/text/number_text.h"

namespace pelmora {
namespace {

// The operation code's three bits, as the decode phase names them.
WideText CodeBits(Cell word) {
  const int code = OperationCode(word);
  WideText bits;
  // Most significant bit first: code 6 gives "110".
  for (int bit = 2; bit >= 0; --bit) bits += (code >> bit & 1) != 0 ? u'1' : u'0';
  return bits;
}

// Builds one phase: each value added lights its part.
class PhaseBuilder {
 public:
  // Holds a reference to the label table, so the builder must not outlive it; each builder here
  // lives within one call.
  PhaseBuilder(PhaseKind kind, const LabelTable& labels) : labels_(labels) { phase_.Kind = kind; }

  PhaseBuilder& Light(CyclePart part) {
    phase_.Lit.Add(part);
    return *this;
  }
  PhaseBuilder& Value(CyclePart part, Cell value) {
    // Each value lights its part, while Light alone adds no value, as the invalid program counter
    // phase uses.
    Light(part);
    phase_.Values.push_back({part, value, FormatValueText(value), WideText()});
    return *this;
  }
  // A word read as an instruction shows its bits and its decoded form; its
  // value as a number means nothing there.
  PhaseBuilder& Word(CyclePart part, Cell word) {
    Light(part);
    // The value keeps the word's bits and decoded form in place of FormatValueText's number.
    phase_.Values.push_back({part, word, FormatInstructionText(word), DecodeWord(word, labels_)});
    return *this;
  }
  PhaseBuilder& Alu(Cell left, char16_t sign, Cell right, Cell result) {
    // Only records the inputs; the ALU part lights through a separate Value call.
    phase_.AluInputs = AluOperation{left, sign, right, result};
    return *this;
  }
  PhaseBuilder& Memory(Cell address, Cell value) {
    // MemoryWord tells the strip which row to light, and the MemoryWord value tells it what to
    // show there.
    phase_.MemoryWord = address;
    return Value(CyclePart::MemoryWord, value);
  }
  PhaseBuilder& MemoryInstruction(Cell address, Cell word) {
    phase_.MemoryWord = address;
    return Word(CyclePart::MemoryWord, word);
  }
  InstructionPhase Say(WideText sentence) {
    phase_.Sentence = std::move(sentence);
    // Moves the phase out, so nothing may be added to this builder afterwards.
    return std::move(phase_);
  }

 private:
  const LabelTable& labels_;
  InstructionPhase phase_;
};

// The facts of the instruction, read from the state before it.
struct Instruction {
  Cell pc = 0;
  Cell word = 0;
  // The word's operand bits, taken even when the word uses no operand.
  Cell address = 0;
  Cell accumulator = 0;
  Cell operand = 0;  // Memory[address]
};

// A decimal address with the address suffix, e.g. 12 gives "12 番地".
WideText At(Cell address) { return FormatDecimal(address) + u" 番地"; }

InstructionPhase Fetch(const Instruction& in, const LabelTable& labels) {
  PhaseBuilder phase(PhaseKind::Fetch, labels);
  phase.Value(CyclePart::ProgramCounter, in.pc).Value(CyclePart::AddressBus, in.pc);
  WideText where;
  // Fetching from a register cell lights that register, or nothing more for the program counter's
  // own cell; only an ordinary address lights a memory row.
  if (in.pc == static_cast<Cell>(kAccumulatorIndex)) {
    phase.Word(CyclePart::Accumulator, in.word);
    where = At(in.pc) + u"はアキュムレータです。その値 ";
  } else if (in.pc == static_cast<Cell>(kProgramCounterIndex)) {
    where = At(in.pc) + u"はプログラムカウンタ自身です。その値 ";
  } else {
    phase.MemoryInstruction(in.pc, in.word);
    where = At(in.pc) + u"の語 ";
  }
  // The fetched word travels over the data bus into the instruction register, both showing its
  // decoded form.
  phase.Word(CyclePart::DataBus, in.word).Word(CyclePart::InstructionRegister, in.word);
  return phase.Say(u"プログラムカウンタの指す " + where + FormatInstructionText(in.word) +
                   u" を命令レジスタに取り込みます");
}

InstructionPhase Decode(const Instruction& in, const LabelTable& labels) {
  PhaseBuilder phase(PhaseKind::Decode, labels);
  phase.Word(CyclePart::InstructionRegister, in.word).Word(CyclePart::Decoder, in.word);
  const WideText code = u"命令コード " + CodeBits(in.word);
  // Neither None nor Stop has an address worth naming, so their sentences end after the code bits.
  switch (DecodeOperation(in.word)) {
    case Operation::None:
      return phase.Say(code + u" は命令ではありません");
    case Operation::Stop:
      return phase.Say(code + u" を stop と解読します");
    default:
      break;
  }
  return phase.Say(code + u" とアドレス " + FormatDecimal(in.address) + u" を " +
                   DecodeWord(in.word, labels) + u" と解読します");
}

WideText OperandText(const Instruction& in) {
  return At(in.address) + u"の語 " + FormatValueText(in.operand);
}

InstructionPhase Arithmetic(const Instruction& in, const LabelTable& labels, Cell result,
                            char16_t sign, std::u16string_view joined, std::u16string_view verb) {
  PhaseBuilder phase(PhaseKind::Execute, labels);
  // Values appear in the order the data moves: address, memory word, data bus, ALU result,
  // accumulator.
  phase.Value(CyclePart::AddressBus, in.address)
      .Memory(in.address, in.operand)
      .Value(CyclePart::DataBus, in.operand)
      .Value(CyclePart::Alu, result)
      .Alu(in.accumulator, sign, in.operand, result)
      .Value(CyclePart::Accumulator, result);
  return phase.Say(u"アキュムレータの値 " + FormatValueText(in.accumulator) + WideText(joined) +
                   OperandText(in) + u" を ALU で" + WideText(verb) + u"、結果 " +
                   FormatValueText(result) + u" をアキュムレータに入れます");
}

InstructionPhase Advance(const Instruction& in, const LabelTable& labels) {
  // Uses WrapAdd, as Execute does, so the shown next address equals step.ProgramCounter.
  const Cell next = WrapAdd(in.pc, 1);
  return PhaseBuilder(PhaseKind::ProgramCounterUpdate, labels)
      .Value(CyclePart::ProgramCounter, next)
      .Say(u"プログラムカウンタを 1 増やして " + At(next) + u"にします");
}

// A jump minus that is taken shows the accumulator whose sign decided it.
InstructionPhase JumpTo(const Instruction& in, const LabelTable& labels, bool testsSign) {
  PhaseBuilder phase(PhaseKind::Execute, labels);
  WideText reason;
  // Only a taken jump minus lights the accumulator; a plain jump shows the instruction register
  // and program counter alone.
  if (testsSign) {
    phase.Value(CyclePart::Accumulator, in.accumulator);
    reason = u"アキュムレータの値 " + FormatValueText(in.accumulator) + u" は負なので、";
  }
  phase.Value(CyclePart::InstructionRegister, in.word).Value(CyclePart::ProgramCounter, in.address);
  return phase.Say(reason + u"アドレス " + FormatDecimal(in.address) +
                   u" をプログラムカウンタに入れます");
}

// The execute phase, the update where the operation has one, and the step's
// effect on the cells and fields.
void Execute(const Instruction& in, const LabelTable& labels, InstructionPhases& out) {
  // Every operation starts as a step to the next address; stall, stop and the jumps override these
  // defaults.
  PredictedStep& step = out.Step;
  std::vector<InstructionPhase>& phases = out.Phases;
  const WideText accumulatorText = u"アキュムレータの値 " + FormatValueText(in.accumulator);
  step.Outcome = RunOutcome::Stepped;
  step.ProgramCounterChanged = true;
  step.ProgramCounter = WrapAdd(in.pc, 1);
  switch (DecodeOperation(in.word)) {
    case Operation::None:
      // A word that is no instruction stalls with the program counter unchanged, giving an execute
      // phase that lights nothing and no update phase.
      step.Outcome = RunOutcome::Stalled;
      step.ProgramCounterChanged = false;
      step.ProgramCounter = in.pc;
      phases.push_back(PhaseBuilder(PhaseKind::Execute, labels).Say(u"命令がありません"));
      return;
    case Operation::Load:
      // OperandWord is set only by the memory operations, so only they widen the strip around the
      // operand.
      out.OperandWord = in.address;
      step.Accumulator = in.operand;
      step.AccumulatorChanged = true;
      phases.push_back(PhaseBuilder(PhaseKind::Execute, labels)
                           .Value(CyclePart::AddressBus, in.address)
                           .Memory(in.address, in.operand)
                           .Value(CyclePart::DataBus, in.operand)
                           .Value(CyclePart::Accumulator, in.operand)
                           .Say(OperandText(in) + u" をアキュムレータに読み込みます"));
      break;
    case Operation::Store:
      out.OperandWord = in.address;
      step.StoredAddress = in.address;
      // The accumulator is unchanged here, so AccumulatorChanged stays false.
      step.StoredValue = in.accumulator;
      phases.push_back(
          PhaseBuilder(PhaseKind::Execute, labels)
              .Value(CyclePart::Accumulator, in.accumulator)
              .Value(CyclePart::DataBus, in.accumulator)
              .Value(CyclePart::AddressBus, in.address)
              .Memory(in.address, in.accumulator)
              .Say(accumulatorText + u" を " + At(in.address) + u"の語に書き込みます"));
      break;
    case Operation::Add:
      out.OperandWord = in.address;
      // WrapAdd and WrapSubtract give the same results the step computes, so the prediction and
      // the run agree.
      step.Accumulator = WrapAdd(in.accumulator, in.operand);
      step.AccumulatorChanged = true;
      phases.push_back(Arithmetic(in, labels, step.Accumulator, u'+', u" と ", u"足し"));
      break;
    case Operation::Subtract:
      out.OperandWord = in.address;
      step.Accumulator = WrapSubtract(in.accumulator, in.operand);
      step.AccumulatorChanged = true;
      phases.push_back(Arithmetic(in, labels, step.Accumulator, u'-', u" から ", u"引き"));
      break;
    case Operation::Stop:
      step.Outcome = RunOutcome::Stopped;
      step.ProgramCounterChanged = false;
      // Stop leaves every field as it was, and like a stall it returns before any update phase.
      step.ProgramCounter = in.pc;
      phases.push_back(PhaseBuilder(PhaseKind::Execute, labels)
                           .Value(CyclePart::ProgramCounter, in.pc)
                           .Say(u"何も変えません。プログラムカウンタは stop の語の " + At(in.pc) +
                                u"のままです"));
      return;
    case Operation::Jump:
      // A jump returns before the update phase because it replaces the program counter rather than
      // advancing it.
      step.ProgramCounter = in.address;
      phases.push_back(JumpTo(in, labels, false));
      return;
    case Operation::JumpMinus:
      // The sign of the whole cell decides, not bit 15 of the word shown.
      if (in.accumulator < 0) {
        step.ProgramCounter = in.address;
        phases.push_back(JumpTo(in, labels, true));
        return;
      }
      // An untaken jump minus shows the accumulator whose sign it tested, then falls through to
      // the update.
      phases.push_back(PhaseBuilder(PhaseKind::Execute, labels)
                           .Value(CyclePart::Accumulator, in.accumulator)
                           .Say(accumulatorText + u" は負でないので、次の語に進みます"));
      break;
  }
  // Reached only by load, store, add, subtract and an untaken jump minus.
  phases.push_back(Advance(in, labels));
}

}  // namespace

WideText FormatValueText(Cell value) {
  const NarrowText bits = FormatWord(value);
  // The low 16 bits read as signed: -8 keeps -8, but 65535 shows -1.
  const auto shown = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
  WideText text = WidenAscii(bits) + u" (" + FormatDecimal(shown);
  // A note with the full cell value is added only when the signed 16-bit reading differs, as for
  // 65535.
  if (shown != value) text += u"、32 ビットでは " + FormatDecimal(value);
  return text + u')';
}

WideText FormatInstructionText(Cell word) {
  WideText text = WidenAscii(FormatWord(word));
  // Only words outside 0 to 0xFFFF get the full 32-bit value noted.
  if (word < 0 || word > 0xFFFF) text += u" (32 ビットでは " + FormatDecimal(word) + u')';
  return text;
}

WideText FormatAluOperation(const AluOperation& operation) {
  // A negative right operand is bracketed so the sign reads clearly: "3 - (-2) = 5".
  const WideText right = operation.Right < 0 ? u"(" + FormatDecimal(operation.Right) + u")"
                                             : FormatDecimal(operation.Right);
  return FormatDecimal(operation.Left) + u' ' + operation.Sign + u' ' + right + u" = " +
         FormatDecimal(operation.Result);
}

// Returns the first value for the part, or null when the phase gives none.
const PartValue* InstructionPhase::ValueOf(CyclePart part) const {
  for (const PartValue& value : Values) {
    if (value.Part == part) return &value;
  }
  return nullptr;
}

InstructionPhases DescribeNextInstruction(const MachineState& machine, const LabelTable& labels,
                                          std::u16string_view programCounterText) {
  InstructionPhases out;
  out.Step.Accumulator = machine.Accumulator();
  out.Step.ProgramCounter = machine.ProgramCounter();
  // An unreadable program counter text gives a single phase and an InvalidProgramCounter step,
  // with the accumulator and program counter as the machine holds them.
  const std::optional<Cell> pc = ReadProgramCounter(programCounterText);
  if (!pc) {
    // As a step: the message, and nothing else changes.
    out.Step.Outcome = RunOutcome::InvalidProgramCounter;
    out.Step.Status = WideText(kInvalidProgramCounterMessage);
    out.Phases.push_back(PhaseBuilder(PhaseKind::InvalidProgramCounter, labels)
                             .Light(CyclePart::ProgramCounter)
                             .Say(WideText(kInvalidProgramCounterMessage)));
    return out;
  }
  Instruction in;
  in.pc = *pc;
  // The program counter is stored before the fetch, so 8193 fetches itself.
  in.word = in.pc == static_cast<Cell>(kProgramCounterIndex)
                ? in.pc
                : machine.Cells[static_cast<std::size_t>(in.pc)];
  // The operand is read for every word, even a stop or a non-instruction; only the phases that use
  // it show it.
  in.address = OperandAddress(in.word);
  in.accumulator = machine.Accumulator();
  in.operand = machine.Memory()[in.address];
  out.FetchAddress = in.pc;
  out.Phases.push_back(Fetch(in, labels));
  out.Phases.push_back(Decode(in, labels));
  Execute(in, labels, out);
  return out;
}

InstructionCycle::InstructionCycle(const MachineState& machine, const LabelTable& labels,
                                   std::u16string_view programCounterText)
    : phases_(DescribeNextInstruction(machine, labels, programCounterText)) {}

// Stops at the last phase rather than wrapping.
bool InstructionCycle::NextPhase() {
  if (AtLastPhase()) return false;
  ++index_;
  return true;
}

std::optional<int> InstructionCycle::PlayInterval(int milliseconds) const {
  if (AtLastPhase()) return std::nullopt;
  // Spreads the interval over the phases: 2000 ms over 4 phases gives 500 ms each.
  return milliseconds / static_cast<int>(phases_.Phases.size());
}

bool InstructionCycle::PlayNext() {
  // Returns whether more phases remain, so a player knows when to stop.
  NextPhase();
  return !AtLastPhase();
}

std::optional<RunReport> InstructionCycle::Advance(MachineState& machine,
                                                   std::u16string_view programCounterText) {
  // Each call before the last phase only shows the next phase; the call at the last phase runs the
  // real step on the machine.
  if (!AtLastPhase()) {
    ++index_;
    return std::nullopt;
  }
  return StepProgram(machine, programCounterText);
}

}  // namespace pelmora
