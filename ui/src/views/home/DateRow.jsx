// One dated document: what is due and when, with open, reveal, done, "Find it" for a document
// that was deleted or moved, and the question of a bill that looks paid by another document.
import { useState } from 'react';
import { CalendarClock, Check, ExternalLink, FileSearch, FolderSearch, Loader, Receipt, ShieldCheck, Wrench } from 'lucide-react';
import { errorText } from '../../lib/format.js';
import { useToast } from '../../lib/toast.js';
import { api } from '../../native/client.js';
import { openDialog } from '../../native/shell.js';
import { dateSentence, dateText, dateTone, dateUrgency, doneWord } from '../wording/dates.js';

const KIND_ICONS = { expiry: ShieldCheck, renewal: CalendarClock, warranty: Wrench, due: Receipt };

export function DateRow({ doc, onDone, onUndo, onChange, onKeepOpen }) {
  const { show } = useToast();
  const [busy, setBusy] = useState(false);
  const [details, setDetails] = useState(false);
  const Icon = KIND_ICONS[doc.kind] ?? Receipt;
  const word = doneWord(doc);
  const meta = [
    dateText(doc.date),
    String(doc.what).startsWith('Payment from ') ? '' : doc.party,
    doc.reference,
    doc.missing ? '' : doc.name,
  ].filter(Boolean);
  const findIt = async () => {
    setBusy(true);
    try {
      const found = await api.locateDate(doc.id);
      if (found) {
        const where = found.split(/[/\\]/).filter(Boolean).slice(-2).join(' › ');
        show({ text: `Found it: ${where}`, action: { label: 'Show', run: () => api.reveal(found) } });
        onChange?.();
      } else {
        const chosen = await openDialog({ title: `Where is “${doc.name}” now?` });
        if (chosen) {
          await api.relinkDate(doc.id, chosen);
          show({ text: 'Thanks — Quorvel will keep track of it there.' });
          onChange?.();
        }
      }
    } catch (e) {
      show({ text: errorText(e), error: true });
    } finally {
      setBusy(false);
    }
  };
  const classes = doc.done ? 'done' : `${dateTone(doc)} ${dateUrgency(doc)}`;
  return (
    <div className={`date-row ${classes}`} data-date-id={doc.id}>
      <Icon size={16} className="date-icon" aria-hidden="true" />
      <div className="grow">
        <strong>{dateSentence(doc)}</strong>
        <div className="small faint clip" title={meta.join(' · ')}>
          {meta.join(' · ')}
        </div>
        {doc.missing && !doc.done && (
          <div className="small amber">The document was deleted or moved — Quorvel kept its details and keeps reminding you.</div>
        )}
        {!doc.done && doc.looksPaid && onKeepOpen && (
          <div className="row looks-paid small amber">
            <span className="clip" title={doc.looksPaid}>
              Looks paid — {doc.looksPaid}
            </span>
            <button type="button" className="btn btn-small" title="It is paid — stop reminding me" onClick={onDone}>
              Mark paid
            </button>
            <button type="button" className="btn btn-ghost btn-small" title="It is not paid — keep reminding me" onClick={onKeepOpen}>
              Keep open
            </button>
          </div>
        )}
        {doc.done && doc.paidBy && (
          <div className="small muted clip" title={doc.paidBy}>
            {word} — a paid copy arrived: {doc.paidBy}
          </div>
        )}
        {doc.missing && doc.details && (
          <>
            <button type="button" className="link small" title="What the document said" onClick={() => setDetails(!details)}>
              {details ? 'Hide' : 'Details'}
            </button>
            {details && <p className="small selectable">{doc.details}…</p>}
          </>
        )}
      </div>
      {doc.amount && <span title="As written in the document">{doc.amount}</span>}
      {doc.missing ? (
        <button type="button" className="btn btn-small" title="Look for the document, or choose where it is now" disabled={busy} onClick={findIt}>
          {busy ? <Loader size={13} className="spin" aria-hidden="true" /> : <FileSearch size={13} aria-hidden="true" />} Find it
        </button>
      ) : (
        <>
          <button type="button" className="icon-btn" aria-label="Open the document" title="Open the document" onClick={() => api.open(doc.path)}>
            <ExternalLink size={14} aria-hidden="true" />
          </button>
          <button type="button" className="icon-btn" aria-label="Show in folder" title="Show in folder" onClick={() => api.reveal(doc.path)}>
            <FolderSearch size={14} aria-hidden="true" />
          </button>
        </>
      )}
      {doc.done ? (
        <>
          <span className="pill" title={doc.paidBy ? `A paid copy arrived: ${doc.paidBy}` : undefined}>
            <Check size={12} aria-hidden="true" /> {word}
          </span>
          {onUndo && (
            <button type="button" className="btn btn-small" title="Remind me about this again" onClick={onUndo}>
              Undo
            </button>
          )}
        </>
      ) : (
        onDone && (
          <button type="button" className="btn btn-small" title={`${word} — stop reminding me`} onClick={onDone}>
            <Check size={13} aria-hidden="true" /> {word}
          </button>
        )
      )}
    </div>
  );
}
