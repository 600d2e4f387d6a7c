// Tax pack: a period's financial documents grouped by kind, any of them left out, copied into one
// zip with an index for an accountant. Nothing moves.
import { useEffect, useState } from 'react';
import { ExternalLink, FileArchive, Loader } from 'lucide-react';
import { rowsOfEach, useRowsShown } from '../../components/MoreRows.jsx';
import { PageHead } from '../../components/PageHead.jsx';
import { countNoun, errorText } from '../../lib/format.js';
import { useToast } from '../../lib/toast.js';
import { api } from '../../native/client.js';
import { dateText } from '../wording/dates.js';

// The documents by group text, groups in the order each first occurs.
export function groupDocuments(documents) {
  const groups = new Map();
  for (const doc of documents) {
    if (!groups.has(doc.group)) groups.set(doc.group, []);
    groups.get(doc.group).push(doc);
  }
  return [...groups.entries()];
}

function DocumentRow({ doc, included, onToggle }) {
  return (
    <label className="tax-row">
      <input type="checkbox" checked={included} onChange={onToggle} />
      <span className="grow clip" title={doc.name}>
        {doc.name}
        {doc.vendor && <span className="faint"> {doc.vendor}</span>}
      </span>
      <span className="small muted nowrap">{dateText(doc.date)}</span>
      <button
        type="button"
        className="icon-btn"
        aria-label="Open"
        title="Open"
        onClick={(e) => {
          e.preventDefault();
          api.open(doc.path);
        }}
      >
        <ExternalLink size={14} aria-hidden="true" />
      </button>
    </label>
  );
}

// The periods of the last answer: a later visit asks for its documents at once instead of after
// the periods, and takes the new periods when they come (they change only with the date).
let knownPeriods = [];
const firstChoice = (periods) => periods[1] ?? periods[0] ?? null;
const samePeriod = (a, b) => a.from === b.from && a.to === b.to;

export function TaxView() {
  const { show } = useToast();
  const [periods, setPeriods] = useState(knownPeriods);
  const [selected, setSelected] = useState(() => firstChoice(knownPeriods));
  const [documents, setDocuments] = useState(null);
  const [excluded, setExcluded] = useState(new Set());
  const [making, setMaking] = useState(false);
  // The period's groups are drawn as one list, a screenful at a time.
  const [drawn, more] = useRowsShown(documents?.length ?? 0);

  useEffect(() => {
    api.lifeAdmin().then(
      (summary) => {
        const years = summary?.years ?? [];
        knownPeriods = years;
        setPeriods(years);
        setSelected((current) => (current && years.some((y) => samePeriod(y, current)) ? current : firstChoice(years)));
      },
      () => {},
    );
  }, []);

  // Only a change of the period's dates loads the documents again and clears the exclusions.
  useEffect(() => {
    if (!selected) return undefined;
    let current = true;
    setDocuments(null);
    setExcluded(new Set());
    api.taxPreview(selected.from, selected.to).then(
      (list) => current && setDocuments(list ?? []),
      () => current && setDocuments([]),
    );
    return () => {
      current = false;
    };
  }, [selected?.from, selected?.to]);

  const count = documents ? documents.length - excluded.size : 0;
  const toggle = (path) => {
    const next = new Set(excluded);
    if (next.has(path)) next.delete(path);
    else next.add(path);
    setExcluded(next);
  };
  const make = async () => {
    if (!selected) return;
    setMaking(true);
    try {
      const zip = await api.makeTaxPack(selected.from, selected.to, selected.label, [...excluded]);
      show({ text: `Tax pack ready — ${countNoun(count, 'document')} copied into one zip.`, action: { label: 'Show', run: () => api.reveal(zip) } });
    } catch (e) {
      show({ text: errorText(e), error: true });
    } finally {
      setMaking(false);
    }
  };

  let body;
  if (documents === null) {
    body = (
      <p role="status" className="row muted">
        <Loader size={14} className="spin" aria-hidden="true" /> Looking through your documents…
      </p>
    );
  } else if (documents.length === 0) {
    body = <p className="muted">No financial documents dated in this period.</p>;
  } else {
    const groups = groupDocuments(documents);
    const drawnOf = rowsOfEach(
      groups.map(([, docs]) => docs.length),
      drawn,
    );
    body = groups.map(([group, docs], at) => drawnOf[at] > 0 && (
      <details key={group} open className="tax-group">
        <summary>
          <strong>{group}</strong>{' '}
          <span className="muted">
            {docs.filter((d) => !excluded.has(d.path)).length} of {docs.length}
          </span>
        </summary>
        {docs.slice(0, drawnOf[at]).map((doc) => (
          <DocumentRow key={doc.path} doc={doc} included={!excluded.has(doc.path)} onToggle={() => toggle(doc.path)} />
        ))}
      </details>
    ));
    body.push(more);
  }

  return (
    <section className="view">
      <PageHead
        title="Tax pack"
        sub="A year's invoices, receipts, salary slips, bank statements and tax documents in one zip, with an index — ready to send to your accountant. Files are copied; nothing moves."
      />
      <div className="card tax-card">
        <div className="segmented wrap" role="group" aria-label="Period">
          {periods.map((period) => (
            <button key={period.label} type="button" aria-pressed={selected?.label === period.label} className={selected?.label === period.label ? 'on' : ''} onClick={() => setSelected(period)}>
              {period.label}
            </button>
          ))}
        </div>
        {body}
        <div className="row spread tax-foot">
          <span className="small muted">Saved to Documents › Tax packs</span>
          <button type="button" className="btn btn-primary" disabled={count <= 0 || making} onClick={make}>
            {making ? <Loader size={14} className="spin" aria-hidden="true" /> : <FileArchive size={14} aria-hidden="true" />} Create tax pack
            {count > 0 ? ` (${count})` : ''}
          </button>
        </div>
      </div>
    </section>
  );
}
