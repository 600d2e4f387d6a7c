// Cleanup's data and actions: the clean-up proposals, the archive folder and whether the Trash
// is allowed, loaded on every status change; the selection, archiving, keeping, scanning again
// and moving the archive to the Trash, each told in a toast.
import { useState } from 'react';
import { countNoun, errorText, formatBytes } from '../../lib/format.js';
import { useToast } from '../../lib/toast.js';
import { api } from '../../native/client.js';
import { confirmDialog } from '../../native/shell.js';
import { useStatus } from '../../state/StatusStore.jsx';
import { withBatchUndo } from '../batchToast.js';
import { useLoad } from '../useLoad.js';

export function useCleanup() {
  const { refresh } = useStatus();
  const { show } = useToast();
  const [proposals, setProposals] = useState(null);
  const [failed, setFailed] = useState(false);
  const [archive, setArchive] = useState(null);
  const [allowTrash, setAllowTrash] = useState(false);
  const [selected, setSelected] = useState(new Set());
  const [busy, setBusy] = useState(false);

  const load = useLoad(() => {
    setFailed(false);
    api
      .proposals('cleanup')
      .then(setProposals)
      .catch(() => setFailed(true));
    api
      .archiveInfo()
      .then(setArchive)
      .catch(() => {});
    api.settings().then((settings) => setAllowTrash(Boolean(settings?.allowTrash)));
  });

  const archiveIds = async (ids) => {
    setBusy(true);
    try {
      const outcome = await api.approve(ids, `Cleaned up ${countNoun(ids.length, 'file')}`);
      setSelected(new Set());
      show(withBatchUndo({ text: `Archived ${countNoun(outcome.done, 'file')}. Nothing was deleted.` }, outcome.sessionId, refresh));
    } catch (e) {
      show({ text: errorText(e), error: true });
    } finally {
      setBusy(false);
    }
  };
  const keep = async (ids) => {
    await api.ignore(ids);
    setSelected(new Set());
    show({ text: "Kept. Quorvel won't suggest it again." });
  };
  const scanAgain = async () => {
    setBusy(true);
    try {
      await api.scan(false);
      refresh();
      load();
    } catch (e) {
      show({ text: errorText(e), error: true });
    } finally {
      setBusy(false);
    }
  };
  const trashArchive = async () => {
    try {
      const sure = await confirmDialog({
        kind: 'warning',
        title: 'Move archive to Trash',
        okLabel: 'Move to Trash',
        cancelLabel: 'Keep',
        message: `Move ${countNoun(archive.files, 'archived file')} (${formatBytes(archive.bytes)}) to the Trash?\n\nYou can still restore them from the Trash until it is emptied, but Quorvel's undo will no longer be able to bring them back.`,
      });
      if (!sure) return;
      await api.trashArchive();
      show({ text: `Moved ${formatBytes(archive.bytes)} to the Trash.` });
    } catch (e) {
      show({ text: errorText(e), error: true });
    }
  };
  const revealArchive = () => api.reveal(archive.path);

  return { proposals, failed, archive, allowTrash, selected, setSelected, busy, load, archiveIds, keep, scanAgain, trashArchive, revealArchive };
}
