// The figures of Disk space: the disk meter's segments, a breakdown bar's width and the list
// of items a clearing confirmation names.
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
