// How a learned destination pattern is named and where it points, in short.
import { tildePath } from '../../lib/format.js';

export function patternLabel(key) {
  const [first, second] = String(key).split('|');
  const plural = first.endsWith('s') ? first : `${first}s`;
  const words = second ? `${second} ${plural}` : plural;
  return words.replace(/(^|\s)(\S)/g, (_, space, letter) => space + letter.toUpperCase());
}

const SHORTENED = ['~/Documents/', '~/Desktop/', '~/Pictures/', '~/Videos/', '~/Movies/', '~/Music/', '~/Downloads/'];

export function shortDestination(dest) {
  const shown = tildePath(dest);
  const prefix = SHORTENED.find((p) => shown.startsWith(p));
  return prefix ? shown.slice(prefix.length) : shown;
}
