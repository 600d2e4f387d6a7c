// The onboarding's fixed texts and the preview's first selection.
export const STEP_NAMES = ['Welcome', 'Choose folders', 'Automation', 'Preview'];
export const FIRST_BATCH_LABEL = 'First tidy-up';
export const SURE_ENOUGH = 75;

export const ONBOARDING_MODES = [
  { id: 'review', title: 'Review everything', text: 'Quorvel suggests, you approve each move. Later you can tell it to always move some kinds of file.' },
  { id: 'balanced', title: 'Balanced', text: 'Recommended. Recognized files move automatically. Uncertain suggestions wait for your approval. You can undo moves.' },
  { id: 'automatic', title: 'Mostly automatic', text: 'Moves more files automatically, including less certain matches. Choose this if you are comfortable checking History afterward.' },
];

export const firstSelection = (proposals) => new Set(proposals.filter((p) => p.kind === 'organize' && p.confidence >= SURE_ENOUGH).map((p) => p.id));

// Adds a folder picked in the chooser: listed once, then chosen.
export function withPickedFolder(folders, chosen, path) {
  const listed = folders.some((f) => f.path === path) ? folders : [...folders, { path, name: path.split('/').filter(Boolean).pop() ?? path, recommended: false }];
  return { folders: listed, chosen: chosen.includes(path) ? chosen : [...chosen, path] };
}
