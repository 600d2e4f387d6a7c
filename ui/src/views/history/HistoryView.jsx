// History: every batch of moves, newest first, grouped by day; undo a move, a batch or
// everything, and organise an undone batch again.
import { useEffect, useState } from 'react';
import { Bot, ChevronRight, RotateCcwClock, RotateCw, Trash2, Undo2, UserCheck } from 'lucide-react';
import { ActivityRow } from '../../components/ActivityRow.jsx';
import { ShownRows } from '../../components/MoreRows.jsx';
import { EmptyState, PageHead } from '../../components/PageHead.jsx';
import { countNoun, errorText, formatBytes, formatDateTime } from '../../lib/format.js';
import { useToast } from '../../lib/toast.js';
import { undoActionWithToast } from '../../lib/undoAction.js';
import { api } from '../../native/client.js';
import { confirmDialog } from '../../native/shell.js';
import { useStatus } from '../../state/StatusStore.jsx';
import { useLoad } from '../useLoad.js';
import { reorganizeToast, undoAllToast, undoSessionToast } from '../wording/outcomes.js';
import { canPutEverythingBack, dayGroups, filterSessions } from './dayGroups.js';

const FILTERS = [
  ['all', 'All activity'],
  ['auto', 'Automatic moves'],
  ['manual', 'Approved moves'],
  ['trash', 'Moved to the Trash'],
  ['undone', 'Undone batches'],
];

function SessionActions({ id, show }) {
  const { version } = useStatus();
  const [actions, setActions] = useState(null);
  useEffect(() => {
    api.sessionActions(id).then(setActions);
  }, [id, version]);
  if (!actions) return null;
  const undo = undoActionWithToast(show);
  return (
    <div className="session-actions">
      <ShownRows items={actions} row={(action) => <ActivityRow key={action.id} action={action} compact onUndo={() => undo(action.id)} />} />
    </div>
  );
}

function SessionRow({ batch, open, onToggle, show }) {
  const trash = batch.kind === 'trash';
  const allUndone = batch.revertedCount === batch.actionCount;
  const Icon = batch.kind === 'auto' ? Bot : trash ? Trash2 : UserCheck;
  const undo = () =>
    api
      .undoSession(batch.id)
      .then((outcome) => show(undoSessionToast(outcome, trash)))
      .catch((e) => show({ text: errorText(e), error: true }));
  const again = () =>
    api
      .reorganizeSession(batch.id)
      .then((outcome) => show(reorganizeToast(outcome)))
      .catch((e) => show({ text: errorText(e), error: true }));
  let line = `${formatDateTime(batch.startedAt)} · ${countNoun(batch.actionCount, trash ? 'item' : 'file')} · ${formatBytes(batch.bytes)}`;
  if (batch.revertedCount > 0 && !allUndone) line += ` · ${batch.revertedCount} undone`;
  return (
    <div className="session" data-session-id={batch.id}>
      <div className="session-head">
        <button type="button" className="session-toggle" aria-expanded={open} onClick={onToggle}>
          <ChevronRight size={14} className={open ? 'chevron open' : 'chevron'} aria-hidden="true" />
          <span className="tile" aria-hidden="true">
            <Icon size={14} />
          </span>
          <span className="session-text">
            <span className={allUndone ? 'struck' : ''}>{batch.label}</span>
            <span className="faint small">{line}</span>
          </span>
        </button>
        <div className="row">
          {batch.revertedCount > 0 && !trash && (
            <button type="button" className="btn btn-primary btn-small" onClick={again}>
              <RotateCw size={13} aria-hidden="true" /> Organize again
            </button>
          )}
          {allUndone ? (
            <span className="tag">Undone</span>
          ) : (
            <button type="button" className="btn btn-small" onClick={undo}>
              <Undo2 size={13} aria-hidden="true" /> {trash ? 'Put back' : 'Undo session'}
            </button>
          )}
        </div>
      </div>
      {open && <SessionActions id={batch.id} show={show} />}
    </div>
  );
}

export function HistoryView() {
  const { show } = useToast();
  const [sessions, setSessions] = useState(null);
  const [failed, setFailed] = useState(false);
  const [filter, setFilter] = useState('all');
  const [open, setOpen] = useState(null);

  const load = useLoad(() => {
    setFailed(false);
    api
      .sessions(150)
      .then(setSessions)
      .catch(() => setFailed(true));
  });

  const putEverythingBack = async () => {
    const sure = await confirmDialog({
      title: 'Put everything back',
      okLabel: 'Put everything back',
      cancelLabel: 'No',
      message: 'Move every file Quorvel has ever organized back to where it came from?',
    });
    if (!sure) return;
    show(undoAllToast(await api.undoAll()));
  };

  const visible = sessions ? filterSessions(sessions, filter) : [];
  return (
    <section className="view">
      <PageHead
        title="History"
        sub="Everything Quorvel did, newest first. Undo a single file or a whole batch — files go back exactly where they were."
        actions={
          sessions &&
          canPutEverythingBack(sessions) && (
            <button type="button" className="btn" onClick={putEverythingBack}>
              <Undo2 size={14} aria-hidden="true" /> Put everything back
            </button>
          )
        }
      />
      <label className="row filter">
        <span className="muted">Show</span>
        <select value={filter} onChange={(e) => setFilter(e.target.value)}>
          {FILTERS.map(([id, label]) => (
            <option key={id} value={id}>
              {label}
            </option>
          ))}
        </select>
      </label>
      {failed ? (
        <div className="card notice">
          <span>Could not load history.</span>
          <button type="button" className="btn" onClick={load}>
            Try again
          </button>
        </div>
      ) : !sessions ? (
        <p role="status" className="muted">
          Loading history…
        </p>
      ) : visible.length === 0 ? (
        <div className="card">
          <EmptyState
            icon={RotateCcwClock}
            title={sessions.length > 0 ? 'No matching activity' : 'No activity yet'}
            body="File moves appear here with an option to undo."
          />
        </div>
      ) : (
        dayGroups(visible).map((group) => (
          <section key={group.label} className="day">
            <h2>{group.label}</h2>
            <div className="card sessions">
              {group.sessions.map((batch) => (
                <SessionRow
                  key={batch.id}
                  batch={batch}
                  open={open === batch.id}
                  onToggle={() => setOpen(open === batch.id ? null : batch.id)}
                  show={show}
                />
              ))}
            </div>
          </section>
        ))
      )}
    </section>
  );
}
