// Review: the organise proposals waiting for the user, as a list grouped by category or as a
// before-and-after tree; move, dismiss, correct, or decide for a whole category.
import { useState } from 'react';
import { Ban, Check, CircleCheck, Gauge, Loader, Repeat, X } from 'lucide-react';
import { BeforeAfter } from '../../components/FolderTree.jsx';
import { EmptyState, PageHead } from '../../components/PageHead.jsx';
import { rowsOfEach, useRowsShown } from '../../components/MoreRows.jsx';
import { PROPOSALS_AT_ONCE, ProposalList } from '../../components/ProposalRow.jsx';
import { afterLeaves, beforeLeaves } from '../../lib/folderTree.js';
import { countNoun } from '../../lib/format.js';
import { categoryGroups, distinctKeys, filterCounts, reviewFilter } from './grouping.js';
import { useReview } from './useReview.js';

const LOADED_LINE =
  'Check each suggested destination, then choose Move to approve it or Dismiss to leave the file where it is. You can undo moves in History.';
const FAILED_LINE = 'Could not load suggestions. Your files have not been changed by this request.';

export function ReviewView() {
  const { status, proposals, failed, selected, setSelected, busy, approvals, load, approve, dismiss, always, never, switchToBalanced, edited } = useReview();
  const [filter, setFilter] = useState('all');
  const [layout, setLayout] = useState('list');
  const visible = proposals ? reviewFilter(proposals, filter) : [];
  const [shown, more] = useRowsShown(visible.length, PROPOSALS_AT_ONCE);

  if (failed) {
    return (
      <section className="view">
        <PageHead title="Review" sub={FAILED_LINE} />
        <button type="button" className="btn" onClick={load}>
          Try again
        </button>
      </section>
    );
  }
  if (!proposals) {
    return (
      <section className="view">
        <PageHead title="Review" />
        <p role="status" className="muted row">
          <Loader className="spin" size={14} aria-hidden="true" /> Loading file suggestions…
        </p>
      </section>
    );
  }

  const groups = categoryGroups(visible);
  const drawnOf = rowsOfEach(
    groups.map((g) => g.items.length),
    shown,
  );
  const counts = filterCounts(proposals);
  const selectedVisible = visible.filter((p) => selected.has(p.id)).map((p) => p.id);
  const allSelected = visible.length > 0 && selectedVisible.length === visible.length;
  const BusyIcon = busy ? Loader : Check;
  return (
    <section className="view">
      <PageHead
        title="Review"
        sub={LOADED_LINE}
        actions={
          proposals.length > 0 && (
            <div className="segmented" role="group" aria-label="Review layout">
              {[
                ['list', 'List'],
                ['tree', 'Before & after'],
              ].map(([id, label]) => (
                <button key={id} type="button" aria-pressed={layout === id} className={layout === id ? 'on' : ''} onClick={() => setLayout(id)}>
                  {label}
                </button>
              ))}
            </div>
          )
        }
      />
      {status?.mode === 'review' && proposals.length > 0 && (
        <div className="card notice">
          <Gauge size={18} className="accent" aria-hidden="true" />
          <div>
            <p>
              <strong>You're in “Review everything” mode</strong>, so nothing moves on its own, apart from kinds of file you've told it to
              always move.
            </p>
            <p className="small muted">Switch to Balanced and Quorvel files everything it's confident about by itself — you only see the unclear ones.</p>
          </div>
          <button type="button" className="btn btn-primary" onClick={switchToBalanced}>
            Switch to Balanced
          </button>
        </div>
      )}
      {layout === 'tree' && proposals.length > 0 ? (
        <BeforeAfter before={beforeLeaves(visible)} after={afterLeaves(visible)} afterSub="if you approve all" />
      ) : proposals.length === 0 ? (
        <div className="card">
          <EmptyState icon={CircleCheck} title="All caught up" body="New suggestions appear here when a file could belong in more than one place." />
        </div>
      ) : (
        <div className="card">
          <div className="toolbar">
            <label className="check">
              <input
                type="checkbox"
                aria-label="Select all"
                checked={allSelected}
                onChange={(e) => setSelected(e.target.checked ? new Set(visible.map((p) => p.id)) : new Set())}
              />
            </label>
            <div className="segmented" role="group" aria-label="Filter">
              {[
                ['all', 'All', counts.all],
                ['good', 'Likely', counts.good],
                ['ask', 'Unsure', counts.ask],
              ].map(([id, label, count]) => (
                <button key={id} type="button" aria-pressed={filter === id} className={filter === id ? 'on' : ''} onClick={() => setFilter(id)}>
                  {label} {count}
                </button>
              ))}
            </div>
            <div className="row push">
              {selectedVisible.length > 0 ? (
                <>
                  <button type="button" className="btn btn-ghost" onClick={() => dismiss(selectedVisible)}>
                    <X size={14} aria-hidden="true" /> Dismiss
                  </button>
                  <button type="button" className="btn btn-primary" disabled={busy} onClick={() => approve(selectedVisible)}>
                    <BusyIcon size={14} className={busy ? 'spin' : ''} aria-hidden="true" /> Move {selectedVisible.length} selected
                  </button>
                </>
              ) : (
                visible.length > 0 && (
                  <button type="button" className="btn btn-primary" disabled={busy} onClick={() => approve(visible.map((p) => p.id))}>
                    <BusyIcon size={14} className={busy ? 'spin' : ''} aria-hidden="true" /> Move all {visible.length}
                  </button>
                )
              )}
            </div>
          </div>
          {groups.map(({ category, items }, at) => {
            if (drawnOf[at] === 0) return null;
            const approved = distinctKeys(items).reduce((n, key) => n + (approvals[key] ?? 0), 0);
            return (
              <div key={category} className="group" data-category={category}>
                <div className="group-head">
                  <strong>{category}</strong>
                  <span className="faint">{items.length}</span>
                  {approved >= 3 && <span className="chip">You've approved {approved} like this</span>}
                  <div className="row push">
                    <button
                      type="button"
                      className="btn btn-ghost btn-small"
                      disabled={busy}
                      onClick={() =>
                        approve(
                          items.map((p) => p.id),
                          `Approved ${countNoun(items.length, category.toLowerCase())}`,
                        )
                      }
                    >
                      <Check size={13} aria-hidden="true" /> Move {items.length}
                    </button>
                    <button
                      type="button"
                      className="btn btn-small"
                      disabled={busy}
                      title="Move these now, and move files like them by itself from now on"
                      onClick={() => always(category, items)}
                    >
                      <Repeat size={13} aria-hidden="true" /> Always move these
                    </button>
                    <button
                      type="button"
                      className="btn btn-ghost btn-small"
                      disabled={busy}
                      title="Leave these where they are, and never move files like them"
                      onClick={() => never(category, items)}
                    >
                      <Ban size={13} aria-hidden="true" /> Never move these
                    </button>
                  </div>
                </div>
                <ProposalList
                  items={items.slice(0, drawnOf[at])}
                  whole
                  selected={selected}
                  onSelect={setSelected}
                  onApprove={(ids) => approve(ids)}
                  onIgnore={dismiss}
                  onEdited={edited}
                />
              </div>
            );
          })}
          {more}
        </div>
      )}
    </section>
  );
}
