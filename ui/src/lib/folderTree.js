// The folder tree of a set of files: built from leaves {dirs, name, was?, note?}, compacted so
// that chains of single folders read as one row ("a / b / c"), with counts.
import { tildePath } from './format.js';

function newFolder(name) {
  return { name, folders: new Map(), files: [], count: 0 };
}

function countOf(folder) {
  let count = folder.files.length;
  for (const child of folder.folders.values()) count += countOf(child);
  folder.count = count;
  return count;
}

function compact(folder) {
  const merged = new Map();
  for (let child of folder.folders.values()) {
    compact(child);
    while (child.files.length === 0 && child.folders.size === 1) {
      const only = child.folders.values().next().value;
      only.name = `${child.name} / ${only.name}`;
      child = only;
    }
    merged.set(child.name, child);
  }
  folder.folders = merged;
}

// The root folder (never merged), its subfolders in the order they first occur.
export function buildTree(leaves) {
  const root = newFolder('');
  for (const leaf of leaves) {
    let folder = root;
    for (const dir of leaf.dirs) {
      if (!folder.folders.has(dir)) folder.folders.set(dir, newFolder(dir));
      folder = folder.folders.get(dir);
    }
    folder.files.push(leaf);
  }
  compact(root);
  countOf(root);
  return root;
}

export function pathSegments(path, root) {
  const rest = root && path.startsWith(root) ? path.slice(root.length) : tildePath(path);
  return rest.split(/[/\\]/).filter((part) => part !== '' && part !== '~');
}

function folderOf(path) {
  const at = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return at < 0 ? '' : path.slice(0, at);
}

export function beforeLeaves(proposals, root) {
  return proposals.map((p) => ({ dirs: pathSegments(folderOf(p.src), root), name: p.name }));
}

function setAsideNote(p) {
  if (p.kind === 'organize') return undefined;
  if (p.category === 'Older version') return 'older version';
  return p.kind === 'duplicate' ? 'duplicate' : 'cleanup';
}

export function afterLeaves(proposals, root) {
  return proposals.map((p) => {
    const leaf = { dirs: pathSegments(p.destDir, root), name: p.newName || p.name };
    if (p.newName && p.newName !== p.name) leaf.was = p.name;
    const note = setAsideNote(p);
    if (note) leaf.note = note;
    return leaf;
  });
}

export function relLeaves(entries, filter = () => true) {
  return entries
    .filter((e) => filter(e.rel))
    .map((e) => {
      const parts = e.rel.split('/');
      return { dirs: parts.slice(0, -1).filter(Boolean), name: parts[parts.length - 1] };
    });
}
