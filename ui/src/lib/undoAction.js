// Undo of one recorded move, shared by Home's recent moves and History's batches: a move that
// could not go back is told in an error toast.
import { api } from '../native/client.js';

export function undoActionWithToast(show) {
  return async (id) => {
    const outcome = await api.undoAction(id);
    if (outcome?.failed?.length > 0) show({ text: outcome.failed[0].reason, error: true });
  };
}
