// The class page's core as it calls it (src/web/class_bindings.cpp, built as
// pelmora-class-core.js): emscripten emits no declarations for it, so they
// are written here and kept beside the bindings. Texts are strings, file and
// download bytes Uint8Array, an absent value null.

interface ClassCaseResult {
  name: string;
  pass: boolean;
  /** "合格" or "不合格". */
  verdict: string;
  /** The CSV's and JSON's reason; empty when the case passed. */
  reason: string;
  /** The 課題 panel's text: the reason, the words the case set, the hint's sentences. */
  hintedReason: string;
  points: number;
}

/** A file of the class as graded. */
interface ClassFileRow {
  path: string;
  /** The path as the reports write it (valid UTF-8). */
  name: string;
  outcome: "graded" | "assembly-error" | "unreadable";
  /** The 結果 column: "採点しました", or why no case could run. */
  result: string;
  /** Why no case could run (an empty file, an assembly error, a file not read), or empty. */
  problem: string;
  /** The assembler's status line. */
  status: string;
  points: number;
  maxPoints: number;
  passed: number;
  cases: ClassCaseResult[];
}

interface ClassAssignmentInfo {
  title: string;
  description: string;
  /** The assignment's model solutions, relative to its file. */
  models: string[];
  cases: { name: string; points: number }[];
}

interface ClassSummary {
  files: number;
  filesPassed: number;
  assemblyErrors: number;
  unreadable: number;
  casesPassed: number;
  cases: number;
  /** For each case, the files that passed it. */
  perCase: { name: string; points: number; passed: number }[];
}

interface ClassSimilarGroup {
  kind: "source" | "image" | "model";
  /** The kind in Japanese, as pelmora-run writes it. */
  reason: string;
  /** Indexes into the class's files. */
  files: number[];
  paths: string[];
  /** For a model's group, the model's path. */
  model: string | null;
}

interface ClassSimilarFiles {
  groups: ClassSimilarGroup[];
  /** For each file, the path of the model solution its memory equals, or null. */
  modelOf: (string | null)[];
}

interface ClassWorkbookPart {
  /** The part's path in the zip, "[Content_Types].xml" first. */
  name: string;
  /** Its XML, to be zipped as UTF-8. */
  text: string;
}

interface ClassZipEntry {
  path: string;
  use: "program" | "not-program" | "folder" | "passed-over" | "refused";
}

/** The 課題 view's columns that describe a case, before those of a result. */
interface ClassAssignmentView {
  caption: string;
  title: string;
  description: string;
  headings: string[];
  cases: { name: string; cells: string[]; toolTip: string }[];
}

interface PelmoraGradedClass {
  delete(): void;
  /** Empty when the assignment can be used; else "name:line:column: …". */
  error(): string;
  assignment(): ClassAssignmentInfo;
  /** null when the assignment cannot be used. */
  describe(): ClassAssignmentView | null;
  /** Empty when taken; else "模範解答「path」…". */
  addModel(path: string, bytes: Uint8Array): string;
  gradeBytes(path: string, bytes: Uint8Array): ClassFileRow;
  gradeText(path: string, text: string): ClassFileRow;
  addUnreadable(path: string, reason: string): ClassFileRow;
  sortFilesByPath(): void;
  fileCount(): number;
  file(index: number): ClassFileRow;
  files(): ClassFileRow[];
  /** The text as graded (lines by CR LF), or null for a file not read. */
  fileText(index: number): string | null;
  summary(): ClassSummary;
  similarGroups(): ClassSimilarFiles;
  feedbackNames(): string[];
  feedbackText(index: number): string;
  feedbackBytes(index: number): Uint8Array;
  csv(): Uint8Array;
  json(): Uint8Array;
  /** null when a sheet would hold more rows than a spreadsheet does. */
  workbookParts(similar: boolean): ClassWorkbookPart[] | null;
}

interface PelmoraClassCore {
  GradedClass: new (assignmentBytes: Uint8Array, fileName: string) => PelmoraGradedClass;
  decodeZipEntryName(nameBytes: Uint8Array, utf8Flag: boolean): string;
  classZipEntry(name: string): ClassZipEntry;
  isProgramFileName(path: string): boolean;
  isPassedOverFolderName(name: string): boolean;
  /** Whether a folder of the path is one that a class passes over. */
  isPassedOverPath(path: string): boolean;
  sortPaths(paths: string[]): string[];
  /** sortPaths's order as indexes into the paths given. */
  pathOrder(paths: string[]): number[];
  notProgramMessage(path: string): string;
  refusedZipEntryMessage(name: string): string;
  openFailureMessage(name: string, reason: string): string;
  fileTooLargeMessage(name: string): string;
  /** A file whose read failed. */
  readFailureMessage(name: string): string;
  maxFileBytes: number;
}

/** pelmora-class-core.js's factory (emscripten's MODULARIZE). */
declare function createPelmoraClassCore(): Promise<PelmoraClassCore>;
