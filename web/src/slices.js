// A run in tasks made of slices sized to take about a millisecond on this
// device, so that a task ends close to its time on a slow device as on a
// fast one, and on one that has just become busier. The size is kept from
// run to run; a clock coarser than a slice (as some browsers keep theirs)
// reads a slice as quick, and the size then grows until it reads it.

const kSliceMilliseconds = 1;
const kSmallest = 1 << 10;
const kLargest = 1 << 26;

/**
 * @param {() => number} now the clock, in milliseconds
 * @param {(instructions: number) => boolean} runSlice runs a slice; true once the run has ended
 */
export function createRunSlices(now, runSlice) {
  let slice = 1 << 14;
  return {
    /**
     * Runs slices for about `milliseconds`: true once the run has ended,
     * false when the time was up first.
     * @param {number} milliseconds
     */
    runFor(milliseconds) {
      const deadline = now() + milliseconds;
      for (;;) {
        const began = now();
        if (runSlice(slice)) return true;
        const ended = now();
        const took = ended - began;
        if (took < kSliceMilliseconds / 2) slice = Math.min(kLargest, slice * 2);
        else if (took > kSliceMilliseconds * 2) slice = Math.max(kSmallest, Math.floor(slice / 2));
        if (ended >= deadline) return false;
      }
    },
    /** The instructions of the next slice. */
    size: () => slice,
  };
}
