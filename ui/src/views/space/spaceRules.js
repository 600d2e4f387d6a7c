// The figures of Disk space: the disk meter's segments, a breakdown bar's width and the list
// of items a clearing confirmation names, and the wording of clearing and measuring.
import { countNoun, formatBytes, timeAgo } from '../../lib/format.js';

const percent = (part, total) => `${((part / total) * 100).toFixed(2)}%`;

// null when there are no disk figures; else the used and home bytes and both segments' widths.
export function diskMeter(disk, homeBytes) {
  if (!disk || !disk.total) return null;
  const used = Math.max(0, disk.total - disk.free);
  const home = Math.min(homeBytes ?? 0, used);
  return { used, home, homeWidth: home > 0 ? percent(home, disk.total) : null, otherWidth: percent(used - home, disk.total) };
}

export const barPercent = (bytes, largest) => Math.max(0.5, (bytes / Math.max(1, largest)) * 100);

export function clearList(titles) {
  const lines = titles.slice(0, 5).map((t) => `• ${t}`);
  if (titles.length > 5) lines.push(`• and ${titles.length - 5} more`);
  return lines.join('\n');
}

export const bytesOf = (items) => items.reduce((sum, item) => sum + (item.bytes ?? 0), 0);

// The confirmation's paragraphs for moving `items` ("file" or "item" as the noun).
export function trashQuestion(items, noun, allowTrash) {
  const parts = [
    `Move ${countNoun(items.length, noun)} (${formatBytes(bytesOf(items))}) to the Trash?`,
    clearList(items.map((item) => item.title)),
    'They stay in the Trash until you empty it, and you can put them back from History. The space comes back once the Trash is emptied.',
  ];
  if (!allowTrash) parts.push('This also lets Quorvel move things to the Trash when you ask it to. You can turn that off again in Preferences → Cleanup.');
  return parts.join('\n\n');
}

const firstReason = (failed) => failed[0]?.reason ?? '';

// What a `storage_clear` answer says: {text, error}.
export function clearedToast(outcome) {
  const failed = outcome.failed ?? [];
  if (outcome.done === 0) return { text: failed.length > 0 ? firstReason(failed) : 'Nothing was moved.', error: true };
  let text = `Moved ${countNoun(outcome.done, 'item')} to the Trash. Empty the Trash to get ${formatBytes(outcome.bytes)} back.`;
  if (failed.length > 0) text += ` ${countNoun(failed.length, 'item')} stayed put: ${firstReason(failed)}`;
  return { text, error: false };
}

// What putting a cleared batch back says: {text, error}.
export function putBackToast(outcome) {
  const failed = outcome.failed ?? [];
  if (failed.length > 0) return { text: firstReason(failed), error: outcome.restored === 0 };
  const them = outcome.restored === 1 ? 'it' : 'them';
  return { text: `Put back ${countNoun(outcome.restored, 'item')}. Scan again to see ${them} here.`, error: false };
}

// "Measured 3 min ago, 1,204 files in 12 s." and what was not counted.
export function measuredLine(report, now) {
  const time = report.seconds < 1 ? 'under a second' : `${Math.round(report.seconds)} s`;
  let line = `Measured ${timeAgo(report.finishedAt, now)}, ${countNoun(report.files, 'file')} in ${time}.`;
  if (report.notMeasured?.length > 0) line += ` Not counted: ${report.notMeasured.join(', ')}. These are kept private.`;
  return line;
}
