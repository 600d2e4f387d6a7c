// A modal dialog over a backdrop: labelled by its title, closed by Escape or a press on the
// backdrop when onClose is given (a dialog without onClose can only be left by its buttons).
import { useEffect } from 'react';

export function Modal({ label, onClose, className = '', layer = 'modal', children }) {
  useEffect(() => {
    if (!onClose) return undefined;
    const onKey = (event) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);
  return (
    <div
      className={`backdrop ${layer}`}
      onMouseDown={(event) => {
        if (event.target === event.currentTarget && onClose) onClose();
      }}
    >
      <div className={`dialog ${className}`} role="dialog" aria-modal="true" aria-label={label}>
        {children}
      </div>
    </div>
  );
}
