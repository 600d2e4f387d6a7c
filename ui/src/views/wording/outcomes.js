// The toasts that report what a batch of moves, undos or scans did.
import { countNoun } from '../../lib/format.js';

const firstReason = (failed) => failed[0]?.reason ?? '';

// Approve: "Moved 2 files. 1 skipped: {reason}"; an error when nothing moved and something failed.
export function approveToast(outcome) {
  const failed = outcome.failed ?? [];
  const skipped = failed.length > 0 ? ` ${failed.length} skipped: ${firstReason(failed)}` : '';
  return { text: `Moved ${countNoun(outcome.done, 'file')}.${skipped}`, error: outcome.done === 0 && failed.length > 0 };
}

export function undoSessionToast(outcome, trash) {
  const failed = outcome.failed ?? [];
  if (failed.length > 0) {
    return {
      text: `Restored ${outcome.restored}; ${failed.length} couldn't be restored (${firstReason(failed)}).`,
      error: outcome.restored === 0,
    };
  }
  if (trash) return { text: `Put back ${countNoun(outcome.restored, 'item')} where ${outcome.restored === 1 ? 'it was' : 'they were'}.` };
  return { text: `Restored ${countNoun(outcome.restored, 'file')}. They're back in Review — use “Organize again” any time.` };
}

// One move undone: the file's name back where it was, or why it could not be put back.
export function undoMoveNote(outcome, name) {
  const failed = outcome?.failed ?? [];
  if (failed.length > 0) return { text: firstReason(failed), error: true };
  return { text: `“${name}” is back where it was.` };
}

export function undoAllToast(outcome) {
  const failed = outcome.failed ?? [];
  let text = `Restored ${countNoun(outcome.restored, 'file')} — they're waiting in Review.`;
  if (failed.length > 0) text += ` ${failed.length} couldn't be restored (${firstReason(failed)}).`;
  return { text, error: failed.length > 0 && outcome.restored === 0 };
}

export function reorganizeToast(outcome) {
  const failed = outcome.failed ?? [];
  let text;
  if (outcome.done > 0) {
    text = `Organized ${countNoun(outcome.done, 'file')} again.`;
    if (failed.length > 0) text += ` ${failed.length} skipped: ${firstReason(failed)}`;
  } else if (failed.length > 0) {
    text = firstReason(failed);
  } else {
    text = 'Those files are no longer where undo put them.';
  }
  return { text, error: outcome.done === 0 };
}

// Home's "Organize watched folders".
export function scanToastText(summary) {
  const parts = [];
  if (summary.autoApplied > 0) parts.push(`organized ${countNoun(summary.autoApplied, 'file')}`);
  if (summary.review > 0) parts.push(`${summary.review} to review`);
  const ideas = (summary.duplicates ?? 0) + (summary.cleanup ?? 0);
  if (ideas > 0) parts.push(countNoun(ideas, 'cleanup idea'));
  return parts.length > 0 ? `Done — ${parts.join(', ')}.` : "You're all caught up — nothing new to organize.";
}
