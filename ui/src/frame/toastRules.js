// The rules of the toast column: at most three, no two with the same text, an error offers
// "Report" unless told not to, and a toast with an action stays longer.
export const TOAST_WITH_ACTION_MS = 9000;
export const TOAST_MS = 4500;

export function newToastId() {
  return Date.now() + Math.random();
}

// The toast as shown: an error without an action of its own gets "Report" (unless report is false).
export function withReportAction(toast, openReport) {
  if (toast.action || !toast.error || toast.report === false) return toast;
  const run = () =>
    openReport(toast.detail ? { error: toast.detail, title: toast.text } : { error: toast.text });
  return { ...toast, action: { label: 'Report', run } };
}

// The shown toasts after `toast` arrives: unchanged when its text is already shown, else the
// last two kept and the new one after them.
export function addToast(shown, toast) {
  if (shown.some((t) => t.text === toast.text)) return shown;
  return [...shown.slice(-2), toast];
}

export function toastLifetime(toast) {
  return toast.action ? TOAST_WITH_ACTION_MS : TOAST_MS;
}

// The toast for "quorvel://organized": what moved and what waits, or that all looked tidy.
export function organizedToast(summary, goReview) {
  const autoApplied = summary?.autoApplied ?? 0;
  const review = summary?.review ?? 0;
  if (autoApplied <= 0 && review <= 0) return { text: 'Those items already look tidy.' };
  let text = `Organized ${autoApplied} item${autoApplied === 1 ? '' : 's'}`;
  if (review > 0) text += ` · ${review} waiting in Review`;
  text += '.';
  return review > 0 ? { text, action: { label: 'Review', run: goReview } } : { text };
}

// The toast for a failure nobody caught, or null for the ones to ignore.
export function unhandledToast(error) {
  const message = error && typeof error === 'object' && 'message' in error ? String(error.message) : String(error ?? '');
  if (message === '' || message.includes('ResizeObserver loop')) return null;
  const stack = error && typeof error === 'object' && error.stack ? `\n\n${error.stack}` : '';
  return { text: `Something went wrong: ${message}`, error: true, detail: `${message}${stack}` };
}
