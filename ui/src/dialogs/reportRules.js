// The rules of the report dialog: its title, when it may send, and the report it sends.

// The dialog's state after an opening request {kind, error, title, crash}.
export function openedReport(request = {}) {
  const error = request.error ? { text: request.error, title: request.title, crash: Boolean(request.crash) } : null;
  return { kind: request.kind ?? 'problem', error, includeLog: error !== null };
}

export function reportTitle(kind, error) {
  if (kind === 'feedback') return 'Send feedback';
  if (error?.crash) return 'Quorvel closed unexpectedly';
  if (error) return 'Report this problem';
  return 'Report a problem';
}

export function canSend({ kind, mood, message, error }) {
  if (kind === 'feedback') return Boolean(mood) || message.trim() !== '';
  return message.trim() !== '' || error !== null;
}

// The argument of send_report, keys in their order.
export function buildReport({ kind, message, email, includeLog, mood, error }) {
  const feedback = kind === 'feedback';
  const report = {
    kind: feedback ? 'feedback' : error?.crash ? 'crash' : 'problem',
    message: message.trim(),
    email,
    includeLog: feedback ? false : includeLog,
  };
  if (feedback && mood) report.mood = mood;
  if (!feedback) report.details = error ? [error.title, error.text].filter((part) => part).join('\n') : '';
  return report;
}
