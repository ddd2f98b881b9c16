// The core's bindings as the page calls them (src/web/*_binding.cpp):
// emscripten emits no declarations for them, so they are written here and
// kept beside the bindings. Texts are strings, numbers are numbers, an
// absent value is null.

/** The texts the session's commands read: the fields and the status line. */
interface CommandTexts {
  accumulator: string;
  programCounter: string;
  patch: string;
  status: string;
}

/** What a command returns to draw; a null text stays as the control shows it. */
interface SessionView {
  accumulator: string | null;
  programCounter: string | null;
  patch: string | null;
  status: string | null;
  /** The source as the pane's text (lines by LF), or null. */
  source: string | null;
  fillMemory: boolean;
  /** The addresses of the memory view's rows to draw again. */
  rows: number[];
  errorLine: number | null;
  canStepBack: boolean;
  slowRunning: boolean;
}

interface ShownMarks {
  nextRow: number | null;
  operandRow: number | null;
  storedRows: number[];
  nextLine: number | null;
  operandLine: number | null;
  errorLine: number | null;
  memoryDescription: string;
  sourceDescription: string;
  /** With followMarks: the line the source pane scrolls to show, or null. */
  lineToFollow: number | null;
}

interface CycleBox {
  title: string;
  value: string;
  lit: boolean;
}

interface CycleStripRow {
  address: number;
  text: string;
  tag: string;
  lit: boolean;
  gapBefore: boolean;
}

type CycleBoxName =
  | "programCounter" | "operationCode" | "instructionAddress" | "decoder" | "alu" | "accumulator"
  | "addressBus" | "dataBus";

interface CyclePicture {
  index: number;
  count: number;
  heading: string;
  sentence: string;
  boxes: Record<string, CycleBox>;
  strip: CycleStripRow[];
}

/** [x, y, width, height] */
type CycleRect = [number, number, number, number];

interface CycleLayout {
  width: number;
  height: number;
  boxes: Record<string, CycleRect>;
  stripLeft: number;
  stripTop: number;
  stripWidth: number;
  stripRowHeight: number;
  stripGapHeight: number;
  stripTagWidth: number;
  stripTagGap: number;
  addressLinkX: number;
  dataLinkX: number;
  stripAddressLinkX: number;
  stripDataLinkX: number;
}

interface AssignmentRow {
  name: string;
  sets: string;
  expects: string;
  points: string;
  toolTip: string;
  result: string;
  /** One reason a line. */
  reason: string;
  pass: boolean | null;
  canLoad: boolean;
}

interface AssignmentView {
  caption: string;
  title: string;
  description: string;
  columns: ("case" | "sets" | "expects" | "points" | "result" | "reason")[];
  headings: string[];
  rows: AssignmentRow[];
  summary: string;
  problem: string;
  problemLine: number | null;
}

interface CaseGrade {
  name: string;
  pass: boolean;
  verdict: string;
  reason: string;
}

interface AssignmentGrade {
  status: string;
  errorLine: number | null;
  lineText: string | null;
  cases: CaseGrade[];
}

/** An object of the core that lives until delete() is called. */
interface CoreObject {
  delete(): void;
}

interface PelmoraAssignmentFile extends CoreObject {
  /** Empty when the file was read. */
  error(): string;
  title(): string;
  description(): string;
  caseNames(): string[];
  grade(paneText: string): AssignmentGrade;
}

interface PelmoraSession extends CoreObject {
  create(): SessionView;
  memoryRow(address: number): string;
  memoryViewText(): string;
  viewPosition(): number;
  cell(index: number): number;
  canStepBack(): boolean;
  slowRunning(): boolean;
  historySize(): number;
  scroll(position: number): SessionView;
  marks(programCounterText: string, paneText: string): ShownMarks;
  followMarks(programCounterText: string, paneText: string): ShownMarks;
  accumulatorTip(): string;
  memoryWordTip(address: number): string;
  memoryRowTip(row: number): string;
  memoryDescription(programCounterText: string, caretRow: number | null): string;
  cyclePhase(programCounterText: string, index: number): CyclePicture;
  describeCycle(programCounterText: string): void;
  cyclePicture(): CyclePicture;
  advancePhase(shown: CommandTexts): SessionView | null;
  playPhases(milliseconds: number): number | null;
  playNextPhase(): boolean;
  openAssignment(file: PelmoraAssignmentFile): void;
  assignmentView(): AssignmentView | null;
  checkAssignment(paneText: string): void;
  loadAssignmentRow(shown: CommandTexts, paneText: string, row: number): SessionView;
  assemble(shown: CommandTexts, paneText: string): SessionView;
  step(shown: CommandTexts): SessionView;
  stepBack(shown: CommandTexts): SessionView;
  patch(shown: CommandTexts): SessionView;
  beginRun(shown: CommandTexts, breakLine: number | null, limit: number): void;
  continueRun(slice: number): boolean;
  endRun(shown: CommandTexts): SessionView;
  slowRun(shown: CommandTexts, limit: number): SessionView;
  slowRunTick(shown: CommandTexts): SessionView;
  stopSlowRun(shown: CommandTexts): SessionView;
  loadCase(shown: CommandTexts, paneText: string, file: PelmoraAssignmentFile, index: number): SessionView;
  statusHint(status: string): string;
  needsSaveQuestion(paneText: string): boolean;
  newProgram(shown: CommandTexts): SessionView;
  open(shown: CommandTexts, bytes: Uint8Array, name: string): SessionView;
  saveBytes(paneText: string): Uint8Array;
  saved(shown: CommandTexts, name: string): SessionView;
  saveName(): string;
  readAs(): number;
  restore(paneText: string, encoding: number, name: string): SessionView;
}

interface ControlText {
  id: string;
  caption: string;
  accessibleName: string;
  pageShortcuts: string;
  shownShortcuts: string;
}

interface InstructionGuide {
  operations: { mnemonic: string; code: number; base: string; effect: string }[];
  wordHelp: string;
  dataForms: { form: string; examples: string }[];
  dataLineHelp: string;
  labelHelp: string;
  widthHelp: string;
  noteHelp: string;
  exampleLines: string[];
  exampleHelp: string;
  windowHelpHeading: string;
  windowHelp: string[];
}

interface InstructionListHeadings {
  operationsHeading: string;
  operationColumns: string[];
  dataLinesHeading: string;
  labelsHeading: string;
  exampleHeading: string;
  notesHeading: string;
}

interface PageMessages {
  keptTooLarge: string;
  assignmentLinkFromFile: string;
  /** Followed by the link's path. */
  assignmentLinkOutsideSite: string;
  coreMissing: string;
  problemLineTip: string;
}

interface PlacementRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

interface HelperPlacementRequest {
  area: PlacementRect;
  main: PlacementRect;
  mainButtons: PlacementRect[];
  helpers: { width: number; height: number; minWidth: number; minHeight: number; buttonBand: number }[];
  which: number;
  open: { frame: PlacementRect; buttons: PlacementRect; which: number }[];
  gap?: number;
}

interface CharacterMark {
  line: number;
  /** In UTF-16 units from the line's start. */
  start: number;
  length: number;
  kind: "fullWidth" | "fullWidthSpace" | "tab";
}

interface PelmoraCore {
  Session: { new (): PelmoraSession };
  AssignmentFile: { new (bytes: Uint8Array, fileName: string): PelmoraAssignmentFile };

  openFailureMessage(name: string, reason: string): string;
  saveFailureMessage(name: string, reason: string): string;
  fileTooLargeMessage(name: string): string;
  /** The question before a file that may not be a program, or null. */
  unlikelyProgramQuestion(name: string, size: number, bytes: Uint8Array): string | null;
  maxFileBytes: number;

  controlTexts(): ControlText[];
  instructionListHeadings(): InstructionListHeadings;
  instructionGuide(): InstructionGuide;
  caseTableHeadings(): string[];
  caseColumnHeadings(): string[];
  pageMessages(): PageMessages;
  programCounterTip(text: string): string;
  canRunToLine(line: number): boolean;
  sourceLineCount(paneText: string): number;
  sampleProgram(): string;
  formatWord(word: number): string;
  formatAddress(address: number): string;
  memorySize: number;
  viewRows: number;
  firstViewPosition: number;
  lastViewPosition: number;
  slowRunMilliseconds: number;
  instructionLimit: number;
  assignmentReadBytes: number;

  cycleLayout(): CycleLayout;
  placeHelper(request: HelperPlacementRequest): PlacementRect;
  characterMarks(paneText: string, first: number, count: number): CharacterMark[];
  characterMarkTexts(): { tab: string; wrappedRow: string };
}

/** pelmora-core.js's factory (emscripten's MODULARIZE). */
declare function createPelmoraCore(): Promise<PelmoraCore>;
