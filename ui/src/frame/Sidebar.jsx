// The main window's sidebar: brand, status line, the views with their counts, the watched
// folders and the foot (Preferences, demo, Feedback).
import { Folder, MessageSquareHeart } from 'lucide-react';
import { BrandMark, Wordmark } from '../components/BrandMark.jsx';
import { api } from '../native/client.js';
import { errorText } from '../lib/format.js';
import { openReport } from '../lib/pageEvents.js';
import { useToast } from '../lib/toast.js';
import { useStatus } from '../state/StatusStore.jsx';
import { VIEWS } from './views.js';

function statusText(status) {
  if (status.paused) return 'Automation paused';
  if (status.mode === 'review') return 'Approval required';
  return 'Automatic moves on';
}

function badgeOf(id, status) {
  if (id === 'review' && status.pendingReview) return { count: status.pendingReview };
  if (id === 'cleanup' && status.pendingCleanup) return { count: status.pendingCleanup };
  if (id === 'bills') {
    const count = (status.datesOverdue ?? 0) + (status.datesSoon ?? 0);
    if (count === 0) return null;
    return {
      count,
      tone: status.datesOverdue > 0 ? 'red' : 'amber',
      title: `${status.datesOverdue} overdue, ${status.datesSoon} due this week`,
    };
  }
  return null;
}

function ViewButton({ view, current, status, onGo }) {
  const Icon = view.icon;
  const badge = badgeOf(view.id, status);
  return (
    <button
      type="button"
      className={current ? 'nav-item active' : 'nav-item'}
      title={view.hint}
      aria-label={view.label}
      aria-current={current ? 'page' : undefined}
      onClick={() => onGo(view.id)}
    >
      <Icon size={16} aria-hidden="true" />
      <span className="nav-label">{view.label}</span>
      {badge && (
        <span className={`badge ${badge.tone ?? ''}`} title={badge.title}>
          {badge.count}
        </span>
      )}
    </button>
  );
}

export function Sidebar({ view, onGo }) {
  const { status } = useStatus();
  const { show } = useToast();
  const group = (name) =>
    VIEWS.filter((v) => v.group === name).map((v) => (
      <ViewButton key={v.id} view={v} current={v.id === view} status={status} onGo={onGo} />
    ));
  const reveal = (path) => api.reveal(path).catch((e) => show({ text: errorText(e), error: true }));

  return (
    <nav className="sidebar" aria-label="Quorvel">
      <div className="brand">
        <BrandMark />
        <Wordmark />
      </div>
      <div className="status-line">
        <span className={status.paused ? 'dot amber' : 'dot green'} aria-hidden="true" />
        <span className="status-text">{statusText(status)}</span>
      </div>
      <div className="nav-group">{group('main')}</div>
      <div className="nav-group">
        <div className="nav-title">More tools</div>
        {group('more')}
      </div>
      {status.watched?.length > 0 && (
        <div className="nav-group folders">
          <div className="nav-title">Your folders</div>
          {status.watched.map((folder) => (
            <button
              key={folder.path}
              type="button"
              className="nav-item"
              title={folder.path}
              disabled={!folder.exists}
              onClick={() => reveal(folder.path)}
            >
              <Folder size={16} aria-hidden="true" />
              <span className="nav-label">{folder.name}</span>
            </button>
          ))}
        </div>
      )}
      <div className="nav-foot">
        {group('foot')}
        <button
          type="button"
          className="nav-item"
          title="Report a problem or share an idea"
          aria-label="Feedback"
          onClick={() => openReport({ kind: 'feedback' })}
        >
          <MessageSquareHeart size={16} aria-hidden="true" />
          <span className="nav-label">Feedback</span>
        </button>
      </div>
    </nav>
  );
}
