// The toast context: screens call useToast().show(toast); the frame's ToastHost provides it and
// draws the toasts. It lives down here so screens need nothing from the frame.
import { createContext, useContext } from 'react';

export const ToastContext = createContext({ show: () => {} });

export function useToast() {
  return useContext(ToastContext);
}
