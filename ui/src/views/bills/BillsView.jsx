// Bills & renewals: every dated document, upcoming ones grouped by how soon they are due with
// the totals to pay, older and settled ones by date. A notification can open the view on one
// document, which is then shown and made to flash.
import { useEffect, useRef, useState } from 'react';
import { CalendarClock, Loader, Search, X } from 'lucide-react';
import { EmptyState, PageHead } from '../../components/PageHead.jsx';
import { errorText } from '../../lib/format.js';
import { useToast } from '../../lib/toast.js';
import { api } from '../../native/client.js';
import { ROWS_AT_ONCE, rowsOfEach, useRowsShown } from '../../components/MoreRows.jsx';
import { DateRow } from '../home/DateRow.jsx';
import { useLoad } from '../useLoad.js';
import { BillTiles } from './BillTiles.jsx';
import { OVERDUE_FROM, billsListing } from './billsRules.js';

export const FLASH_DELAY_MS = 120;
export const FLASH_MS = 2400;

const KINDS = [
  { id: 'all', label: 'All', subject: 'Bills, renewals, expiry dates and warranties' },
  { id: 'due', label: 'Bills', subject: 'Bills with a due date' },
  { id: 'renewal', label: 'Renewals', subject: 'Insurance policies and subscriptions with a renewal date' },
  { id: 'expiry', label: 'Expiring', subject: 'Passports, licences, ID cards and certificates with an expiry date' },
  { id: 'warranty', label: 'Warranties', subject: 'Warranties with an end date' },
];
const WHICH = [
  ['upcoming', 'Upcoming'],
  ['older', 'Older'],
  ['done', 'Paid & done'],
];
const FOCUS_WORDS = { overdue: 'overdue', week: "this week's", month: "the next 30 days'" };
const EMPTY_TITLES = { done: 'Nothing marked paid or done', older: 'Nothing older', upcoming: 'Nothing coming up' };

function whichOf(doc) {
  if (doc.done) return 'done';
  return doc.daysLeft < OVERDUE_FROM ? 'older' : 'upcoming';
}

// Scrolls the row of `id` to the middle and flashes it; returns the cancel of its timers.
function flashRow(id) {
  let unflash;
  const start = setTimeout(() => {
    const row = document.querySelector(`[data-date-id="${CSS.escape(String(id))}"]`);
    if (!row) return;
    row.scrollIntoView({ block: 'center', behavior: 'smooth' });
    row.classList.remove('flash');
    void row.offsetWidth; // restarts the animation for a second request
    row.classList.add('flash');
    unflash = setTimeout(() => row.classList.remove('flash'), FLASH_MS);
  }, FLASH_DELAY_MS);
  return () => {
    clearTimeout(start);
    clearTimeout(unflash);
  };
}

function Segmented({ label, options, value, onChange }) {
  return (
    <div className="segmented" role="group" aria-label={label}>
      {options.map(([id, text]) => (
        <button key={id} type="button" aria-pressed={value === id} className={value === id ? 'on' : ''} onClick={() => onChange(id)}>
          {text}
        </button>
      ))}
    </div>
  );
}

function GroupHead({ group }) {
  const total = group.total;
  return (
    <h3 className={`group-head ${group.title === 'Overdue' ? 'red' : ''}`}>
      {group.title}
      <span className="faint">
        · {group.docs.length}
        {total && ` · ${total} total`}
      </span>
    </h3>
  );
}

export function BillsView({ highlight }) {
  const { show } = useToast();
  const [docs, setDocs] = useState(null);
  const [readingLeft, setReadingLeft] = useState(0);
  const [kind, setKind] = useState('all');
  const [which, setWhich] = useState('upcoming');
  const [focus, setFocus] = useState(null);
  const [search, setSearch] = useState('');

  // Both asked at once: the documents do not wait for the count of those still being read.
  const load = useLoad(() =>
    Promise.all([
      api.lifeAdmin().then(
        (summary) => setReadingLeft(summary?.readingLeft ?? 0),
        () => {}, // readingLeft stays as it was
      ),
      api.datedDocuments().then(
        (list) => setDocs(list ?? []),
        () => setDocs([]),
      ),
    ]),
  );

  // Each request carries a new time, so the same document asked for twice flashes twice; it is
  // applied once, when the documents are first there, so reloads after a status change keep the
  // filters the user chose since.
  const shownRequest = useRef(null);
  useEffect(() => {
    if (!highlight || !docs || shownRequest.current === highlight.at) return undefined;
    shownRequest.current = highlight.at;
    const doc = docs.find((d) => d.id === highlight.id);
    if (!doc) return undefined;
    setKind('all');
    setFocus(null);
    setSearch('');
    setWhich(whichOf(doc));
    return flashRow(doc.id);
  }, [highlight?.at, docs]);

  const restore = async (doc, quiet) => {
    try {
      await api.restoreDate(doc.id);
      await load();
      if (!quiet) show({ text: `Reminders for ${doc.what} are back on.` });
    } catch (e) {
      show({ text: errorText(e), error: true });
    }
  };
  const markDone = async (doc) => {
    try {
      await api.dismissDate(doc.id);
      await load();
      const text = doc.kind === 'due' ? `Marked paid — no more reminders for ${String(doc.what).toLowerCase()}.` : `Done — no more reminders for ${doc.what}.`;
      show({ text, action: { label: 'Undo', run: () => restore(doc, true) } });
    } catch (e) {
      show({ text: errorText(e), error: true });
    }
  };
  const keepOpen = async (doc) => {
    try {
      await api.keepOpen(doc.id);
      await load();
      show({ text: `Kept open — you'll still be reminded about ${String(doc.what).toLowerCase()}.` });
    } catch (e) {
      show({ text: errorText(e), error: true });
    }
  };
  const toggleFocus = (id) => {
    setWhich('upcoming');
    setFocus(focus === id ? null : id);
  };

  const all = docs ?? [];
  const { counts, shown, groups } = billsListing(all, { kind, which, focus, search });
  const row = (doc) => (
    <DateRow
      key={doc.id}
      doc={doc}
      onDone={() => markDone(doc)}
      onUndo={() => restore(doc, false)}
      onKeepOpen={() => keepOpen(doc)}
      onChange={load}
    />
  );
  // The upcoming groups, or the one list of the other dates, drawn a screenful at a time as one
  // list, down to the document a notification asked for.
  const lists = which === 'upcoming' ? groups.map((group) => group.docs) : [shown];
  const listed = lists.flat();
  const [drawn, more] = useRowsShown(listed.length, ROWS_AT_ONCE, listed.findIndex((d) => d.id === highlight?.id) + 1);
  const drawnOf = rowsOfEach(
    lists.map((docs) => docs.length),
    drawn,
  );

  let list;
  if (!docs) {
    list = <Loader size={18} className="spin accent" aria-label="Loading" />;
  } else if (shown.length === 0) {
    let body = 'Change the filters above to see the rest.';
    if (search.trim()) body = 'Try another word, or clear the search.';
    else if (all.length === 0) body = `${KINDS.find((k) => k.id === kind).subject} show up here as soon as Quorvel reads them — from new files and the documents you already have.`;
    list = <EmptyState icon={CalendarClock} title={search.trim() ? 'Nothing matches' : EMPTY_TITLES[which]} body={body} />;
  } else if (which === 'upcoming') {
    list = groups.map(
      (group, at) =>
        drawnOf[at] > 0 && (
          <div key={group.title} className="group">
            <GroupHead group={group} />
            {group.docs.slice(0, drawnOf[at]).map(row)}
          </div>
        ),
    );
  } else {
    list = shown.slice(0, drawn).map(row);
  }

  return (
    <section className="view">
      <PageHead
        title="Bills & renewals"
        sub="Every bill, renewal, expiry date and warranty Quorvel found in your documents. You're reminded 30 days, 7 days and 1 day before."
      />
      <BillTiles
        docs={all}
        readingLeft={readingLeft}
        focus={focus}
        onFocus={toggleFocus}
        onShowAll={() => {
          setFocus(null);
          setWhich('upcoming');
          setKind('all');
        }}
      />
      <div className="card">
        <div className="toolbar">
          <Segmented label="Kind" options={KINDS.map((k) => [k.id, `${k.label} ${counts[k.id] ?? 0}`])} value={kind} onChange={setKind} />
          <Segmented
            label="Which dates"
            options={WHICH}
            value={which}
            onChange={(id) => {
              setWhich(id);
              setFocus(null);
            }}
          />
          <label className="quick-search push">
            <Search size={14} aria-hidden="true" />
            <input type="search" aria-label="Search bills" placeholder="Search bills…" value={search} onChange={(e) => setSearch(e.target.value)} />
            {search && (
              <button type="button" className="icon-btn" aria-label="Clear" title="Clear" onClick={() => setSearch('')}>
                <X size={14} aria-hidden="true" />
              </button>
            )}
          </label>
        </div>
        {focus && (
          <div className="row focus-line">
            <span>
              Showing <strong>{FOCUS_WORDS[focus]}</strong> dates.
            </span>
            <button type="button" className="btn btn-ghost btn-small" onClick={() => setFocus(null)}>
              Show all
            </button>
          </div>
        )}
        <div className="bills-list">
          {list}
          {more}
        </div>
      </div>
    </section>
  );
}
