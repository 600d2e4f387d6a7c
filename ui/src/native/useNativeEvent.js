// Listens to a native event for as long as the calling component is drawn.
import { useEffect, useRef } from 'react';
import { listen, unlistenLater } from './events.js';

export function useNativeEvent(name, handler) {
  const latest = useRef(handler);
  latest.current = handler;
  useEffect(() => {
    const stop = listen(name, (payload) => latest.current(payload));
    return () => unlistenLater(stop);
  }, [name]);
}
