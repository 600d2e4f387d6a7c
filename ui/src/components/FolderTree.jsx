// A folder tree of leaves, built and compacted once per change of the leaves, and the
// before-and-after card of two trees.
import { useMemo, useState } from 'react';
import { ArrowRight, ChevronRight, File, Folder, FolderOpen } from 'lucide-react';
import { buildTree } from '../lib/folderTree.js';

const byName = (a, b) => a.name.localeCompare(b.name);

function FileRow({ leaf }) {
  return (
    <li className="tree-file" title={leaf.was ? `was ${leaf.was}` : leaf.name}>
      <File size={14} aria-hidden="true" />
      <span className="tree-name">{leaf.name}</span>
      {leaf.was && <s className="muted">{leaf.was}</s>}
      {leaf.note && <span className="accent small">{leaf.note}</span>}
    </li>
  );
}

function FolderRow({ folder, depth, openDepth }) {
  const [open, setOpen] = useState(depth < openDepth);
  const Icon = open ? FolderOpen : Folder;
  return (
    <li>
      <button type="button" className="tree-folder" aria-expanded={open} onClick={() => setOpen(!open)}>
        <ChevronRight size={14} className={open ? 'chevron open' : 'chevron'} aria-hidden="true" />
        <Icon size={15} className="accent" aria-hidden="true" />
        <span className="tree-name" title={folder.name}>
          {folder.name}
        </span>
        <span className="tree-count">{folder.count}</span>
      </button>
      {open && (
        <ul>
          {[...folder.folders.values()].sort(byName).map((child) => (
            <FolderRow key={child.name} folder={child} depth={depth + 1} openDepth={openDepth} />
          ))}
          {[...folder.files].sort(byName).map((leaf, i) => (
            <FileRow key={`${leaf.name}-${i}`} leaf={leaf} />
          ))}
        </ul>
      )}
    </li>
  );
}

export function FolderTree({ leaves, openDepth = 3, emptyText = 'Nothing here' }) {
  const root = useMemo(() => buildTree(leaves), [leaves]);
  if (leaves.length === 0) return <p className="faint small">{emptyText}</p>;
  return (
    <ul className="tree">
      {[...root.folders.values()].map((folder) => (
        <FolderRow key={folder.name} folder={folder} depth={0} openDepth={openDepth} />
      ))}
      {root.files.map((leaf, i) => (
        <FileRow key={`${leaf.name}-${i}`} leaf={leaf} />
      ))}
    </ul>
  );
}

export function BeforeAfter({ before, after, beforeTitle = 'Before', afterTitle = 'After', beforeSub, afterSub }) {
  return (
    <div className="card before-after">
      <section>
        <h3>
          {beforeTitle} {beforeSub && <span className="faint">{beforeSub}</span>}
        </h3>
        <div className="tree-scroll">
          <FolderTree leaves={before} openDepth={3} />
        </div>
      </section>
      <ArrowRight className="before-after-arrow" size={20} aria-hidden="true" />
      <section>
        <h3>
          {afterTitle} {afterSub && <span className="faint">{afterSub}</span>}
        </h3>
        <div className="tree-scroll">
          <FolderTree leaves={after} openDepth={4} />
        </div>
      </section>
    </div>
  );
}
