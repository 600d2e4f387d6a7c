// Home's data and actions: the week, dates (one read for the dates card and the due banner), files
// left in place and the last batch, loaded on every status change; organising, pausing, undoing
// and typed requests, each told in a toast.
import { useState } from 'react';
import { countNoun, errorText } from '../../lib/format.js';
import { useToast } from '../../lib/toast.js';
import { undoActionWithToast } from '../../lib/undoAction.js';
import { api } from '../../native/client.js';
import { openDialog } from '../../native/shell.js';
import { useStatus } from '../../state/StatusStore.jsx';
import { withBatchUndo } from '../batchToast.js';
import { useLoad } from '../useLoad.js';
import { scanToastText } from '../wording/outcomes.js';

export function useHome({ go, search }) {
  const { status, refresh } = useStatus();
  const { show } = useToast();
  const [busy, setBusy] = useState(false);
  const [askText, setAskText] = useState('');
  const [asking, setAsking] = useState(false);
  const [week, setWeek] = useState(null);
  const [allDates, setAllDates] = useState([]);
  const [waiting, setWaiting] = useState([]);
  const [lastBatch, setLastBatch] = useState(null);

  const reload = useLoad(() => {
    api.weekSummary().then(setWeek).catch(() => {});
    api
      .lifeAdmin()
      .then((summary) => setAllDates(summary?.dates ?? []))
      .catch(() => {});
    api
      .waiting()
      .then((list) => setWaiting(list ?? []))
      .catch(() => setWaiting([]));
    api
      .sessions(5)
      .then((list) => setLastBatch((list ?? []).find((s) => s.actionCount > s.revertedCount) ?? null))
      .catch(() => {});
  });

  const failed = (e) => show({ text: errorText(e), error: true });

  const organizeWatched = async () => {
    setBusy(true);
    try {
      const summary = await api.scan(true);
      show(withBatchUndo({ text: scanToastText(summary) }, summary.sessionId, refresh));
    } catch (e) {
      failed(e);
    } finally {
      setBusy(false);
    }
  };
  const organizeChosen = async () => {
    try {
      const path = await openDialog({ directory: true });
      if (!path) return;
      setBusy(true);
      const summary = await api.scanFolder(path);
      if (summary.proposals > 0) {
        const view = summary.review > 0 ? 'review' : 'cleanup';
        show({ text: `${countNoun(summary.proposals, 'suggestion')} for that folder — nothing has moved yet.`, action: { label: 'Review', run: () => go(view) } });
        go(view);
      } else {
        show({ text: 'That folder already looks tidy.' });
      }
    } catch (e) {
      show({ text: 'Could not preview this folder. Try again or choose another folder.', detail: errorText(e), error: true });
    } finally {
      setBusy(false);
    }
  };
  const setPaused = async (paused) => {
    await api.setPaused(paused);
    refresh();
  };
  const undoBatch = async () => {
    const outcome = await api.undoSession(lastBatch.id);
    show({ text: `Restored ${countNoun(outcome.restored, 'file')} — they're waiting in Review if you want them organized again.` });
  };
  const ask = async () => {
    const text = askText.trim();
    if (!text) return;
    setAsking(true);
    try {
      const reply = await api.ask(text);
      setAskText('');
      if (reply.view === 'search' && reply.query) {
        search(reply.query);
      } else {
        show({ text: reply.message, action: reply.view ? { label: 'Open', run: () => go(reply.view) } : undefined });
      }
    } catch (e) {
      failed(e);
    } finally {
      setAsking(false);
    }
  };

  return { status, busy, week, allDates, waiting, lastBatch, askText, setAskText, asking, reload,
    organizeWatched, organizeChosen, setPaused, undoBatch, ask, undoAction: undoActionWithToast(show) };
}
