// The cards only Home shows: a held-back file, the bills banner, the notifications prompt, a
// destination pattern and the people and companies Quorvel noticed.
import { useCallback, useEffect, useState } from 'react';
import { ArrowRight, BellRing, Building2, CalendarClock, Copy, Eye, FolderSearch, Info, Sparkles, TriangleAlert, User, X } from 'lucide-react';
import { countNoun, errorText, parentPath, pathCrumbs, tildePath } from '../../lib/format.js';
import { useToast } from '../../lib/toast.js';
import { api } from '../../native/client.js';
import { useStatus } from '../../state/StatusStore.jsx';
import { useLoad } from '../useLoad.js';
import { dateUrgency, urgentDates } from '../wording/dates.js';
import { patternLabel, shortDestination } from '../wording/patterns.js';
import { waitingReason } from '../wording/waiting.js';
import { DateRow } from './DateRow.jsx';

export function WaitingRow({ entry }) {
  const { show } = useToast();
  const failed = (e) => show({ text: errorText(e), error: true });
  const reason = waitingReason(entry);
  return (
    <div className="activity-row">
      <div className="activity-main">
        <div className="row">
          <button type="button" className="link name" title={`Preview ${entry.name}`} onClick={() => api.preview([entry.path]).catch(failed)}>
            {entry.name}
          </button>
          <span className="muted clip" title={tildePath(parentPath(entry.path))}>
            {pathCrumbs(parentPath(entry.path))}
          </span>
        </div>
        <div className="why small" title={reason}>
          <Info size={12} aria-hidden="true" /> <span>{reason}</span>
        </div>
      </div>
      <div className="row actions">
        <button type="button" className="icon-btn" aria-label="Preview" title="Preview" onClick={() => api.preview([entry.path]).catch(failed)}>
          <Eye size={15} aria-hidden="true" />
        </button>
        <button type="button" className="icon-btn" aria-label="Show in folder" title="Show in folder" onClick={() => api.reveal(entry.path).catch(failed)}>
          <FolderSearch size={15} aria-hidden="true" />
        </button>
        {entry.other && (
          <button type="button" className="icon-btn" aria-label="Show the one you have" title={pathCrumbs(entry.other)} onClick={() => api.reveal(entry.other).catch(failed)}>
            <Copy size={15} aria-hidden="true" />
          </button>
        )}
      </div>
    </div>
  );
}

// The urgent ones of Home's dates; `onChange` loads them again.
export function DueBanner({ allDates, onAll, onChange: load }) {
  const { show } = useToast();
  const dates = urgentDates({ dates: allDates });
  if (dates.length === 0) return null;
  const overdue = dates.filter((d) => dateUrgency(d) === 'overdue').length;
  const soon = dates.length - overdue;
  const dismiss = (doc) =>
    api
      .dismissDate(doc.id)
      .then(() => {
        load();
        show({
          text: doc.kind === 'due' ? `Marked paid — no more reminders for ${doc.what.toLowerCase()}.` : `Done — no more reminders for ${doc.what}.`,
          action: { label: 'Undo', run: () => api.restoreDate(doc.id).then(load) },
        });
      })
      .catch((e) => show({ text: errorText(e), error: true }));
  const HeadIcon = overdue > 0 ? TriangleAlert : CalendarClock;
  return (
    <section className={`card due-banner ${overdue > 0 ? 'red' : 'amber'}`} aria-label="Bills and dates due">
      <div className="row">
        <HeadIcon size={16} aria-hidden="true" />
        <strong>{[overdue > 0 ? `${overdue} overdue` : '', soon > 0 ? `${soon} due this week` : ''].filter(Boolean).join(' · ')}</strong>
        <button type="button" className="link push" title="Open Bills & renewals" onClick={onAll}>
          See all <ArrowRight size={13} aria-hidden="true" />
        </button>
      </div>
      {dates.slice(0, 3).map((doc) => (
        <DateRow key={doc.id} doc={doc} onDone={() => dismiss(doc)} onChange={load} />
      ))}
    </section>
  );
}

export function NotificationsPrompt() {
  const [notify, setNotify] = useState(false);
  const [permission, setPermission] = useState(null);
  const [closed, setClosed] = useState(false);
  const readPermission = useCallback(() => api.notificationPermission().then(setPermission).catch(() => {}), []);
  useEffect(() => {
    api
      .settings()
      .then((s) => setNotify(Boolean(s?.notifyMoves)))
      .catch(() => {});
    readPermission();
    window.addEventListener('focus', readPermission);
    return () => window.removeEventListener('focus', readPermission);
  }, [readPermission]);
  if (!notify || closed || (permission !== 'denied' && permission !== 'notAsked')) return null;
  const denied = permission === 'denied';
  return (
    <div className="card notice">
      <BellRing size={18} className="accent" aria-hidden="true" />
      <div className="grow">
        <strong>Turn on notifications</strong>
        <p className="small muted">
          {denied
            ? 'They\u2019re off for Quorvel in your desktop\u2019s settings — switch “Allow notifications” on so you can see where files go and click to open their folder.'
            : 'Quorvel tells you where each file went — click a notification to open its folder.'}
        </p>
      </div>
      <button type="button" className="btn btn-primary" onClick={() => api.enableNotifications().then(setPermission).catch(() => {})}>
        {denied ? 'Open Settings' : 'Turn on'}
      </button>
      <button type="button" className="icon-btn" aria-label="Not now" onClick={() => setClosed(true)}>
        <X size={14} aria-hidden="true" />
      </button>
    </div>
  );
}

export function PatternCard() {
  const { refresh } = useStatus();
  const { show } = useToast();
  const [pattern, setPattern] = useState(null);
  useLoad(() =>
    api
      .patterns()
      .then((all) => setPattern(all?.[0] ?? null))
      .catch(() => {}),
  );
  if (!pattern) return null;
  const label = patternLabel(pattern.key);
  const destination = shortDestination(pattern.dest);
  const examples = (pattern.examples ?? []).join(', ');
  const use = async () => {
    await api.confirmDestination(pattern.key, pattern.dest);
    show({ text: `Learned from ${countNoun(pattern.approvals, 'previous move')}: ${label} will use ${destination} in automatic modes.` });
    refresh();
  };
  return (
    <div className="card pattern">
      <div className="row">
        <Sparkles size={16} className="accent" aria-hidden="true" />
        <strong>Quorvel noticed a pattern</strong>
      </div>
      <p>
        You usually move <strong>{label}</strong> to {destination.replaceAll('/', ' → ')}
      </p>
      <p className="small muted">
        You chose this folder for {countNoun(pattern.approvals, 'different file')}. Enable it for future matches in an automatic mode. Review
        everything still asks first.
      </p>
      <p className="small faint clip" title={examples}>
        Examples: {examples}
      </p>
      <div className="row">
        <button type="button" className="btn" onClick={() => api.dismissPattern(pattern.key, pattern.dest).then(refresh)}>
          Not always
        </button>
        <button type="button" className="btn btn-primary" onClick={use}>
          Use this destination
        </button>
      </div>
    </div>
  );
}

export function CompanySuggestionsCard() {
  const { show } = useToast();
  const [suggestions, setSuggestions] = useState([]);
  const load = useLoad(() =>
    api
      .companySuggestions()
      .then((list) => setSuggestions(list ?? []))
      .catch(() => {}),
  );
  if (suggestions.length === 0) return null;
  const add = (name, person = false, path = null) =>
    api
      .addCompany(name, person, path)
      .then((summary) => {
        const folder = path ? `your “${name}” folder` : `a new “${name}” folder`;
        let text = `Files about “${name}” will go into ${folder} from now on.`;
        if (summary?.autoApplied > 0) text = `Moved ${countNoun(summary.autoApplied, 'file')} into ${folder}.`;
        else if (summary?.review > 0) text = `${countNoun(summary.review, 'file')} for ${folder} waiting in Review.`;
        show({ text });
        load();
      })
      .catch((e) => show({ text: errorText(e), error: true }));
  return (
    <div className="card companies">
      <div className="row">
        <Sparkles size={16} className="accent" aria-hidden="true" />
        <strong>People & companies Quorvel noticed</strong>
      </div>
      <p className="small muted">Quorvel found files that appear to belong together. Create a folder to keep them organized.</p>
      {suggestions.slice(0, 4).map((s) => {
        const person = s.kind === 'person';
        const Icon = person ? User : Building2;
        const examples = (s.examples ?? []).join(', ');
        return (
          <div key={s.name} className="row suggestion">
            <Icon size={15} aria-hidden="true" />
            <div className="grow">
              <strong>{s.name}</strong>
              <div className="small faint clip" title={examples}>
                {s.existing ? `${countNoun(s.files, 'related file')} found · ` : `${countNoun(s.files, 'file')} · `}
                {examples}
              </div>
            </div>
            {s.existing ? (
              <button type="button" className="btn btn-primary btn-small" title={tildePath(s.existing)} onClick={() => add(s.name, person, s.existing)}>
                Move to {s.name} <ArrowRight size={13} aria-hidden="true" />
              </button>
            ) : (
              <button type="button" className="btn btn-primary btn-small" onClick={() => add(s.name, person)}>
                Create “{s.name}” folder
              </button>
            )}
            <button
              type="button"
              className="icon-btn"
              aria-label={person ? 'Not a person to keep a folder for' : 'Not a company or project'}
              title={person ? 'Not a person to keep a folder for' : 'Not a company or project'}
              onClick={() => api.dismissCompany(s.name).then(load)}
            >
              <X size={14} aria-hidden="true" />
            </button>
          </div>
        );
      })}
    </div>
  );
}
