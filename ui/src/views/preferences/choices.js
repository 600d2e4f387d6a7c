// The fixed choices of the preferences, shared with the onboarding: modes with the threshold each
// saves, date layouts with their examples, and themes.
export const PREF_MODES = [
  { id: 'review', label: 'Review everything', hint: "Nothing moves until you approve it in Review, except kinds of file you've told it to always move.", autoThreshold: 101 },
  { id: 'balanced', label: 'Balanced', hint: "Moves files it's sure about (75%+). Unsure ones wait for you. Recommended.", autoThreshold: 75 },
  { id: 'automatic', label: 'Mostly automatic', hint: "Also moves files it's fairly sure about (60%+). Fewer questions.", autoThreshold: 60 },
];

export const DATE_LAYOUTS = [
  { id: 'smart', label: 'Smart', example: 'Invoices/Amazon/2026 · Screenshots/2026-09', hint: 'Follows the folders you already have; otherwise picks what suits each type.' },
  { id: 'flat', label: 'No dates', example: 'Invoices/Amazon · Screenshots', hint: 'One folder per type, no date sub-folders.' },
  { id: 'year', label: 'Year', example: 'Invoices/Amazon/2026 · Screenshots/2026', hint: 'Every destination gets a year folder.' },
  { id: 'year_month', label: 'Year → Month', example: 'Invoices/Amazon/2026/09 · Screenshots/2026/09', hint: 'Every destination gets year and month folders.' },
];

export const layoutOf = (id) => DATE_LAYOUTS.find((l) => l.id === id) ?? DATE_LAYOUTS[0];

// A number field's value kept within its range; an empty field counts as the minimum.
export function clampNumber(text, min, max) {
  const n = Number(text);
  if (text === '' || Number.isNaN(n)) return min;
  return Math.min(max, Math.max(min, Math.round(n)));
}

// A file type as stored: lower case, without one leading ".".
export const normalExt = (text) => text.trim().toLowerCase().replace(/^\./, '');

// A learned key "invoice|acme" as shown: "Invoice from Acme".
export function keyWords(key) {
  const cap = (part) => part.replace(/\b\w/g, (c) => c.toUpperCase());
  const [first, second] = String(key).split('|');
  return second ? `${cap(first)} from ${cap(second)}` : cap(first);
}
