// The pickable lists of Disk space: what can be cleared safely and the user's own large files,
// each picked item going to the Trash through onClear.
import { Box, Eye, FolderClosed, FolderCode, FolderSearch, Loader, Trash2, Wrench } from 'lucide-react';
import { FileIcon } from '../../components/FileIcon.jsx';
import { errorText, formatBytes, formatDate, parentPath, pathCrumbs, tildePath } from '../../lib/format.js';
import { useToast } from '../../lib/toast.js';
import { api } from '../../native/client.js';
import { bytesOf } from './spaceRules.js';

export const GROUPS = {
  caches: { label: 'App caches', icon: Box, colour: '#3e7bfa' },
  developer: { label: 'Developer', icon: Wrench, colour: '#6e56cf' },
  projects: { label: 'Old projects', icon: FolderCode, colour: '#0d74ce' },
  files: { label: null, icon: FolderClosed, colour: '#03a8a5' },
};


// A caught failure of a reveal or a preview becomes an error toast.
export function useToastOnFailure() {
  const { show } = useToast();
  return (run) => () => run().catch((e) => show({ text: errorText(e), error: true }));
}

export function RevealButton({ path }) {
  const caught = useToastOnFailure();
  return (
    <button type="button" className="icon-btn" aria-label="Show in folder" title="Show in folder" onClick={caught(() => api.reveal(path))}>
      <FolderSearch size={15} aria-hidden="true" />
    </button>
  );
}

export function PickList({ items, picked, onPick, busy, onClear, hint, Row }) {
  const chosen = items.filter((item) => picked.has(item.path));
  const all = items.length > 0 && chosen.length === items.length;
  const toggle = (path) => {
    const next = new Set(picked);
    if (next.has(path)) next.delete(path);
    else next.add(path);
    onPick(next);
  };
  return (
    <div className="pick-list">
      <div className="toolbar">
        <input type="checkbox" aria-label="Select all" checked={all} onChange={() => onPick(all ? new Set() : new Set(items.map((item) => item.path)))} />
        <span className="muted">{chosen.length > 0 ? `${chosen.length} selected · ${formatBytes(bytesOf(chosen))}` : hint}</span>
        {chosen.length > 0 && (
          <button type="button" className="btn btn-primary push" disabled={busy} onClick={() => onClear(chosen)}>
            {busy ? <Loader size={14} className="spin" aria-hidden="true" /> : <Trash2 size={14} aria-hidden="true" />} Move to Trash
          </button>
        )}
      </div>
      {items.map((item) => (
        <Row key={item.path} item={item} checked={picked.has(item.path)} onCheck={() => toggle(item.path)} />
      ))}
    </div>
  );
}

export function FindingRow({ item, checked, onCheck }) {
  const group = GROUPS[item.group] ?? GROUPS.caches;
  const Icon = group.icon;
  const safe = item.safety === 'safe';
  return (
    <div className="pick-row">
      <input type="checkbox" aria-label={`Select ${item.title}`} checked={checked} onChange={onCheck} />
      <span className="file-icon" style={{ background: `${group.colour}1f`, color: group.colour }} aria-hidden="true">
        <Icon size={17} strokeWidth={1.9} />
      </span>
      <div className="grow">
        <div className="row">
          <strong>{item.title}</strong>
          {safe ? (
            <span className="pill high" title="Made again automatically when it's needed">
              Rebuilds itself
            </span>
          ) : (
            <span className="pill ask" title="Comes back with one command">
              Reinstall to restore
            </span>
          )}
        </div>
        <div className="small muted">{item.detail}</div>
        <div className="small faint">
          <span className="mono" title={item.path}>
            {tildePath(item.path)}
          </span>
          {item.group === 'projects' && item.modified ? ` · last worked on ${formatDate(item.modified)}` : ''}
        </div>
      </div>
      <span className="nowrap">{formatBytes(item.bytes)}</span>
      <RevealButton path={item.path} />
    </div>
  );
}

export function BigFileRow({ item, checked, onCheck }) {
  const caught = useToastOnFailure();
  const preview = caught(() => api.preview([item.path]));
  const folder = parentPath(item.path);
  return (
    <div className="pick-row">
      <input type="checkbox" aria-label={`Select ${item.title}`} checked={checked} onChange={onCheck} />
      <FileIcon kind={item.kind} />
      <div className="grow">
        <button type="button" className="link name" title={`Preview ${item.title}`} onClick={preview}>
          {item.title}
        </button>
        <div className="small faint clip" title={folder}>
          {pathCrumbs(folder)}
          {item.modified ? ` · changed ${formatDate(item.modified)}` : ''}
        </div>
      </div>
      <span className="nowrap">{formatBytes(item.bytes)}</span>
      <button type="button" className="icon-btn" aria-label="Preview" title="Preview" onClick={preview}>
        <Eye size={15} aria-hidden="true" />
      </button>
      <RevealButton path={item.path} />
    </div>
  );
}
