// The panel's wording and small rules: file kinds by extension, folder crumbs, the tidy-up note.
import { countNoun, parentPath, tildePath } from '../../lib/format.js';

const KIND_EXTS = {
  pdf: ['pdf'],
  document: ['doc', 'docx', 'odt', 'rtf', 'txt', 'md', 'pages'],
  spreadsheet: ['xls', 'xlsx', 'csv', 'ods', 'numbers'],
  presentation: ['ppt', 'pptx', 'key', 'odp'],
  image: ['png', 'jpg', 'jpeg', 'heic', 'gif', 'webp', 'tif', 'tiff', 'bmp', 'svg'],
  video: ['mp4', 'mov', 'mkv', 'avi', 'webm'],
  audio: ['mp3', 'wav', 'm4a', 'aac', 'flac'],
  archive: ['zip', 'rar', '7z', 'tar', 'gz'],
  installer: ['dmg', 'pkg', 'exe', 'msi'],
};
const KIND_OF_EXT = new Map(Object.entries(KIND_EXTS).flatMap(([kind, exts]) => exts.map((ext) => [ext, kind])));

export function kindOfPath(path) {
  const name = String(path).split('/').pop();
  const dot = name.lastIndexOf('.');
  return dot < 0 ? 'other' : (KIND_OF_EXT.get(name.slice(dot + 1).toLowerCase()) ?? 'other');
}

// "~/Documents/Invoices/Acme/a.pdf" → "Invoices › Acme".
export function folderCrumb(path) {
  return tildePath(parentPath(path)).split('/').filter(Boolean).slice(-2).join(' › ');
}

export function tidyNote(summary) {
  if (summary.autoApplied > 0 || summary.review > 0) {
    return `Organized ${countNoun(summary.autoApplied, 'file')}${summary.review > 0 ? ` · ${summary.review} to review` : ''}.`;
  }
  return "Everything's already tidy.";
}

export const stateText = (status) => (!status ? '' : status.paused ? 'Paused' : `Watching ${countNoun(status.watched.length, 'folder')}`);
export const SEARCH_PAUSE_MS = 140;
export const RESULT_LIMIT = 7;
