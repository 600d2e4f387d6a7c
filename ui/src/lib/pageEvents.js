// Page-only events, sent and heard inside one page (never through the native side).
export const REPORT_EVENT = 'quorvel:report';
export const LEGAL_EVENT = 'quorvel:legal';
export const UPDATE_EVENT = 'quorvel:update';

export function sendPageEvent(name, detail) {
  window.dispatchEvent(new CustomEvent(name, { detail }));
}

// Opens the report dialog with {kind, error, title, crash}, each optional.
export function openReport(detail = {}) {
  sendPageEvent(REPORT_EVENT, detail);
}

export function openLegal(which) {
  sendPageEvent(LEGAL_EVENT, which);
}
