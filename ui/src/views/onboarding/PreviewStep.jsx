// The onboarding's preview: what a first pass over the chosen folders would do, the files to
// carry out, and the buttons that finish the setup with or without moving them.
import { Check, Loader, ShieldCheck } from 'lucide-react';
import { BeforeAfter } from '../../components/FolderTree.jsx';
import { ProposalList } from '../../components/ProposalRow.jsx';
import { afterLeaves, beforeLeaves } from '../../lib/folderTree.js';
import { countNoun, formatBytes } from '../../lib/format.js';
import { ONBOARDING_MODES } from './steps.js';

function CategoryBars({ entries }) {
  const shown = entries.slice(0, 7);
  const largest = Math.max(1, ...entries.map((e) => e.count));
  return (
    <div className="card onb-bars-chart">
      {shown.map((e) => (
        <div key={e.category} className="onb-bar-row">
          <span className="small">{e.category}</span>
          <span className="onb-bar">
            <span style={{ width: `${(e.count / largest) * 100}%` }} />
          </span>
          <span className="small muted">{e.count}</span>
        </div>
      ))}
    </div>
  );
}

export function PreviewStep({ state, set, onBack, onFinish }) {
  const { summary, proposals, selected, busy } = state;
  const organize = proposals.filter((p) => p.kind === 'organize');
  const others = proposals.length - organize.length;
  const chosen = proposals.filter((p) => selected.has(p.id));
  const modeText = ONBOARDING_MODES.find((m) => m.id === state.mode).text;
  const replace = (changed) => set({ proposals: proposals.map((p) => (p.id === changed.id ? changed : p)) });
  return (
    <>
      <h1>Here's what Quorvel would do</h1>
      {summary ? (
        <p className="muted">
          Nothing has changed yet. Scanned {countNoun(summary.scanned, 'item')}; {summary.untouched} left exactly where they are.
        </p>
      ) : (
        <div className="onb-looking">
          <p className="muted">Looking through your files…</p>
          <p className="faint small">Reading names and dates locally. No files are being moved.</p>
          <Loader className="spin" size={20} aria-hidden="true" />
        </div>
      )}
      {summary && (
        <>
          <div className="onb-figures">
            <div className="card stat">
              <span className="muted">Can be organized</span>
              <span className="stat-value">{organize.length}</span>
            </div>
            <div className="card stat">
              <span className="muted">Duplicates</span>
              <span className="stat-value">{summary.duplicates}</span>
            </div>
            <div className="card stat">
              <span className="muted">Size to archive</span>
              <span className="stat-value">{formatBytes(summary.reclaimableBytes)}</span>
            </div>
          </div>
          {summary.byCategory?.length > 0 && <CategoryBars entries={summary.byCategory} />}
        </>
      )}
      {proposals.length > 0 && (
        <>
          <div className="segmented">
            <button type="button" className={state.previewFace === 'tree' ? 'on' : ''} onClick={() => set({ previewFace: 'tree' })}>
              Before &amp; after
            </button>
            {organize.length > 0 && (
              <button type="button" className={state.previewFace === 'list' ? 'on' : ''} onClick={() => set({ previewFace: 'list' })}>
                Choose files
              </button>
            )}
          </div>
          {state.previewFace === 'list' && organize.length > 0 ? (
            <div className="card onb-list">
              <p className="small muted">Uncheck anything you'd rather keep where it is. Use ✎ to change a destination.</p>
              <ProposalList items={organize} selected={selected} onSelect={(next) => set({ selected: next })} onEdited={replace} />
            </div>
          ) : (
            <BeforeAfter before={beforeLeaves(chosen)} after={afterLeaves(chosen)} afterSub="for the files you've selected" />
          )}
        </>
      )}
      {others > 0 && (
        <p className="row small">
          <ShieldCheck size={15} className="accent" aria-hidden="true" />
          {countNoun(others, 'cleanup suggestion')} will wait in Cleanup — nothing is archived without you.
        </p>
      )}
      <p className="small muted">After setup: {modeText} Change this in Preferences.</p>
      <div className="onb-buttons">
        <button type="button" className="btn" onClick={onBack}>
          Back
        </button>
        <span className="row">
          <button type="button" className="btn" disabled={!summary || busy} onClick={() => onFinish(false)}>
            {state.mode === 'review' ? 'Finish setup without moving files' : 'Skip these moves & enable automation'}
          </button>
          <button type="button" className="btn btn-primary" disabled={!summary || busy || selected.size === 0} onClick={() => onFinish(true)}>
            {busy ? <Loader className="spin" size={15} aria-hidden="true" /> : <Check size={15} aria-hidden="true" />} Organize {countNoun(selected.size, 'file')}
          </button>
        </span>
      </div>
    </>
  );
}
