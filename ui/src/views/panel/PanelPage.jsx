// The tray panel's face: the watching state, a file search, what needs the user, files not
// moved, the last moves with undo, and the footer's actions. It sizes its window to the card.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { ArrowRight, CalendarClock, CircleAlert, Copy, FolderSearch, Inbox, Loader, Maximize2, Pause, Play, Power, Undo2, WandSparkles } from 'lucide-react';
import { BrandMark } from '../../components/BrandMark.jsx';
import { FileIcon } from '../../components/FileIcon.jsx';
import { baseName, countNoun, errorText, timeAgo } from '../../lib/format.js';
import { api } from '../../native/client.js';
import { useNativeEvent } from '../../native/useNativeEvent.js';
import { dateSentence, dateUrgency, urgentDates } from '../wording/dates.js';
import { undoMoveNote } from '../wording/outcomes.js';
import { waitingReason } from '../wording/waiting.js';
import { SearchField, SearchResults, usePanelSearch } from './PanelSearch.jsx';
import { folderCrumb, kindOfPath, stateText, tidyNote } from './panelRules.js';

const ignore = () => {};
const FOCUS_DELAY_MS = 30;
const CARD_MARGIN = 16;

function revealAndHide(path) {
  api
    .reveal(path)
    .catch(ignore)
    .then(() => api.panelHide())
    .catch(ignore);
}

// An icon, not a text button: the panel is narrow, and names and reasons need the room.
function RevealButton({ onClick }) {
  return (
    <button type="button" className="icon-btn" aria-label="Show in folder" title="Show in folder" onClick={onClick}>
      <FolderSearch size={14} aria-hidden="true" />
    </button>
  );
}

function useCardSize(ref) {
  useLayoutEffect(() => {
    const card = ref.current;
    const observer = new ResizeObserver(() => {
      api.panelResize(Math.ceil(card.getBoundingClientRect().height) + CARD_MARGIN).catch(ignore);
    });
    observer.observe(card);
    return () => observer.disconnect();
  }, [ref]);
}

function Sections({ status, dates, waiting, openMain, run }) {
  const toReview = status?.pendingReview ?? 0;
  const recent = (status?.recent ?? []).filter((a) => !a.revertedAt).slice(0, 4);
  return (
    <>
      {(toReview > 0 || dates.length > 0) && (
        <section className="panel-section">
          <h2>Needs you</h2>
          {toReview > 0 && (
            <button type="button" className="panel-row" onClick={() => openMain('review')}>
              <Inbox size={15} className="accent" aria-hidden="true" />
              <span className="grow">{countNoun(toReview, 'file')} to review</span>
              <ArrowRight size={14} aria-hidden="true" />
            </button>
          )}
          {dates.slice(0, 2).map((d) => {
            const urgency = dateUrgency(d);
            const Icon = urgency === 'overdue' ? CircleAlert : CalendarClock;
            return (
              <button key={d.id} type="button" className={`panel-row ${urgency}`} onClick={() => openMain('bills')}>
                <Icon size={15} aria-hidden="true" />
                <span className="grow">
                  {dateSentence(d)}
                  {d.amount && <strong> {d.amount}</strong>}
                </span>
              </button>
            );
          })}
        </section>
      )}
      {waiting.length > 0 && (
        <section className="panel-section">
          <h2>Not moved</h2>
          {waiting.slice(0, 3).map((w) => {
            const reason = waitingReason(w);
            return (
              <div key={w.path} className="panel-row">
                <FileIcon kind={kindOfPath(w.path)} />
                <span className="grow clip" title={reason}>
                  <span className="clip block" title={w.name}>
                    {w.name}
                  </span>
                  <span className="faint small clip block">{reason}</span>
                </span>
                {w.other && (
                  <button type="button" className="icon-btn" aria-label="Show the copy you already have" title="Show the copy you already have" onClick={() => revealAndHide(w.other)}>
                    <Copy size={14} aria-hidden="true" />
                  </button>
                )}
                <RevealButton onClick={() => revealAndHide(w.path)} />
              </div>
            );
          })}
          {waiting.length > 3 && (
            <button type="button" className="link" onClick={() => openMain('home')}>
              {waiting.length - 3} more in Quorvel <ArrowRight size={13} aria-hidden="true" />
            </button>
          )}
        </section>
      )}
      <section className="panel-section">
        <h2>Recently moved</h2>
        {recent.length === 0 ? (
          <p className="muted small">Nothing moved yet. New files in your folders are organized as they arrive.</p>
        ) : (
          recent.map((a) => (
            <div key={a.id} className="panel-row">
              <FileIcon kind={kindOfPath(a.dst)} />
              <span className="grow clip">
                <span className="clip block" title={baseName(a.dst)}>
                  {baseName(a.dst)}
                </span>
                <span className="faint small clip block">
                  → {folderCrumb(a.dst)} · {timeAgo(a.at)}
                </span>
              </span>
              <RevealButton onClick={() => api.reveal(a.dst).catch(ignore)} />
              <button
                type="button"
                className="icon-btn"
                aria-label="Undo this move"
                title="Undo this move"
                onClick={() => run(() => api.undoAction(a.id).then((outcome) => undoMoveNote(outcome, baseName(a.dst))))}
              >
                <Undo2 size={14} aria-hidden="true" />
              </button>
            </div>
          ))
        )}
      </section>
    </>
  );
}

function QuitConfirm({ paused, onCancel, onPause }) {
  const cancelRef = useRef(null);
  useEffect(() => cancelRef.current?.focus(), []);
  return (
    <div
      className="panel-quit"
      role="alertdialog"
      aria-labelledby="panel-quit-title"
      aria-describedby="panel-quit-text"
      onKeyDown={(e) => {
        if (e.key === 'Escape') onCancel();
      }}
    >
      <strong id="panel-quit-title">Quit Quorvel?</strong>
      <p id="panel-quit-text" className="muted small">
        {paused
          ? "Reminders about bills and renewals won't come until you open it again."
          : "New files won't be filed, and reminders won't come, until you open it again. Files that arrive meanwhile are filed when it starts."}
      </p>
      <div className="row">
        <button type="button" className="btn" ref={cancelRef} onClick={onCancel}>
          Cancel
        </button>
        {!paused && (
          <button type="button" className="btn" onClick={onPause}>
            <Pause size={14} aria-hidden="true" /> Pause instead
          </button>
        )}
        <button type="button" className="btn btn-danger" onClick={() => api.quitApp().catch(ignore)}>
          <Power size={14} aria-hidden="true" /> Quit
        </button>
      </div>
    </div>
  );
}

export function PanelPage() {
  const [status, setStatus] = useState(null);
  const [dates, setDates] = useState([]);
  const [waiting, setWaiting] = useState([]);
  const [note, setNote] = useState(null);
  const [busy, setBusy] = useState(false);
  const [confirmQuit, setConfirmQuit] = useState(false);
  const search = usePanelSearch();
  const cardRef = useRef(null);
  const inputRef = useRef(null);
  useCardSize(cardRef);

  const load = useCallback(() => {
    api.status().then(setStatus, ignore);
    api.lifeAdmin().then(
      (summary) => setDates(urgentDates(summary)),
      () => setDates([]),
    );
    api.waiting().then(
      (list) => setWaiting(list ?? []),
      () => setWaiting([]),
    );
  }, []);
  useEffect(load, [load]);
  useNativeEvent('quorvel://updated', load);
  useNativeEvent('quorvel://panel', (payload) => {
    setNote(null);
    setConfirmQuit(false);
    load();
    if (payload?.focus) setTimeout(() => inputRef.current?.focus(), FOCUS_DELAY_MS);
  });

  // An action answers nothing, a note's text, or a note {text, error}.
  const run = async (action) => {
    setBusy(true);
    setNote(null);
    try {
      const result = await action();
      if (result) setNote(typeof result === 'string' ? { text: result } : result);
      load();
    } catch (e) {
      setNote({ text: errorText(e), error: true });
    } finally {
      setBusy(false);
    }
  };
  const openMain = (view = null) => api.panelOpenMain(view).catch(ignore);
  const paused = Boolean(status?.paused);
  const watchedCount = status?.watched?.length ?? 0;

  return (
    <div className="panel-page card" ref={cardRef}>
      <header className="panel-head">
        <BrandMark width={20} />
        <strong>Quorvel</strong>
        {status && (
          <span className={`pill panel-state${paused ? ' ask' : ' high'}`}>
            <span className="dot" aria-hidden="true" /> {stateText(status)}
          </span>
        )}
        <span className="grow" />
        <button type="button" className="icon-btn" aria-label="Open Quorvel" title="Open Quorvel" onClick={() => openMain()}>
          <Maximize2 size={14} aria-hidden="true" />
        </button>
      </header>
      <SearchField search={search} inputRef={inputRef} />
      {search.results ? <SearchResults search={search} openMain={openMain} /> : <Sections status={status} dates={dates} waiting={waiting} openMain={openMain} run={run} />}
      {note && <p className={`small panel-note${note.error ? ' error' : ''}`}>{note.text}</p>}
      {confirmQuit ? (
        <QuitConfirm
          paused={paused}
          onCancel={() => setConfirmQuit(false)}
          onPause={() => {
            setConfirmQuit(false);
            run(() => api.setPaused(true).then(() => 'Paused. Quorvel stays in the tray; press Resume to carry on.'));
          }}
        />
      ) : (
        <footer className="panel-foot">
          <button type="button" className="btn btn-primary btn-small" disabled={busy || watchedCount === 0 || paused} onClick={() => run(() => api.scan(true).then(tidyNote))}>
            {busy ? <Loader className="spin" size={14} aria-hidden="true" /> : <WandSparkles size={14} aria-hidden="true" />} Tidy up now
          </button>
          <button type="button" className="btn btn-small" disabled={!status} onClick={() => run(() => api.setPaused(!paused).then(() => null))}>
            {paused ? <Play size={14} aria-hidden="true" /> : <Pause size={14} aria-hidden="true" />} {paused ? 'Resume' : 'Pause'}
          </button>
          <span className="grow" />
          <button type="button" className="btn btn-small" onClick={() => openMain()}>
            Open Quorvel
          </button>
          <button type="button" className="icon-btn" aria-label="Quit Quorvel" title="Quit Quorvel (stops watching your folders)" onClick={() => setConfirmQuit(true)}>
            <Power size={14} aria-hidden="true" />
          </button>
        </footer>
      )}
    </div>
  );
}
