// The toast host: wraps the main face and offers show(toast) to every screen below it. Toasts
// stand in a column at the bottom of the window and remove themselves after their lifetime.
import { useCallback, useEffect, useRef, useState } from 'react';
import { openReport } from '../lib/pageEvents.js';
import { ToastContext } from '../lib/toast.js';
import { addToast, newToastId, toastLifetime, withReportAction } from './toastRules.js';

export function ToastHost({ children }) {
  const [toasts, setToasts] = useState([]);
  // The column as last set, so that a toast's timer starts when it is shown: a state updater may
  // run later, or twice, and must not start timers.
  const column = useRef([]);
  const timers = useRef(new Map());

  const setColumn = useCallback((next) => {
    column.current = next;
    setToasts(next);
  }, []);

  const remove = useCallback(
    (id) => {
      clearTimeout(timers.current.get(id));
      timers.current.delete(id);
      setColumn(column.current.filter((t) => t.id !== id));
    },
    [setColumn],
  );

  const show = useCallback(
    (toast) => {
      const shown = withReportAction({ ...toast, id: newToastId() }, openReport);
      const next = addToast(column.current, shown);
      if (next === column.current) return;
      timers.current.set(shown.id, setTimeout(() => remove(shown.id), toastLifetime(shown)));
      setColumn(next);
    },
    [remove, setColumn],
  );

  useEffect(() => {
    const all = timers.current;
    return () => all.forEach((timer) => clearTimeout(timer));
  }, []);

  return (
    <ToastContext.Provider value={{ show }}>
      {children}
      <div className="toasts" role="status" aria-live="polite">
        {toasts.map((toast) => (
          <div key={toast.id} className={toast.error ? 'toast toast-error' : 'toast'}>
            <span className="toast-text">{toast.text}</span>
            {toast.action && (
              <button
                type="button"
                className="toast-action"
                onClick={() => {
                  remove(toast.id);
                  toast.action.run();
                }}
              >
                {toast.action.label}
              </button>
            )}
          </div>
        ))}
      </div>
    </ToastContext.Provider>
  );
}
