// Review's data and actions: the organise proposals and how often each kind was approved,
// loaded on every status change; the selection, and moving, dismissing and deciding for a
// whole category, each told in a toast.
import { useState } from 'react';
import { errorText } from '../../lib/format.js';
import { useToast } from '../../lib/toast.js';
import { api } from '../../native/client.js';
import { useStatus } from '../../state/StatusStore.jsx';
import { withBatchUndo } from '../batchToast.js';
import { useLoad } from '../useLoad.js';
import { approveToast } from '../wording/outcomes.js';
import { distinctKeys } from './grouping.js';

export function useReview() {
  const { status, refresh } = useStatus();
  const { show } = useToast();
  const [proposals, setProposals] = useState(null);
  const [failed, setFailed] = useState(false);
  const [selected, setSelected] = useState(new Set());
  const [busy, setBusy] = useState(false);
  const [approvals, setApprovals] = useState({});

  const load = useLoad(() => {
    setFailed(false);
    api
      .proposals('organize')
      .then(setProposals)
      .catch(() => setFailed(true));
    api
      .approvalCounts()
      .then((counts) => setApprovals(counts ?? {}))
      .catch(() => {});
  });

  const approve = async (ids, label) => {
    setBusy(true);
    try {
      const outcome = await api.approve(ids, label);
      setSelected(new Set());
      show(withBatchUndo(approveToast(outcome), outcome.sessionId, refresh));
    } catch (e) {
      show({ text: errorText(e), error: true });
    } finally {
      setBusy(false);
    }
  };
  const dismiss = async (ids) => {
    await api.ignore(ids);
    setSelected(new Set());
    show({ text: ids.length === 1 ? 'Quorvel will leave that file alone.' : 'Quorvel will leave those files alone.' });
  };
  const always = async (category, items) => {
    await api.setHabits(distinctKeys(items), true);
    await approve(
      items.map((p) => p.id),
      `${category}: handled automatically from now on`,
    );
    show({ text: `Done. New ${category.toLowerCase()} files will be organized automatically. Change this in Preferences.` });
  };
  const never = async (category, items) => {
    const keys = distinctKeys(items);
    await api.setNever(
      keys,
      true,
      items.map((p) => p.id),
    );
    show({
      text: `Quorvel won't move ${category.toLowerCase()} files like these again.`,
      action: { label: 'Undo', run: () => api.setNever(keys, false, []) },
    });
  };
  const switchToBalanced = async () => {
    const settings = await api.settings();
    await api.saveSettings({ ...settings, mode: 'balanced', autoThreshold: 75 });
    await api.scan(true);
    show({ text: 'Switched to Balanced — confident moves now happen on their own.' });
  };
  const edited = (updated) => setProposals((list) => list.map((p) => (p.id === updated.id ? updated : p)));

  return { status, proposals, failed, selected, setSelected, busy, approvals, load, approve, dismiss, always, never, switchToBalanced, edited };
}
