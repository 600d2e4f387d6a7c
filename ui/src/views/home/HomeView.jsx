// Home: is Quorvel working, does anything need the user, and what happened lately; the common
// tasks, the watched folders with pause and resume, the last batch's undo, dates, recent moves,
// what was left in place, the week's numbers and typed requests.
import { useState } from 'react';
import {
  ArrowRight,
  CalendarClock,
  Check,
  CircleCheck,
  FolderInput,
  HardDrive,
  Inbox,
  Leaf,
  Loader,
  MessageSquareText,
  Pause,
  Play,
  Search,
  Sparkles,
  TriangleAlert,
  Undo2,
  WandSparkles,
} from 'lucide-react';
import { ActivityRow } from '../../components/ActivityRow.jsx';
import { ShownRows } from '../../components/MoreRows.jsx';
import { countNoun, formatBytes, timeAgo } from '../../lib/format.js';
import { dateTone } from '../wording/dates.js';
import { CompanySuggestionsCard, DueBanner, NotificationsPrompt, PatternCard, WaitingRow } from './HomeCards.jsx';
import { dateCardText, headline, shownDates, stateLine, weekCard } from './homeSummary.js';
import { useHome } from './useHome.js';

const EXAMPLES = ['Organize my Desktop', 'Find my MacBook invoice', 'Where did scan00034.pdf go?'];

function TaskCard({ icon: Icon, title, line, link, onClick, primary, disabled }) {
  return (
    <button type="button" className={`card task${primary ? ' primary' : ''}`} disabled={disabled} onClick={onClick}>
      <Icon size={20} className="accent" aria-hidden="true" />
      <strong>{title}</strong>
      <span className="small muted">{line}</span>
      <span className="small link-text">
        {link} <ArrowRight size={12} aria-hidden="true" />
      </span>
    </button>
  );
}

export function HomeView({ go, search }) {
  const { status, busy, week, allDates, waiting, lastBatch, askText, setAskText, asking, reload,
    organizeWatched, organizeChosen, setPaused, undoBatch, ask, undoAction } = useHome({ go, search });
  const [query, setQuery] = useState('');

  if (!status) return null;
  const watched = status.watched ?? [];

  const HeroIcon = status.paused ? Pause : status.pendingReview > 0 ? Inbox : CircleCheck;
  const reviewCount = countNoun(status.pendingReview, 'file');
  const remaining = lastBatch ? lastBatch.actionCount - lastBatch.revertedCount : 0;
  const weekShown = weekCard(week, status.organizedTotal);
  const { dates, overdue, shown } = shownDates(allDates);
  return (
    <section className="view home">
      <div className="intro">
        <span className="eyebrow">Your file organizer</span>
        <h1>A place for every file.</h1>
        <p className="muted">Quorvel sorts files into folders on your computer, helps you find them, and lets you undo moves.</p>
        <form
          className="quick-search"
          onSubmit={(e) => {
            e.preventDefault();
            search(query.trim());
          }}
        >
          <Search size={15} aria-hidden="true" />
          <input type="search" aria-label="Search your files" placeholder="Search files and folders…" value={query} onChange={(e) => setQuery(e.target.value)} />
          <button type="submit" className="btn btn-ghost">
            Find
          </button>
        </form>
      </div>
      <div className="tasks" role="group" aria-label="Common tasks">
        <TaskCard icon={FolderInput} primary disabled={busy} title="Organize a folder" line="Choose a folder and preview suggested moves." link="Choose folder" onClick={organizeChosen} />
        <TaskCard icon={MessageSquareText} title="Find a file" line="Search by name or words inside your files." link="Search files" onClick={() => search('')} />
        <TaskCard icon={Leaf} title="Clean up" line="Set aside duplicates and old downloads." link="Review cleanup" onClick={() => go('cleanup')} />
        <TaskCard icon={Undo2} title="See or undo changes" line="Find moved files or put them back." link="Open history" onClick={() => go('history')} />
      </div>
      <div className="card hero">
        <span className={`hero-icon${status.paused ? ' amber' : ''}`} aria-hidden="true">
          <HeroIcon size={20} />
        </span>
        <div className="grow">
          <h2>{headline(status)}</h2>
          <p className="muted">{stateLine(status)}</p>
          <div className="row small" title={watched.map((w) => w.name).join(', ')}>
            <span className={status.paused ? 'dot amber' : 'dot green'} aria-hidden="true" />
            {status.paused ? 'Paused' : 'Watching'} {countNoun(watched.length, 'folder')} · Checked {timeAgo(status.lastScan)}
            {!status.paused && status.pendingReview > 0 && (
              <button type="button" className="btn btn-primary btn-small" onClick={() => go('review')}>
                Review {reviewCount} <ArrowRight size={14} aria-hidden="true" />
              </button>
            )}
          </div>
          <details className="folders-section">
            <summary>Folders & automation</summary>
            <p className="small">Watched folders: {watched.length ? watched.map((w) => w.name).join(', ') : 'None selected'}</p>
            <button type="button" className="btn btn-ghost btn-small" onClick={() => go('preferences')}>
              Manage folders & automation
            </button>
          </details>
          <div className="row">
            {status.paused ? (
              <button type="button" className="btn btn-primary" onClick={() => setPaused(false)}>
                <Play size={14} aria-hidden="true" /> Resume
              </button>
            ) : (
              <>
                {status.pendingReview > 0 && (
                  <button type="button" className="btn btn-primary" onClick={() => go('review')}>
                    <Inbox size={14} aria-hidden="true" /> Review {reviewCount}
                  </button>
                )}
                <button
                  type="button"
                  className="btn"
                  title="Check watched folders using your current automation mode"
                  disabled={busy || watched.length === 0}
                  onClick={organizeWatched}
                >
                  {busy ? <Loader size={14} className="spin" aria-hidden="true" /> : <WandSparkles size={14} aria-hidden="true" />}
                  {status.mode === 'review' ? 'Check for suggestions' : 'Organize watched folders'}
                </button>
                <button type="button" className="btn btn-ghost" onClick={() => setPaused(true)}>
                  <Pause size={14} aria-hidden="true" /> Pause
                </button>
              </>
            )}
          </div>
        </div>
      </div>
      {status.settingsReset && (
        <div className="strip amber" role="alert">
          <TriangleAlert size={15} aria-hidden="true" />
          <span>{status.settingsReset}</span>
          <button type="button" className="btn btn-small push" onClick={() => go('preferences')}>
            Open Preferences
          </button>
        </div>
      )}
      {lastBatch && remaining > 0 && (
        <div className="strip green">
          <Check size={15} aria-hidden="true" />
          <strong>{countNoun(remaining, 'file')} organized</strong>
          <span className="muted">
            {' '}
            · {lastBatch.label} · {timeAgo(lastBatch.startedAt)}
          </span>
          <button type="button" className="btn btn-small push" onClick={undoBatch}>
            Undo
          </button>
        </div>
      )}
      {busy && (
        <p role="status" className="card notice">
          <Loader size={14} className="spin" aria-hidden="true" /> Checking files… Larger folders may take a little longer.
        </p>
      )}
      <DueBanner allDates={allDates} onAll={() => go('bills')} onChange={reload} />
      <NotificationsPrompt />
      <div className="card">
        <div className="row">
          <h2>Recently moved</h2>
          <button type="button" className="btn btn-ghost btn-small push" onClick={() => go('history')}>
            History <ArrowRight size={13} aria-hidden="true" />
          </button>
        </div>
        {status.recent?.length ? (
          status.recent.map((action) => <ActivityRow key={action.id} action={action} onUndo={() => undoAction(action.id)} />)
        ) : (
          <p className="muted">No files moved yet. Choose a folder to preview where its files could go.</p>
        )}
      </div>
      {waiting.length > 0 && (
        <div className="card">
          <h2>
            Not moved <span className="faint small">Left where they are, and why</span>
          </h2>
          <ShownRows items={waiting} row={(entry) => <WaitingRow key={entry.path} entry={entry} />} />
        </div>
      )}
      <div className="grid3">
        <div className="card">
          <div className="row muted">
            <Sparkles size={15} aria-hidden="true" /> This week
          </div>
          <div className="stat-value">{weekShown.big}</div>
          <div className="small">{weekShown.caption}</div>
          {weekShown.line && <div className="small faint">{weekShown.line}</div>}
        </div>
        <button type="button" className={`card dates-card${overdue.length ? ' overdue' : ''}`} onClick={() => go('bills')}>
          <div className="row muted">
            {overdue.length ? <TriangleAlert size={15} aria-hidden="true" /> : <CalendarClock size={15} aria-hidden="true" />}
            {overdue.length ? 'Overdue' : 'Coming up'}
          </div>
          {shown.length === 0 ? (
            <>
              <strong>No dates soon</strong>
              <span className="small faint">Expiry, renewal and bill dates in your documents show up here.</span>
            </>
          ) : (
            <>
              {shown.slice(0, 3).map((doc) => {
                const { what, text } = dateCardText(doc);
                return (
                  <span key={doc.id} className={`date-line ${dateTone(doc)}`}>
                    {what && <strong>{what}</strong>}
                    {text}
                  </span>
                );
              })}
              {shown.length > 3 && <span className="small faint">+ {shown.length - 3} more</span>}
              {overdue.length > 0 && dates.length > overdue.length && (
                <span className="small faint">{countNoun(dates.length - overdue.length, 'date')} coming up</span>
              )}
            </>
          )}
        </button>
        {status.pendingCleanup > 0 ? (
          <button type="button" className="card" onClick={() => go('cleanup')}>
            <div className="row muted">
              <HardDrive size={15} aria-hidden="true" /> Cleanup
            </div>
            <strong>{formatBytes(status.reclaimableBytes)} to archive</strong>
            <span className="small faint">
              {countNoun(status.pendingCleanup, 'duplicate or old file', 'duplicates and old files')} you could set aside · nothing is deleted
            </span>
          </button>
        ) : (
          <button type="button" className="card" onClick={() => go('review')}>
            <div className="row muted">
              <Inbox size={15} aria-hidden="true" /> To do
            </div>
            <strong>{status.pendingReview > 0 ? `${countNoun(status.pendingReview, 'file needs', 'files need')} review` : 'Nothing to review'}</strong>
            <span className="small faint row">
              <Check size={12} aria-hidden="true" /> Nothing to clean up
            </span>
          </button>
        )}
      </div>
      <div className="card ask">
        <div className="row nowrap">
          <MessageSquareText size={16} className="accent" aria-hidden="true" />
          <input
            type="text"
            aria-label="Ask Quorvel"
            placeholder="Ask Quorvel to find, organize, or clean up your files…"
            disabled={asking}
            value={askText}
            onChange={(e) => setAskText(e.target.value)}
            onKeyDown={(e) => e.key === 'Enter' && ask()}
          />
          {asking ? (
            <Loader size={16} className="spin" aria-hidden="true" />
          ) : (
            <button type="button" className="btn btn-primary" disabled={askText.trim() === ''} onClick={ask}>
              Ask
            </button>
          )}
        </div>
        <div className="row">
          {EXAMPLES.map((example) => (
            <button key={example} type="button" className="chip-btn" disabled={asking} onClick={() => setAskText(example)}>
              {example}
            </button>
          ))}
        </div>
        <p className="small faint">Examples fill in the box. Press Ask to run your request; organizing requests may move files.</p>
      </div>
      <PatternCard />
      <CompanySuggestionsCard />
    </section>
  );
}
