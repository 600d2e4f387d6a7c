// When the automatic update check may show its offer: not for a version dismissed less than a
// day ago.
export const DISMISS_MS = 86_400_000;

export function offerAllowed(info, dismissedText, now) {
  let dismissed = null;
  try {
    dismissed = dismissedText ? JSON.parse(dismissedText) : null;
  } catch {
    dismissed = null;
  }
  if (!dismissed || dismissed.version !== info?.version) return true;
  return now - Number(dismissed.at) >= DISMISS_MS;
}
