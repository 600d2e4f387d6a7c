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

// What goes with the message, as send_report fills it in: the program's facts always, the error
// shown when there is one, and the log extract only while it is switched on.
export function alsoSentText({ version, kind, error, includeLog }) {
  const parts = [`Quorvel ${version}`, 'your system version and type', 'the processor type', "this copy's random install number"];
  if (kind !== 'feedback' && error) parts.push('the error shown above');
  if (kind !== 'feedback' && includeLog) parts.push('the recent activity log');
  return `Also sent: ${parts.slice(0, -1).join(', ')} and ${parts.at(-1)}. Nothing else.`;
}
