// The panel's file search: the field and, while a search is active, its result list. The search
// runs a moment after the last key; answers of superseded searches are dropped.
import { useEffect, useRef, useState } from 'react';
import { ArrowRight, FolderSearch, Loader, Search, X } from 'lucide-react';
import { FileIcon } from '../../components/FileIcon.jsx';
import { api } from '../../native/client.js';
import { folderCrumb, kindOfPath, RESULT_LIMIT, SEARCH_PAUSE_MS } from './panelRules.js';

const ignore = () => {};

export function usePanelSearch() {
  const [query, setQuery] = useState('');
  const [results, setResults] = useState(null);
  const [searching, setSearching] = useState(false);
  const [selected, setSelected] = useState(0);
  const asked = useRef(0);

  useEffect(() => {
    const ask = ++asked.current;
    const text = query.trim();
    if (!text) {
      setResults(null);
      setSearching(false);
      return undefined;
    }
    setSearching(true);
    const timer = setTimeout(() => {
      api
        .search(text)
        .then((answer) => (answer?.hits ?? []).filter((h) => h.exists).slice(0, RESULT_LIMIT))
        .catch(() => [])
        .then((found) => {
          if (ask !== asked.current) return;
          setResults(found);
          setSelected(0);
          setSearching(false);
        });
    }, SEARCH_PAUSE_MS);
    return () => clearTimeout(timer);
  }, [query]);

  return { query, setQuery, results, searching, selected, setSelected };
}

export function openAndHide(path, reveal) {
  (reveal ? api.reveal(path) : api.open(path))
    .catch(ignore)
    .then(() => api.panelHide())
    .catch(ignore);
}

export function SearchField({ search, inputRef }) {
  const { query, setQuery, results, searching, selected, setSelected } = search;
  const onKey = (event) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      if (query) setQuery('');
      else api.panelHide().catch(ignore);
      return;
    }
    if (!results || results.length === 0) return;
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      setSelected(Math.min(results.length - 1, selected + 1));
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      setSelected(Math.max(0, selected - 1));
    } else if (event.key === 'Enter') {
      event.preventDefault();
      openAndHide(results[selected].path, event.metaKey || event.ctrlKey);
    }
  };
  return (
    <div className="panel-search">
      <Search size={15} aria-hidden="true" />
      <input
        ref={inputRef}
        value={query}
        placeholder="Find a file — name or words inside"
        aria-label="Find a file"
        spellCheck={false}
        onChange={(e) => setQuery(e.target.value)}
        onKeyDown={onKey}
      />
      {searching ? (
        <Loader className="spin" size={15} aria-hidden="true" />
      ) : (
        query && (
          <button type="button" className="icon-btn" aria-label="Clear" onClick={() => setQuery('')}>
            <X size={14} aria-hidden="true" />
          </button>
        )
      )}
    </div>
  );
}

export function SearchResults({ search, openMain }) {
  const { query, results, searching, selected, setSelected } = search;
  if (results.length === 0) {
    return searching ? null : <p className="muted small panel-empty">No files match “{query.trim()}”.</p>;
  }
  return (
    <>
      <ul className="panel-results" role="listbox" aria-label="Files found">
        {results.map((hit, i) => (
          <li
            key={hit.path}
            role="option"
            aria-selected={i === selected}
            className={i === selected ? 'on' : ''}
            onMouseEnter={() => setSelected(i)}
            onDoubleClick={() => openAndHide(hit.path, false)}
          >
            <FileIcon kind={hit.kind ?? kindOfPath(hit.path)} />
            <span className="grow clip">
              <strong className="clip block" title={hit.name}>
                {hit.name}
              </strong>
              <span className="faint small clip block">
                {folderCrumb(hit.path)}
                {hit.snippet && ` · ${hit.snippet}`}
              </span>
            </span>
            <button type="button" className="icon-btn" aria-label="Open (Enter)" title="Open (Enter)" onClick={() => openAndHide(hit.path, false)}>
              <ArrowRight size={14} aria-hidden="true" />
            </button>
            <button type="button" className="icon-btn" aria-label="Show in folder (Ctrl+Enter)" title="Show in folder (Ctrl+Enter)" onClick={() => openAndHide(hit.path, true)}>
              <FolderSearch size={14} aria-hidden="true" />
            </button>
          </li>
        ))}
      </ul>
      <button type="button" className="link" onClick={() => openMain('search')}>
        All results in Quorvel <ArrowRight size={13} aria-hidden="true" />
      </button>
    </>
  );
}
