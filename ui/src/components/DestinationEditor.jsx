// Changes where a proposal's file goes, or its name: the folder as typed (a "~" form is fine),
// folder suggestions once per pause in typing, and a native folder chooser.
import { useEffect, useState } from 'react';
import { FolderOpen } from 'lucide-react';
import { baseName, errorText, tildePath } from '../lib/format.js';
import { useToast } from '../lib/toast.js';
import { api } from '../native/client.js';
import { openDialog } from '../native/shell.js';

export const SUGGEST_PAUSE_MS = 180;

export function DestinationEditor({ proposal, onClose, onSaved }) {
  const { show } = useToast();
  const [folder, setFolder] = useState(tildePath(proposal.destDir));
  const [name, setName] = useState(proposal.newName || proposal.name);
  const [suggestions, setSuggestions] = useState([]);
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    const timer = setTimeout(() => {
      api
        .folderSuggestions(baseName(folder))
        .then((found) => setSuggestions((found ?? []).filter((f) => tildePath(f) !== folder)))
        .catch(() => {});
    }, SUGGEST_PAUSE_MS);
    return () => clearTimeout(timer);
  }, [folder]);

  const browse = () =>
    openDialog({ directory: true, defaultPath: proposal.destDir })
      .then((chosen) => chosen && setFolder(tildePath(chosen)))
      .catch((e) => show({ text: errorText(e), error: true }));
  const save = () => {
    setSaving(true);
    api
      .correct(proposal.id, folder, name === proposal.name ? null : name)
      .then((updated) => {
        show({ text: 'Saved for this file. Similar files will ask first until you approve a destination rule.' });
        onSaved(updated);
      })
      .catch((e) => show({ text: errorText(e), error: true }))
      .finally(() => setSaving(false));
  };
  return (
    <div className="editor">
      <label className="field">
        <span>Destination folder</span>
        <div className="row nowrap">
          <input type="text" className="mono" spellCheck={false} value={folder} onChange={(e) => setFolder(e.target.value)} />
          <button type="button" className="btn" onClick={browse}>
            <FolderOpen size={14} aria-hidden="true" /> Browse…
          </button>
        </div>
      </label>
      {suggestions.length > 0 && (
        <div className="row suggestions">
          {suggestions.slice(0, 5).map((s) => (
            <button key={s} type="button" className="btn btn-small mono" onClick={() => setFolder(tildePath(s))}>
              {tildePath(s)}
            </button>
          ))}
        </div>
      )}
      <label className="field">
        <span>File name</span>
        <input type="text" spellCheck={false} value={name} onChange={(e) => setName(e.target.value)} />
      </label>
      <div className="row spread">
        <span className="faint small">Corrections stay local. Repeated choices can be approved as a destination rule.</span>
        <div className="row">
          <button type="button" className="btn btn-ghost" onClick={onClose}>
            Cancel
          </button>
          <button type="button" className="btn btn-primary" disabled={saving || folder.trim() === ''} onClick={save}>
            Save
          </button>
        </div>
      </div>
    </div>
  );
}
