// People & companies: the folders Quorvel keeps per company, client or person, adding one,
// turning names that keep coming up into folders (or ignoring them), and a page per name.
import { useState } from 'react';
import { Building2, Loader, Plus, Sparkles, User, X } from 'lucide-react';
import { EmptyState, PageHead } from '../../components/PageHead.jsx';
import { countNoun, errorText, pathCrumbs, tildePath } from '../../lib/format.js';
import { useToast } from '../../lib/toast.js';
import { api } from '../../native/client.js';
import { useLoad } from '../useLoad.js';
import { Avatar, EntityPage } from './EntityPage.jsx';
import { addedText, sourceLabel } from './peopleRules.js';

function AddCard({ onAdd }) {
  const [text, setText] = useState('');
  const [person, setPerson] = useState(false);
  const [adding, setAdding] = useState(false);
  const add = async () => {
    if (!text.trim() || adding) return;
    setAdding(true);
    try {
      if (await onAdd(text.trim(), person)) setText('');
    } finally {
      setAdding(false);
    }
  };
  return (
    <div className="card add-card">
      <strong>Add a company or person</strong>
      <div className="row">
        <div className="segmented" role="group" aria-label="Company or person">
          <button type="button" aria-pressed={!person} className={person ? '' : 'on'} onClick={() => setPerson(false)}>
            <Building2 size={13} aria-hidden="true" /> Company
          </button>
          <button type="button" aria-pressed={person} className={person ? 'on' : ''} onClick={() => setPerson(true)}>
            <User size={13} aria-hidden="true" /> Person
          </button>
        </div>
        <input
          type="text"
          className="grow"
          aria-label="Name"
          placeholder={person ? 'Their full name, e.g. Arvin Kestel' : 'Company or client, e.g. Zentrova'}
          value={text}
          onChange={(e) => setText(e.target.value)}
          onKeyDown={(e) => e.key === 'Enter' && add()}
        />
        <button type="button" className="btn btn-primary" disabled={!text.trim() || adding} onClick={add}>
          {adding ? <Loader size={14} className="spin" aria-hidden="true" /> : <Plus size={14} aria-hidden="true" />} Add
        </button>
      </div>
      <p className="small muted">
        {person ? 'Their folder goes in Documents › People. Your own name never gets a folder.' : 'Its folder goes in Documents (or your Clients folder, if you have one).'}
      </p>
    </div>
  );
}

function Suggestions({ suggestions, onAdd, onIgnore }) {
  return (
    <div className="card">
      <div className="row">
        <Sparkles size={16} className="accent" aria-hidden="true" />
        <h2>Names that keep coming up</h2>
      </div>
      <p className="small muted">Make a folder, or tell Quorvel to ignore the name</p>
      {suggestions.map((s) => {
        const examples = (s.examples ?? []).map(tildePath).join(', ');
        return (
          <div key={s.name} className="row nowrap suggestion">
            {s.kind === 'person' ? <User size={16} aria-hidden="true" /> : <Building2 size={16} aria-hidden="true" />}
            <div className="grow">
              <strong>{s.name}</strong>
              <div className="small muted clip" title={examples}>
                {countNoun(s.files ?? 0, 'file')} · {examples}
              </div>
            </div>
            <button type="button" className="btn btn-primary btn-small" onClick={() => onAdd(s.name, s.kind === 'person')}>
              <Plus size={13} aria-hidden="true" /> Make folder
            </button>
            <button type="button" className="icon-btn" aria-label="Ignore this name" title="Ignore this name" onClick={() => onIgnore(s.name)}>
              <X size={14} aria-hidden="true" />
            </button>
          </div>
        );
      })}
    </div>
  );
}

function EntryCards({ title, entries, onOpen }) {
  if (entries.length === 0) return null;
  return (
    <div className="entry-section">
      <h2>{title}</h2>
      <div className="entry-grid">
        {entries.map((entry) => (
          <button key={entry.name} type="button" className="card entry-card" onClick={() => onOpen(entry.name)}>
            <Avatar person={entry.person} />
            <span className="grow clip">
              <strong className="block clip" title={entry.name}>
                {entry.name}
              </strong>
              <span className="small muted block clip" title={tildePath(entry.path)}>
                {pathCrumbs(entry.path)}
              </span>
              <span className="small faint block">{entry.exists ? sourceLabel(entry.source) : 'Folder is made when the first file arrives'}</span>
            </span>
          </button>
        ))}
      </div>
    </div>
  );
}

export function PeopleView() {
  const { show } = useToast();
  const [entries, setEntries] = useState(null);
  const [suggestions, setSuggestions] = useState([]);
  const [open, setOpen] = useState(null);

  const load = useLoad(() => {
    api.companies().then(
      (list) => setEntries(list ?? []),
      () => setEntries([]),
    );
    api.companySuggestions().then(
      (list) => setSuggestions(list ?? []),
      () => {},
    );
  });

  // Resolves true when the name was added.
  const add = async (name, person) => {
    try {
      const summary = await api.addCompany(name, person, null);
      show({ text: addedText(name, summary) });
      load();
      return true;
    } catch (e) {
      show({ text: errorText(e), error: true });
      return false;
    }
  };
  const ignore = async (name) => {
    await api.dismissCompany(name);
    load();
  };

  if (open) {
    return (
      <EntityPage
        name={open}
        onBack={() => {
          setOpen(null);
          load();
        }}
      />
    );
  }
  return (
    <section className="view">
      <PageHead
        title="People & companies"
        sub="Everything about a company, client or person — found by file name or by what's written inside — is kept together in their own folder: Documents, Finance, Images and more. New files follow automatically."
      />
      <AddCard onAdd={add} />
      {suggestions.length > 0 && <Suggestions suggestions={suggestions} onAdd={add} onIgnore={ignore} />}
      {entries && entries.length === 0 && (
        <EmptyState
          icon={Building2}
          title="No companies or people yet"
          body="Add one above — or let Quorvel find them: when a name clearly runs through your files, it makes the folder for you."
        />
      )}
      {entries && (
        <>
          <EntryCards title="Companies & organizations" entries={entries.filter((e) => !e.person)} onOpen={setOpen} />
          <EntryCards title="People" entries={entries.filter((e) => e.person)} onOpen={setOpen} />
        </>
      )}
    </section>
  );
}
