// The building blocks of the preferences: a group, a setting row, a number field, a tag list,
// a segmented control, a switch row and the folder chooser.
import { useState } from 'react';
import { X } from 'lucide-react';
import { ToggleSwitch } from '../../components/ToggleSwitch.jsx';
import { openDialog } from '../../native/shell.js';
import { clampNumber } from './choices.js';

export function Group({ title, hint, children }) {
  return (
    <section className="pref-group">
      <strong>{title}</strong>
      {hint && <p className="muted small">{hint}</p>}
      <div className="pref-group-body">{children}</div>
    </section>
  );
}

export function SettingRow({ title, badge, hint, children }) {
  return (
    <div className="pref-row">
      <div className="grow">
        <strong>{title}</strong>
        {badge}
        {hint && <p className="muted small">{hint}</p>}
      </div>
      {children}
    </div>
  );
}

export function SwitchRow({ title, hint, badge, checked, onChange, disabled }) {
  return (
    <SettingRow title={title} hint={hint} badge={badge}>
      <ToggleSwitch checked={checked} onChange={onChange} disabled={disabled}>
        <span className="sr-only">{title}</span>
      </ToggleSwitch>
    </SettingRow>
  );
}

// Shows what is typed as it is (clamping each keystroke would turn "30" into "50" on the way);
// the value is clamped, shown and saved when the field is left or Enter is pressed.
export function NumberField({ label, value, min, max, unit, onSave }) {
  const [text, setText] = useState(null);
  const commit = () => {
    if (text === null) return;
    setText(null);
    onSave(clampNumber(text, min, max));
  };
  return (
    <span className="row">
      <input
        type="number"
        className="pref-number"
        aria-label={label}
        min={min}
        max={max}
        value={text ?? value ?? min}
        onChange={(e) => setText(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter') commit();
        }}
        onBlur={commit}
      />
      <span className="muted small">{unit}</span>
    </span>
  );
}

export function TagList({ label, values, placeholder, normalise = (t) => t.trim(), onChange }) {
  const [text, setText] = useState('');
  const add = () => {
    const value = normalise(text);
    setText('');
    if (value && !values.includes(value)) onChange([...values, value]);
  };
  return (
    <div className="pref-tags">
      {values.map((v) => (
        <span key={v} className="chip mono">
          {v}
          <button type="button" className="icon-btn" aria-label={`Remove ${v}`} onClick={() => onChange(values.filter((x) => x !== v))}>
            <X size={12} aria-hidden="true" />
          </button>
        </span>
      ))}
      <input
        className="pref-tag-input"
        aria-label={label}
        value={text}
        placeholder={placeholder}
        onChange={(e) => setText(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter') add();
        }}
        onBlur={add}
      />
    </div>
  );
}

export function Segmented({ label, items, value, onPick }) {
  return (
    <div className="segmented" role="group" aria-label={label}>
      {items.map(({ id, label: text, icon: Icon }) => (
        <button key={id} type="button" className={value === id ? 'on' : ''} aria-pressed={value === id} onClick={() => onPick(id)}>
          {Icon && <Icon size={14} aria-hidden="true" />} {text}
        </button>
      ))}
    </div>
  );
}

// A folder picked in the native chooser that is not in the list yet, else null.
export async function pickNewFolder(list) {
  const path = await openDialog({ directory: true });
  return path && !list.includes(path) ? path : null;
}
