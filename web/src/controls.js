// The window's controls by their designer names, which are the elements'
// ids, each typed as the element it is.

/** @param {string} id */
export const $ = (id) => /** @type {HTMLElement} */ (document.getElementById(id));
const input = (id) => /** @type {HTMLInputElement} */ ($(id));
const area = (id) => /** @type {HTMLTextAreaElement} */ ($(id));
const button = (id) => /** @type {HTMLButtonElement} */ ($(id));
const dialog = (id) => /** @type {HTMLDialogElement} */ ($(id));

export const c = {
  Form1: $("Form1"),
  MainMenu1: $("MainMenu1"),
  Edit1: input("Edit1"),
  Edit2: input("Edit2"),
  Edit3: input("Edit3"),
  Memo1: area("Memo1"),
  Memo2: area("Memo2"),
  ScrollBar1: $("ScrollBar1"),
  Button1: button("Button1"),
  Button2: button("Button2"),
  Button3: button("Button3"),
  Button4: button("Button4"),
  Button6: button("Button6"),
  StatusBar1: $("StatusBar1"),
  StatusOpen1: button("StatusOpen1"),
  File1: button("File1"),
  Run1: button("Run1"),
  Help1: button("Help1"),
  N1: button("N1"),
  N2: button("N2"),
  N4: button("N4"),
  Open1: button("Open1"),
  Save1: button("Save1"),
  Assemble1: button("Assemble1"),
  Start1: button("Start1"),
  Step1: button("Step1"),
  StepBack1: button("StepBack1"),
  RunToCursor1: button("RunToCursor1"),
  SlowRun1: button("SlowRun1"),
  Cycle1: button("Cycle1"),
  Guide1: button("Guide1"),
  ClassGrading1: button("ClassGrading1"),
  Instructions1: button("Instructions1"),
  OpenAssignment1: button("OpenAssignment1"),
  AssignmentCheckMenu1: button("AssignmentCheckMenu1"),
  OpenDialog1: input("OpenDialog1"),
  OpenAssignmentDialog1: input("OpenAssignmentDialog1"),
  Form2: dialog("Form2"),
  FormInstructions: dialog("FormInstructions"),
  SaveQuestion: dialog("SaveQuestion"),
  RestoreQuestion: dialog("RestoreQuestion"),
  SaveNameQuestion: dialog("SaveNameQuestion"),
  OpenQuestion: dialog("OpenQuestion"),
  ErrorDisplay: dialog("ErrorDisplay"),
  AssignmentWindow1: $("AssignmentWindow1"),
  CycleView1: $("CycleView1"),
  Ended: $("Ended"),
  Restart: button("Restart"),
};

/** @param {string} id */
export const buttonOf = (id) => button(id);
