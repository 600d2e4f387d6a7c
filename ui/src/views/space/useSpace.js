// Disk space's data and actions: the overview, loaded on every status change and polled while a
// scan started elsewhere runs; the progress events of a scan started here; the breakdown of the
// folder shown; the picks, scanning, stopping and moving picks to the Trash with undo.
import { useEffect, useState } from 'react';
import { errorText } from '../../lib/format.js';
import { useToast } from '../../lib/toast.js';
import { api } from '../../native/client.js';
import { confirmDialog } from '../../native/shell.js';
import { useNativeEvent } from '../../native/useNativeEvent.js';
import { useLoad } from '../useLoad.js';
import { clearedToast, putBackToast, trashQuestion } from './spaceRules.js';

export const POLL_MS = 1000;

export function useSpace() {
  const { show } = useToast();
  const [overview, setOverview] = useState(null);
  const [loadFailed, setLoadFailed] = useState(false);
  const [loads, setLoads] = useState(0);
  const [scanning, setScanning] = useState(false);
  const [progress, setProgress] = useState(null);
  const [pickedFindings, setPickedFindings] = useState(new Set());
  const [pickedFiles, setPickedFiles] = useState(new Set());
  const [clearing, setClearing] = useState(false);
  const [shownFolder, setShownFolder] = useState(null);
  const [breakdown, setBreakdown] = useState(null);

  // Loads the overview; rejects on failure after marking it.
  const fetchOverview = async () => {
    try {
      const next = await api.storageOverview();
      setOverview(next);
      setLoadFailed(false);
      setLoads((n) => n + 1);
    } catch (e) {
      setLoadFailed(true);
      throw e;
    }
  };
  const loadOverview = useLoad(() => fetchOverview().catch(() => {}));
  useNativeEvent('quorvel://storage-progress', setProgress);

  const foreignScan = Boolean(overview?.running) && !scanning;
  useEffect(() => {
    if (!foreignScan) return undefined;
    const timer = setInterval(loadOverview, POLL_MS);
    return () => clearInterval(timer);
  }, [foreignScan, loadOverview]);

  const hasReport = Boolean(overview?.report);
  useEffect(() => {
    if (!hasReport) return;
    let current = true;
    api.storageFolder(shownFolder).then(
      (next) => current && setBreakdown(next),
      () => {
        if (!current) return;
        if (shownFolder !== null) setShownFolder(null);
        else setBreakdown(null);
      },
    );
    return () => {
      current = false;
    };
  }, [loads, shownFolder, hasReport]);

  const toastFailure = (e) => show({ text: errorText(e), error: true });

  const scan = async () => {
    setScanning(true);
    setProgress(null);
    try {
      const report = await api.storageScan();
      if (!report?.cancelled) {
        setPickedFindings(new Set());
        setPickedFiles(new Set());
        setShownFolder(null);
      }
      await fetchOverview();
    } catch (e) {
      toastFailure(e);
    } finally {
      setScanning(false);
    }
  };
  const stop = () => api.storageCancel();

  const putBack = async (sessionId) => {
    try {
      const outcome = await api.undoSession(sessionId);
      show(putBackToast(outcome));
      await fetchOverview();
    } catch (e) {
      toastFailure(e);
    }
  };

  const moveToTrash = async (items, noun) => {
    if (items.length === 0) return;
    try {
      const settings = await api.settings();
      const sure = await confirmDialog({
        kind: 'warning',
        title: 'Move to Trash',
        okLabel: 'Move to Trash',
        cancelLabel: 'Cancel',
        message: trashQuestion(items, noun, Boolean(settings?.allowTrash)),
      });
      if (!sure) return;
      setClearing(true);
      if (!settings?.allowTrash) {
        // The dialog may have stood open for minutes: save what the settings are now, not the
        // copy read before it, so a change made meanwhile is kept.
        const now = await api.settings();
        if (!now?.allowTrash) await api.saveSettings({ ...now, allowTrash: true });
      }
      const outcome = await api.storageClear(items.map((item) => item.path));
      setPickedFindings(new Set());
      setPickedFiles(new Set());
      const toast = clearedToast(outcome);
      if (!toast.error && outcome.sessionId) toast.action = { label: 'Undo', run: () => putBack(outcome.sessionId) };
      show(toast);
      await fetchOverview();
    } catch (e) {
      toastFailure(e);
    } finally {
      setClearing(false);
    }
  };
  const openTrash = () => api.openTrash().catch(toastFailure);

  return { overview, loadFailed, scanning, progress, pickedFindings, setPickedFindings, pickedFiles, setPickedFiles, clearing,
    breakdown, setShownFolder, loadOverview, scan, stop, moveToTrash, openTrash };
}
