// What the demo page works out from a sandbox state: which files are still messy (they sit in
// Downloads or Desktop) and which proposals are worth pointing out. Pure.

export const MAX_HIGHLIGHTS = 8;

export function isMessy(rel) {
  return rel.startsWith('Downloads/') || rel.startsWith('Desktop/');
}

// The files still lying in Downloads or Desktop.
export function messyFiles(files) {
  return files.filter((f) => isMessy(f.rel));
}

// How interesting a proposal is to show: what only reading the file reveals first, then renames,
// then versions and unpacked zips, then duplicates and projects; 0 for nothing to point out.
export function highlightScore(p) {
  const reasons = (p.reasons ?? []).join(' ');
  const has = (...words) => words.some((w) => reasons.includes(w));
  if (has('inside the file', 'Taken with', 'Contents are really')) return 5;
  if (p.newName) return 4;
  if (has('files from the zip', 'Older version') || p.category === 'Older version') return 3;
  if (p.kind === 'duplicate' || has('project')) return 2;
  return 0;
}

// At most eight proposals with a score, highest first, keeping list order among equals.
export function highlights(proposals) {
  return proposals
    .map((p, i) => ({ p, i, score: highlightScore(p) }))
    .filter((h) => h.score > 0)
    .sort((a, b) => b.score - a.score || a.i - b.i)
    .slice(0, MAX_HIGHLIGHTS)
    .map((h) => h.p);
}
