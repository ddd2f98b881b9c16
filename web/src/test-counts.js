// What the page's tests count: files opened or failed to open, assignment
// files likewise, and cycle pictures drawn. Every use stands under
// `if (PELMORA_TEST_HOOKS)`, which the shipped bundle defines as false, so
// that the counting and this object are left out of it.
export const testCounts = { filesRead: 0, assignmentsRead: 0, cycleDraws: 0 };
