// The views of the main window's sidebar: id, group, label, shortcut key (with Command or
// Control), hint and icon. The view id is the whole navigation state.
import { FileArchive, FlaskConical, HardDrive, House, Inbox, Leaf, Receipt, RotateCcwClock, Search, Settings2, Users } from 'lucide-react';

export const VIEWS = [
  { id: 'home', group: 'main', label: "Home", key: '1', hint: "What Quorvel is doing", icon: House },
  { id: 'review', group: 'main', label: "Review", key: '2', hint: "Files waiting for your OK", icon: Inbox },
  { id: 'cleanup', group: 'main', label: "Cleanup", key: '3', hint: "Duplicates and old files", icon: Leaf },
  { id: 'history', group: 'main', label: "History & undo", key: '4', hint: "Everything Quorvel did — undo any of it", icon: RotateCcwClock },
  { id: 'search', group: 'main', label: "Find files", key: 'f', hint: "Search inside your files", icon: Search },
  { id: 'storage', group: 'more', label: "Disk space", key: 'd', hint: "What's filling your disk, and what's safe to clear", icon: HardDrive },
  { id: 'bills', group: 'more', label: "Bills & renewals", key: 'b', hint: "Bills, renewals, expiry dates and warranties in your documents", icon: Receipt },
  { id: 'taxes', group: 'more', label: "Tax pack", key: 't', hint: "A year's financial documents in one zip for your accountant", icon: FileArchive },
  { id: 'people', group: 'more', label: "People & companies", key: 'p', hint: "Folders per person and company", icon: Users },
  { id: 'preferences', group: 'foot', label: "Preferences", key: ',', hint: "Settings", icon: Settings2 },
  { id: 'demo', group: 'foot', label: "Try the demo", key: null, hint: "Try the demo", icon: FlaskConical },
];

// The view whose shortcut is this key (in lower case), or null.
export function viewForKey(key) {
  const lower = String(key).toLowerCase();
  return VIEWS.find((view) => view.key !== null && view.key === lower) ?? null;
}
