// Cleanup: duplicates and stale files to set aside in the archive (nothing is deleted), the
// archive folder itself and, when allowed, moving the archive to the Trash.
import { useState } from 'react';
import { Archive, Copy, FolderOpen, Leaf, Loader, PackageX, RotateCw, Trash2 } from 'lucide-react';
import { EmptyState, PageHead } from '../../components/PageHead.jsx';
import { ProposalList } from '../../components/ProposalRow.jsx';
import { StatCard } from '../../components/StatCard.jsx';
import { countNoun, formatBytes, tildePath } from '../../lib/format.js';
import { useCleanup } from './useCleanup.js';

const FAILED_LINE = 'Could not load suggestions. Your files have not been changed by this request.';
const sizeOf = (items) => items.reduce((n, p) => n + (p.size ?? 0), 0);

export function CleanupView() {
  const { proposals, failed, archive, allowTrash, selected, setSelected, busy, load, archiveIds, keep, scanAgain, trashArchive, revealArchive } = useCleanup();
  const [filter, setFilter] = useState('all');

  if (failed || !proposals) {
    return (
      <section className="view">
        <PageHead title="Cleanup" sub={failed ? FAILED_LINE : undefined} />
        {failed ? (
          <button type="button" className="btn" onClick={load}>
            Try again
          </button>
        ) : (
          <p role="status" className="muted row">
            <Loader className="spin" size={14} aria-hidden="true" /> Loading file suggestions…
          </p>
        )}
      </section>
    );
  }

  const duplicates = proposals.filter((p) => p.kind === 'duplicate');
  const stale = proposals.filter((p) => p.kind === 'cleanup');
  const visible = filter === 'all' ? proposals : proposals.filter((p) => p.kind === filter);
  const selectedVisible = visible.filter((p) => selected.has(p.id)).map((p) => p.id);
  const selectedBytes = sizeOf(proposals.filter((p) => selected.has(p.id)));
  const allSelected = visible.length > 0 && visible.every((p) => selected.has(p.id));
  return (
    <section className="view">
      <PageHead
        title="Cleanup"
        sub="Review exact duplicates, old installers, and zips you've already unpacked."
        actions={
          <button type="button" className="btn" disabled={busy} onClick={scanAgain}>
            <RotateCw size={14} className={busy ? 'spin' : ''} aria-hidden="true" /> Scan again
          </button>
        }
      />
      <div className="stats">
        <StatCard icon={Leaf} title="Size to archive" value={formatBytes(sizeOf(proposals))} line={countNoun(proposals.length, 'suggestion')} />
        <StatCard icon={Copy} title="Exact duplicates" value={duplicates.length} line={formatBytes(sizeOf(duplicates))} />
        <StatCard icon={PackageX} title="Installers & extracted zips" value={stale.length} line={formatBytes(sizeOf(stale))} />
      </div>
      <p className="small muted">
        Archiving sets files aside in Quorvel Archive. It does not delete them or free disk space. You can undo these moves in History.
      </p>
      <div className="segmented" role="group" aria-label="Cleanup filters">
        {[
          ['all', 'All', proposals.length],
          ['duplicate', 'Duplicates', duplicates.length],
          ['cleanup', 'Installers & zips', stale.length],
        ].map(([id, label, count]) => (
          <button
            key={id}
            type="button"
            aria-pressed={filter === id}
            className={filter === id ? 'on' : ''}
            onClick={() => {
              setFilter(id);
              setSelected(new Set());
            }}
          >
            {label} {count}
          </button>
        ))}
      </div>
      {visible.length === 0 ? (
        <div className="card">
          <EmptyState icon={Leaf} title="Nothing to clean up" body="No files in this category right now." />
        </div>
      ) : (
        <div className="card">
          <div className="toolbar">
            <input
              type="checkbox"
              aria-label="Select all"
              checked={allSelected}
              onChange={(e) => setSelected(e.target.checked ? new Set(visible.map((p) => p.id)) : new Set())}
            />
            <span className="muted">
              {selectedVisible.length > 0 ? `${selectedVisible.length} selected · ${formatBytes(selectedBytes)}` : 'Select files to set aside'}
            </span>
            {selectedVisible.length > 0 && (
              <div className="row push">
                <button type="button" className="btn btn-ghost" onClick={() => keep(selectedVisible)}>
                  Keep
                </button>
                <button type="button" className="btn btn-primary" disabled={busy} onClick={() => archiveIds(selectedVisible)}>
                  {busy ? <Loader className="spin" size={14} aria-hidden="true" /> : <Archive size={14} aria-hidden="true" />} Archive{' '}
                  {selectedVisible.length}
                </button>
              </div>
            )}
          </div>
          <ProposalList items={visible} selected={selected} onSelect={setSelected} onApprove={archiveIds} onIgnore={keep} />
        </div>
      )}
      {archive && (
        <div className="card archive-card">
          <Archive size={20} className="accent" aria-hidden="true" />
          <div className="grow">
            <h3>Quorvel Archive</h3>
            <p className="small muted">
              {archive.files > 0 ? `${countNoun(archive.files, 'file')} · ${formatBytes(archive.bytes)} — ` : 'Empty — '}
              <span className="mono">{tildePath(archive.path)}</span>
            </p>
          </div>
          <button type="button" className="btn" disabled={archive.files === 0} onClick={revealArchive}>
            <FolderOpen size={14} aria-hidden="true" /> Show
          </button>
          {allowTrash && (
            <button type="button" className="btn btn-danger" disabled={archive.files === 0} onClick={trashArchive}>
              <Trash2 size={14} aria-hidden="true" /> Move to Trash…
            </button>
          )}
        </div>
      )}
    </section>
  );
}
