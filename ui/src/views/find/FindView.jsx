// Find: searches everything Quorvel has read as the user types, optionally only files from before
// an imported calendar meeting. Answers of superseded searches are dropped; long lists of hits
// are drawn a screenful at a time.
import { useEffect, useRef, useState } from 'react';
import { Eye, FolderOpen, Search } from 'lucide-react';
import { EmptyState, PageHead } from '../../components/PageHead.jsx';
import { FileIcon } from '../../components/FileIcon.jsx';
import { ShownRows } from '../../components/MoreRows.jsx';
import { errorText, formatBytes, formatDate, parentPath, shortPath } from '../../lib/format.js';
import { useToast } from '../../lib/toast.js';
import { api } from '../../native/client.js';
import { useStatus } from '../../state/StatusStore.jsx';
import { CalendarSection } from './CalendarSection.jsx';

export const FIND_PAUSE_MS = 150;
const EXAMPLES = ['invoices from last month', 'screenshots this week', 'amazon', 'pdfs from march', 'proposal'];

function HitRow({ hit }) {
  return (
    <div className="find-hit" onDoubleClick={() => api.open(hit.path)}>
      <FileIcon kind={hit.kind} />
      <div className="grow clip">
        <div className="row">
          <button type="button" className="find-name" title={`Preview ${hit.name}`} onClick={() => api.preview([hit.path])}>
            {hit.name}
          </button>
          {hit.category && <span className="chip">{hit.category}</span>}
          {(hit.project || hit.vendor) && <span className="chip pill good">{hit.project || hit.vendor}</span>}
        </div>
        <span className="faint small block">
          {shortPath(parentPath(hit.path), 4)} · {formatDate(hit.modified)} · {formatBytes(hit.size)}
        </span>
        {hit.snippet && <span className="small block">{hit.snippet}</span>}
      </div>
      <button type="button" className="icon-btn" aria-label="Preview" title="Preview" onClick={() => api.preview([hit.path])}>
        <Eye size={15} aria-hidden="true" />
      </button>
      <button type="button" className="btn btn-ghost btn-small" onClick={() => api.open(hit.path)}>
        Open
      </button>
      <button type="button" className="icon-btn" aria-label="Show in folder" title="Show in folder" onClick={() => api.reveal(hit.path)}>
        <FolderOpen size={15} aria-hidden="true" />
      </button>
    </div>
  );
}

function Results({ query, hits, error, onRetry }) {
  if (error) {
    return (
      <div className="row">
        <span role="alert" className="error-text">
          {error}
        </span>
        <button type="button" className="btn btn-small" onClick={onRetry}>
          Try again
        </button>
      </div>
    );
  }
  if (hits === null) return <p role="status" className="muted">Searching files…</p>;
  if (hits.length === 0) {
    return <EmptyState icon={Search} title={query ? 'No matches' : 'Nothing indexed yet'} body="Quorvel searches files it has seen in your watched folders and everything it has organized." />;
  }
  return (
    <>
      {!query && <div className="toolbar muted small">Recently seen</div>}
      <ShownRows items={hits} row={(hit) => <HitRow key={hit.path} hit={hit} />} />
    </>
  );
}

export function FindView({ searchText = '' }) {
  const { version } = useStatus();
  const { show } = useToast();
  const [query, setQuery] = useState(searchText);
  const [meeting, setMeeting] = useState('');
  const [retry, setRetry] = useState(0);
  const [hits, setHits] = useState(null);
  const [interpreted, setInterpreted] = useState([]);
  const [error, setError] = useState('');
  const asked = useRef(0);
  const searched = useRef(searchText);

  // Only typing waits for its pause; opening the view, a meeting chosen or a status change search at once.
  useEffect(() => {
    const ask = ++asked.current;
    const typed = query !== searched.current;
    searched.current = query;
    setError('');
    setHits(null);
    const timer = setTimeout(() => {
      const answer = meeting ? api.searchBeforeEvent(query, meeting) : api.search(query);
      answer.then(
        (result) => {
          if (ask !== asked.current) return;
          setHits(result.hits ?? []);
          setInterpreted(result.interpreted ?? []);
        },
        (e) => {
          if (ask !== asked.current) return;
          setError(errorText(e));
          setInterpreted([]);
        },
      );
    }, typed ? FIND_PAUSE_MS : 0);
    return () => clearTimeout(timer);
  }, [query, meeting, version, retry]);

  return (
    <section className="view">
      <PageHead title="Find" sub="Find any file Quorvel has seen — by name, what's written inside, who it's from or when. Even files it moved: search their old name." />
      <label className="find-box">
        <Search size={16} aria-hidden="true" />
        <input
          autoFocus
          type="search"
          aria-label="Search files"
          spellCheck={false}
          placeholder="Search by name — even the name it had in Downloads — or “invoices from last week”"
          value={query}
          onChange={(e) => setQuery(e.target.value)}
        />
      </label>
      <CalendarSection meeting={meeting} onMeeting={setMeeting} show={show} />
      <div className="row">
        {interpreted.length > 0 ? (
          <>
            <span className="muted small">Looking for</span>
            {interpreted.map((text) => (
              <span key={text} className="chip pill good">
                {text}
              </span>
            ))}
          </>
        ) : (
          <>
            <span className="muted small">Try</span>
            {EXAMPLES.map((text) => (
              <button key={text} type="button" className="chip chip-btn" onClick={() => setQuery(text)}>
                {text}
              </button>
            ))}
          </>
        )}
      </div>
      <div className="card find-results">
        <Results query={query} hits={hits} error={error} onRetry={() => setRetry((n) => n + 1)} />
      </div>
    </section>
  );
}
