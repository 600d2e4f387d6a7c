// Where the space of one folder goes: its crumb trail, its largest entries as bars, and the
// small rest in one row. A folder entry that can be opened becomes the shown folder.
import { ChevronRight, Lock, Trash2, Folder } from 'lucide-react';
import { Fragment } from 'react';
import { FileIcon } from '../../components/FileIcon.jsx';
import { countNoun, formatBytes } from '../../lib/format.js';
import { api } from '../../native/client.js';
import { RevealButton, useToastOnFailure } from './PickList.jsx';
import { barPercent } from './spaceRules.js';

const NOTES = {
  private: "Kept private, so it isn't measured",
  unreadable: "Couldn't be read",
  otherDisk: 'Another disk, not counted here',
  trash: 'Empty the Trash to get this space back',
};

function EntryIcon({ entry }) {
  if (entry.note === 'private') return <Lock size={16} className="faint" aria-hidden="true" />;
  if (entry.note === 'trash') return <Trash2 size={16} className="faint" aria-hidden="true" />;
  if (entry.folder) return <Folder size={16} className="accent" aria-hidden="true" />;
  return <FileIcon kind={entry.kind} />;
}

function BreakdownRow({ entry, largest, onOpen }) {
  const caught = useToastOnFailure();
  const note = NOTES[entry.note];
  const name = entry.note === 'trash' ? 'Trash' : entry.name;
  const block = (
    <>
      <span className="breakdown-name">{name}</span>
      {note ? (
        <span className="small faint">{note}</span>
      ) : (
        <span className="breakdown-bar">
          <span style={{ width: `${barPercent(entry.bytes, largest)}%` }} />
        </span>
      )}
    </>
  );
  return (
    <div className="breakdown-row">
      <span className="breakdown-icon">
        <EntryIcon entry={entry} />
      </span>
      {entry.open ? (
        <button type="button" className="breakdown-open grow" title={`Look inside ${name}`} onClick={() => onOpen(entry.path)}>
          {block}
          <ChevronRight size={14} className="faint" aria-hidden="true" />
        </button>
      ) : (
        <div className="breakdown-open grow">
          {block}
          <span className="chevron-room" />
        </div>
      )}
      <span className="nowrap breakdown-size">{note ? '' : formatBytes(entry.bytes)}</span>
      {entry.note === 'trash' ? (
        <button type="button" className="btn btn-small" onClick={caught(() => api.openTrash())}>
          Open
        </button>
      ) : (
        <RevealButton path={entry.path} />
      )}
    </div>
  );
}

export function FolderBreakdownCard({ breakdown, onOpen }) {
  const largest = Math.max(1, ...breakdown.entries.map((entry) => entry.bytes));
  const crumbs = breakdown.crumbs;
  return (
    <div className="card breakdown">
      <h2>Where the space goes</h2>
      <div className="row">
        <nav aria-label="Folder" className="row crumbs">
          {crumbs.map((crumb, i) => (
            <Fragment key={crumb.path}>
              {i > 0 && <ChevronRight size={13} className="faint" aria-hidden="true" />}
              {i === crumbs.length - 1 ? (
                <strong>{crumb.name}</strong>
              ) : (
                <button type="button" className="link" onClick={() => onOpen(i === 0 ? null : crumb.path)}>
                  {crumb.name}
                </button>
              )}
            </Fragment>
          ))}
        </nav>
        <span className="push muted">{formatBytes(breakdown.bytes)}</span>
      </div>
      {breakdown.entries.map((entry) => (
        <BreakdownRow key={entry.path} entry={entry} largest={largest} onOpen={onOpen} />
      ))}
      {breakdown.otherCount > 0 && (
        <div className="breakdown-row muted">
          <span className="grow">{countNoun(breakdown.otherCount, 'smaller item')}</span>
          <span className="nowrap breakdown-size">{formatBytes(breakdown.otherBytes)}</span>
        </div>
      )}
      {breakdown.entries.length === 0 && breakdown.otherCount === 0 && <p className="muted">This folder is empty.</p>}
    </div>
  );
}
