// A toast about a batch of moves, with "Undo" for the batch when it has one.
import { api } from '../native/client.js';

export function withBatchUndo(toast, sessionId, refresh) {
  if (!sessionId) return toast;
  return { ...toast, action: { label: 'Undo', run: () => api.undoSession(sessionId).then(refresh) } };
}
