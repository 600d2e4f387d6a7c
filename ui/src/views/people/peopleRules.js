// Wording and small rules of People & companies: where a folder came from, and the aliases a
// typed text adds.
export function sourceLabel(source) {
  if (source === 'folder') return 'Your folder';
  if (source === 'user') return 'Added by you';
  const kind = String(source).slice(5);
  return `Found by Quorvel · ${kind.charAt(0).toUpperCase()}${kind.slice(1)}`;
}

// "AB, , Acme Ltd" → ["AB", "Acme Ltd"].
export const typedAliases = (text) =>
  text
    .split(',')
    .map((part) => part.trim())
    .filter(Boolean);
