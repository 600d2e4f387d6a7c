// Loads a view's data on mount, on every status change and on demand.
import { useCallback, useEffect, useRef } from 'react';
import { useStatus } from '../state/StatusStore.jsx';

export function useLoad(load) {
  const { version } = useStatus();
  const latest = useRef(load);
  latest.current = load;
  const reload = useCallback(() => latest.current(), []);
  useEffect(() => {
    latest.current();
  }, [version]);
  return reload;
}
