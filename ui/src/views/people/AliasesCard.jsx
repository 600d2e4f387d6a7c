// The other names of a company or person: files whose name holds one as a separate word go to
// its folder too.
import { useState } from 'react';
import { Plus, X } from 'lucide-react';
import { typedAliases } from './peopleRules.js';

export function AliasesCard({ name, aliases, onChange }) {
  const [text, setText] = useState('');
  const add = () => {
    const parts = typedAliases(text);
    if (parts.length === 0) return;
    Promise.resolve(onChange([...aliases, ...parts])).finally(() => setText(''));
  };
  return (
    <div className="card aliases">
      <strong>Also known as</strong>
      <div className="row">
        {aliases.map((alias) => (
          <span key={alias} className="chip">
            {alias}
            <button type="button" className="chip-x" aria-label={`Remove “${alias}”`} title={`Remove “${alias}”`} onClick={() => onChange(aliases.filter((a) => a !== alias))}>
              <X size={11} aria-hidden="true" />
            </button>
          </span>
        ))}
        <input
          type="text"
          className="alias-field"
          aria-label="Also known as"
          placeholder={aliases.length > 0 ? 'Add another…' : 'Short name, e.g. initials'}
          value={text}
          onChange={(e) => setText(e.target.value)}
          onKeyDown={(e) => e.key === 'Enter' && add()}
        />
        {text.trim() && (
          <button type="button" className="btn btn-small" onClick={add}>
            <Plus size={13} aria-hidden="true" /> Add
          </button>
        )}
      </div>
      <p className="small muted">
        Files whose name has one of these as a separate word — like “{aliases[0] ?? 'VM'} invoice.pdf” — go to {name} too. A longer, more specific name still wins.
      </p>
    </div>
  );
}
