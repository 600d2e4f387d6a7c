// The report dialog: problem reports, crash reports and feedback, opened by "quorvel:report" or
// "quorvel://report". The typed message, e-mail and mood stay until a report is sent.
import { useCallback, useEffect, useState } from 'react';
import {
  ChevronDown,
  Heart,
  Loader,
  MessageSquareHeart,
  MessageSquareWarning,
  Send,
  ThumbsDown,
  ThumbsUp,
  X,
} from 'lucide-react';
import { Modal } from '../components/Modal.jsx';
import { ToggleSwitch } from '../components/ToggleSwitch.jsx';
import { errorText } from '../lib/format.js';
import { REPORT_EVENT } from '../lib/pageEvents.js';
import { useToast } from '../lib/toast.js';
import { api } from '../native/client.js';
import { useNativeEvent } from '../native/useNativeEvent.js';
import { alsoSentText, buildReport, canSend, openedReport, reportTitle } from './reportRules.js';

const MOODS = [
  { id: 'love', label: 'Love it', icon: Heart },
  { id: 'ok', label: "It's OK", icon: ThumbsUp },
  { id: 'bad', label: 'Needs work', icon: ThumbsDown },
];

const PLACEHOLDERS = {
  feedback: "What do you like? What's confusing? What do you wish Quorvel did?",
  error: 'What were you doing when it happened? (optional)',
  problem: 'What happened? What did you expect instead? E.g. “A bill from my electricity company went to Documents instead of Bills.”',
};

function ErrorCard({ error }) {
  const [open, setOpen] = useState(false);
  return (
    <div className="card error-card">
      <p>
        {error.crash
          ? 'Quorvel stopped unexpectedly last time. Sending the details below helps fix it — nothing is sent unless you press Send.'
          : `${error.title || 'Something went wrong'}. The error details below will be included.`}
      </p>
      <button type="button" className="link" aria-expanded={open} onClick={() => setOpen(!open)}>
        <ChevronDown size={14} className={open ? 'turned' : ''} aria-hidden="true" />
        {open ? 'Hide error details' : 'Show error details'}
      </button>
      {open && <pre className="error-details selectable">{error.text}</pre>}
    </div>
  );
}

export function ReportDialog() {
  const { show } = useToast();
  const [open, setOpen] = useState(false);
  const [kind, setKind] = useState('problem');
  const [error, setError] = useState(null);
  const [includeLog, setIncludeLog] = useState(false);
  const [message, setMessage] = useState('');
  const [email, setEmail] = useState('');
  const [mood, setMood] = useState(null);
  const [sending, setSending] = useState(false);
  const [version, setVersion] = useState('');

  const openWith = useCallback((request) => {
    const opened = openedReport(request ?? {});
    setKind(opened.kind);
    setError(opened.error);
    setIncludeLog(opened.includeLog);
    setOpen(true);
  }, []);

  useEffect(() => {
    api
      .appInfo()
      .then((info) => setVersion(info?.version ?? ''))
      .catch(() => {});
    const onOpen = (event) => openWith(event.detail);
    window.addEventListener(REPORT_EVENT, onOpen);
    return () => window.removeEventListener(REPORT_EVENT, onOpen);
  }, [openWith]);
  useNativeEvent('quorvel://report', openWith);

  if (!open) return null;
  const feedback = kind === 'feedback';
  const close = () => {
    if (!sending) setOpen(false);
  };
  const send = () => {
    setSending(true);
    api
      .sendReport(buildReport({ kind, message, email, includeLog, mood, error }))
      .then(() => {
        show({
          text: feedback ? 'Thank you — your feedback was sent.' : "Thanks — your report was sent. We'll look into it.",
          report: false,
        });
        setMessage('');
        setMood(null);
        setError(null);
        setOpen(false);
      })
      .catch((e) => show({ text: errorText(e), error: true, report: false }))
      .finally(() => setSending(false));
  };
  const title = reportTitle(kind, error);
  const HeadIcon = feedback ? MessageSquareHeart : MessageSquareWarning;
  return (
    <Modal label={title} onClose={close} className="report-dialog">
      <div className="dialog-head">
        <div className="dialog-title">
          <HeadIcon className="accent" size={20} aria-hidden="true" />
          <h2>{title}</h2>
        </div>
        <button type="button" className="icon-btn" aria-label="Close" onClick={close}>
          <X size={16} aria-hidden="true" />
        </button>
      </div>
      {!error && (
        <div className="segmented" role="group">
          <button type="button" aria-pressed={!feedback} className={!feedback ? 'on' : ''} onClick={() => setKind('problem')}>
            Something's wrong
          </button>
          <button type="button" aria-pressed={feedback} className={feedback ? 'on' : ''} onClick={() => setKind('feedback')}>
            Feedback or idea
          </button>
        </div>
      )}
      {error && <ErrorCard error={error} />}
      {feedback && (
        <div className="moods">
          {MOODS.map(({ id, label, icon: Icon }) => (
            <button
              key={id}
              type="button"
              aria-pressed={mood === id}
              className={mood === id ? 'btn btn-primary' : 'btn'}
              onClick={() => setMood(mood === id ? null : id)}
            >
              <Icon size={14} aria-hidden="true" /> {label}
            </button>
          ))}
        </div>
      )}
      <textarea
        autoFocus
        rows={feedback ? 5 : error ? 4 : 6}
        placeholder={feedback ? PLACEHOLDERS.feedback : error ? PLACEHOLDERS.error : PLACEHOLDERS.problem}
        value={message}
        onChange={(e) => setMessage(e.target.value)}
      />
      <input
        type="email"
        placeholder="Your email (optional) — if you'd like a reply"
        value={email}
        onChange={(e) => setEmail(e.target.value)}
      />
      {!feedback && (
        <ToggleSwitch checked={includeLog} onChange={setIncludeLog}>
          Include the recent activity log
          <span className="muted"> — helps find the cause. It lists names of files Quorvel moved, never their contents.</span>
        </ToggleSwitch>
      )}
      <p className="small muted">{alsoSentText({ version, kind, error, includeLog })}</p>
      <div className="dialog-buttons">
        <button type="button" className="btn" onClick={close}>
          {error?.crash ? "Don't send" : 'Cancel'}
        </button>
        <button
          type="button"
          className="btn btn-primary"
          disabled={sending || !canSend({ kind, mood, message, error })}
          onClick={send}
        >
          {sending ? <Loader className="spin" size={14} aria-hidden="true" /> : <Send size={14} aria-hidden="true" />}
          {feedback ? 'Send feedback' : 'Send report'}
        </button>
      </div>
    </Modal>
  );
}
