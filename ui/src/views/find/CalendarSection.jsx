// Find's optional meeting filter: importing a local calendar export, clearing it, and choosing
// the meeting before which files were last changed.
import { useState } from 'react';
import { errorText, formatDateTime } from '../../lib/format.js';
import { api } from '../../native/client.js';
import { openDialog } from '../../native/shell.js';
import { useStatus } from '../../state/StatusStore.jsx';
import { useLoad } from '../useLoad.js';

const LOAD_FAILED = 'Could not load calendar context. Reopen this screen to try again.';

export function importedToast({ imported, skipped }) {
  const text = `Imported ${imported} ${imported === 1 ? 'event' : 'events'}.`;
  return skipped > 0 ? `${text} ${skipped} skipped (recurring, cancelled, named time zone, or invalid entries).` : text;
}

export function CalendarSection({ meeting, onMeeting, show }) {
  const { refresh } = useStatus();
  const [events, setEvents] = useState([]);
  const [loadError, setLoadError] = useState('');
  const [importing, setImporting] = useState(false);

  useLoad(() => {
    api.calendarEvents().then(
      (list) => {
        setEvents(list ?? []);
        setLoadError('');
      },
      () => setLoadError(LOAD_FAILED),
    );
  });

  const importCalendar = async () => {
    setImporting(true);
    try {
      const path = await openDialog({ filters: [{ name: 'Calendar export', extensions: ['ics'] }] });
      if (!path) return;
      const result = await api.importCalendar(path);
      show({ text: importedToast(result) });
      refresh();
    } catch (e) {
      show({ text: errorText(e), error: true });
    } finally {
      setImporting(false);
    }
  };
  const clear = async () => {
    try {
      await api.clearCalendar();
      onMeeting('');
      refresh();
    } catch (e) {
      show({ text: errorText(e), error: true });
    }
  };

  return (
    <details className="find-calendar">
      <summary>Optional: find files from before a meeting</summary>
      <p className="muted small">
        Import a local .ics export from Google Calendar, Outlook, or another calendar. Only event titles and start times are saved here. Nothing is uploaded; this is an
        imported snapshot, not live sync.
      </p>
      <p className="muted small">
        Supports one-time events in UTC, local time, or all-day dates. Recurring events and named time zones are skipped. Re-import to update events, or clear old imports
        first if meetings were cancelled.
      </p>
      <div className="row">
        <button type="button" className="btn" disabled={importing} onClick={importCalendar}>
          {importing ? 'Importing…' : 'Import calendar (.ics)'}
        </button>
        <button type="button" className="btn btn-ghost" disabled={importing} onClick={clear}>
          Clear imported events
        </button>
      </div>
      {loadError && (
        <p role="alert" className="error-text small">
          {loadError}
        </p>
      )}
      <label className="row small">
        Files modified before
        <select value={meeting} onChange={(e) => onMeeting(e.target.value)}>
          <option value="">Any time</option>
          {events.map((ev) => (
            <option key={ev.id} value={ev.id}>
              {ev.title} · {formatDateTime(ev.starts)}
            </option>
          ))}
        </select>
      </label>
      <p className="faint small">
        Shows the 100 latest imported meetings. Search by full meeting title, such as “pdfs before Design review”, for other dates. This uses file modification time, which
        may differ from when a file was downloaded.
      </p>
    </details>
  );
}
