// What the page's script uses beyond TypeScript 4.8's DOM declarations,
// and the names the bundle's build defines.

/** True in the test site's bundle, false in the shipped one (esbuild --define). */
declare const PELMORA_TEST_HOOKS: boolean;

interface UserActivation {
  readonly isActive: boolean;
  readonly hasBeenActive: boolean;
}

interface Navigator {
  readonly userActivation?: UserActivation;
}

interface SaveFilePickerOptions {
  suggestedName?: string;
}

interface Window {
  showSaveFilePicker?(options?: SaveFilePickerOptions): Promise<FileSystemFileHandle>;
  /** Set by the test site's hook script before the page's script runs. */
  pelmoraTestHooks?(internals: object): void;
}

interface FileSystemWritableFileStream {
  write(data: BufferSource | Blob | string): Promise<void>;
  close(): Promise<void>;
}

interface FileSystemFileHandle {
  createWritable(): Promise<FileSystemWritableFileStream>;
}
