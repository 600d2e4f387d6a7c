// One proposal: the file, where it would go and why, with preview, help to decide, the
// destination editor and the approve and ignore buttons; and the list of such rows.
import { useState } from 'react';
import { Check, Eye, FolderSearch, ListTree, Package, Pencil } from 'lucide-react';
import { errorText, formatBytes, parentPath, tildePath } from '../lib/format.js';
import { useToast } from '../lib/toast.js';
import { api } from '../native/client.js';
import { ShownRows } from './MoreRows.jsx';
import { ConfidencePill } from './ConfidencePill.jsx';
import { DestinationEditor } from './DestinationEditor.jsx';
import { FileIcon } from './FileIcon.jsx';
import { InsightPanel } from './InsightPanel.jsx';

const SORTED_OUT = /^Sorted out of the “(.+)” folder$/;
// A proposal row is about six lines tall: this many fill a screen.
export const PROPOSALS_AT_ONCE = 10;

export function ProposalRow({ proposal: p, checked, onCheck, onApprove, onIgnore, onEdited }) {
  const { show } = useToast();
  const [insight, setInsight] = useState(null);
  const [loading, setLoading] = useState(false);
  const [editing, setEditing] = useState(false);
  const setAside = p.kind !== 'organize';
  const failed = (e) => show({ text: errorText(e), error: true });
  const previewPaths = p.duplicateOf ? [p.src, p.duplicateOf] : [p.src];
  const keepFolder = (p.reasons ?? []).map((r) => SORTED_OUT.exec(r)).find(Boolean)?.[1];

  const toggleInsight = () => {
    if (insight) return setInsight(null);
    setLoading(true);
    api
      .fileInsight(p.id)
      .then(setInsight)
      .catch((e) => show({ text: 'Could not load file context. Try again.', detail: errorText(e), error: true }))
      .finally(() => setLoading(false));
  };
  const sortInside = () =>
    api
      .setFolderChoice(p.src, 'sort')
      .then(() => show({ text: `Quorvel will sort what's inside “${p.name}”.` }))
      .catch(failed);
  const keepTogether = () =>
    api
      .setFolderChoice(parentPath(p.src), 'keep')
      .then(() => show({ text: `“${keepFolder}” will be kept together as one folder.` }))
      .catch(failed);

  return (
    <div className="proposal" data-proposal-id={p.id}>
      <div className="proposal-head">
        <input type="checkbox" aria-label={`Select ${p.name}`} checked={checked} onChange={() => onCheck(p.id)} />
        <FileIcon kind={p.fileKind} duplicate={p.kind === 'duplicate'} />
        <div className="proposal-body">
          <div className="row">
            <button type="button" className="link name" title={`Preview ${p.name}`} onClick={() => api.preview(previewPaths).catch(failed)}>
              {p.name}
            </button>
            <span className="chip">{p.category}</span>
            <ConfidencePill value={p.confidence} />
            {(p.reasons ?? []).some((r) => r.startsWith('On-device AI')) && (
              <span className="pill" title="Suggested by the on-device AI — nothing was uploaded">
                AI
              </span>
            )}
            {setAside && <span className="faint small">{formatBytes(p.size)}</span>}
          </div>
          <div className="move small">
            <span className="faint">From</span> <span className="mono">{tildePath(parentPath(p.src))}</span>{' '}
            <span className="faint">To</span> <span className="mono">{tildePath(p.destDir)}</span>
            {p.kind === 'organize' && p.destExists === false && <span className="tag">new folder</span>}
          </div>
          {p.newName && (
            <div className="small clip" title={p.newName}>
              <span className="faint">Rename to</span> {p.newName}
            </div>
          )}
          <div className="small muted why-here">
            <span className="faint">Why here?</span> {(p.reasons ?? []).slice(0, 4).join(' · ')}
          </div>
          <button type="button" className="link small" disabled={loading} onClick={toggleInsight}>
            {loading ? 'Checking related files…' : 'Help me decide'}
          </button>
        </div>
        <div className="row actions">
          <button
            type="button"
            className="icon-btn"
            title={p.duplicateOf ? 'Preview both copies (use ← → to compare)' : 'Preview'}
            aria-label="Preview"
            onClick={() => api.preview(previewPaths).catch(failed)}
          >
            <Eye size={15} aria-hidden="true" />
          </button>
          <button type="button" className="icon-btn" title="Show in folder" aria-label="Show in folder" onClick={() => api.reveal(p.src)}>
            <FolderSearch size={15} aria-hidden="true" />
          </button>
          {p.fileKind === 'folder' && (
            <button
              type="button"
              className="icon-btn"
              aria-label="Sort what's inside instead"
              title="Sort what's inside instead — organize its files one by one"
              onClick={sortInside}
            >
              <ListTree size={15} aria-hidden="true" />
            </button>
          )}
          {keepFolder && (
            <button
              type="button"
              className="icon-btn"
              aria-label={`Keep the “${keepFolder}” folder together instead`}
              title={`Keep the “${keepFolder}” folder together instead`}
              onClick={keepTogether}
            >
              <Package size={15} aria-hidden="true" />
            </button>
          )}
          {p.kind === 'organize' && onEdited && (
            <button type="button" className="icon-btn" aria-label="Edit destination" title="Change where it goes, or its name" onClick={() => setEditing(!editing)}>
              <Pencil size={15} aria-hidden="true" />
            </button>
          )}
          {onIgnore && (
            <button type="button" className="btn btn-small" title="Leave this file where it is" onClick={onIgnore}>
              {setAside ? 'Keep' : 'Dismiss'}
            </button>
          )}
          {onApprove && (
            <button
              type="button"
              className="btn btn-small btn-primary"
              title={setAside ? 'Move it to the archive (nothing is deleted)' : 'Move it there now'}
              onClick={onApprove}
            >
              <Check size={13} aria-hidden="true" /> {setAside ? 'Archive' : 'Move'}
            </button>
          )}
        </div>
      </div>
      {insight && <InsightPanel proposal={p} insight={insight} onEdited={onEdited} onClose={() => setInsight(null)} />}
      {editing && (
        <DestinationEditor
          proposal={p}
          onClose={() => setEditing(false)}
          onSaved={(updated) => {
            setEditing(false);
            onEdited(updated);
          }}
        />
      )}
    </div>
  );
}

// The proposals of `items`, a screenful at a time; `whole` draws them all (the view draws its
// lists a screenful at a time itself).
export function ProposalList({ items, selected, onSelect, onApprove, onIgnore, onEdited, whole = false }) {
  const toggle = (id) => {
    const next = new Set(selected);
    if (next.has(id)) next.delete(id);
    else next.add(id);
    onSelect(next);
  };
  const row = (p) => (
    <ProposalRow
      key={p.id}
      proposal={p}
      checked={selected.has(p.id)}
      onCheck={toggle}
      onApprove={onApprove && (() => onApprove([p.id]))}
      onIgnore={onIgnore && (() => onIgnore([p.id]))}
      onEdited={onEdited}
    />
  );
  return <div className="proposal-list">{whole ? items.map(row) : <ShownRows items={items} row={row} screenful={PROPOSALS_AT_ONCE} />}</div>;
}
