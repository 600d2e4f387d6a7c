// The status store of the main window: the last get_status answer, the error of the last failed
// load, a version raised after each successful load, and refresh(). It loads at start, on
// "quorvel://updated", when the window gains focus and after the event stream reconnects; a load
// asked for while one runs is dropped.
import { createContext, useCallback, useContext, useEffect, useRef, useState } from 'react';
import { api } from '../native/client.js';
import { onReconnect } from '../native/events.js';
import { useNativeEvent } from '../native/useNativeEvent.js';

export const STATUS_ERROR = 'Quorvel could not load your folders. Make sure the desktop app is running, then try again.';

const StatusContext = createContext({ status: null, error: null, version: 0, refresh: () => {} });

export function StatusProvider({ children }) {
  const [state, setState] = useState({ status: null, error: null, version: 0 });
  const loading = useRef(false);

  const refresh = useCallback(() => {
    if (loading.current) return;
    loading.current = true;
    api
      .status()
      .then((status) => setState((s) => ({ status, error: null, version: s.version + 1 })))
      .catch(() => setState((s) => ({ ...s, error: STATUS_ERROR })))
      .finally(() => {
        loading.current = false;
      });
  }, []);

  useEffect(() => {
    refresh();
    window.addEventListener('focus', refresh);
    const stopReconnect = onReconnect(refresh);
    return () => {
      window.removeEventListener('focus', refresh);
      stopReconnect();
    };
  }, [refresh]);
  useNativeEvent('quorvel://updated', refresh);

  return <StatusContext.Provider value={{ ...state, refresh }}>{children}</StatusContext.Provider>;
}

export function useStatus() {
  return useContext(StatusContext);
}
