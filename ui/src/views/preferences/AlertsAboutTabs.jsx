// The Notifications and Updates & help tabs: reminders, move notifications, the file manager's
// menu, updates, reports, the legal documents and the anonymous install count.
import { useState } from 'react';
import { errorText } from '../../lib/format.js';
import { UPDATE_EVENT, openLegal, openReport, sendPageEvent } from '../../lib/pageEvents.js';
import { api } from '../../native/client.js';
import { ToggleSwitch } from '../../components/ToggleSwitch.jsx';
import { SettingRow, SwitchRow } from './controls.jsx';

const MOVES_HINT = {
  denied: "Notifications are off for Quorvel in your desktop's settings. Turn them on to see where files go and get date reminders.",
  unavailable: 'Notifications work in the installed app.',
};
const MOVES_HINT_ON =
  'One notification per batch — click it to open the folder. Also: a file you already have, a move that failed, a folder Quorvel can\'t reach, and now and then a nudge (files waiting in Review, a lot to clean up, the year\'s tax pack) — at most one nudge a day.';

export function AlertsTab({ settings, save, showChange, data, put, show }) {
  const permission = data.permission;
  const ask = () => api.enableNotifications().then((p) => put('permission', p), () => {});
  const turnOn = (field, on) => {
    save({ [field]: on });
    if (on && permission !== 'granted') ask();
  };
  const remind = settings.remindDates ?? true;
  const moves = Boolean(settings.notifyMoves);
  const finderMenu = async (on) => {
    showChange({ finderMenu: on });
    try {
      await api.setFinderMenu(on);
    } catch (e) {
      show({ text: errorText(e), error: true });
    }
  };
  return (
    <>
      <SwitchRow
        title="Remind me about bills, renewals and expiry dates"
        hint={
          permission === 'denied'
            ? "Notifications are off for Quorvel in your desktop's settings — turn them on to get these reminders. They're still highlighted in Quorvel."
            : '30 days, 7 days and 1 day before, and on the day — with the amount. Unpaid bills get a reminder the day after and a week after. Click one to see it in Bills & renewals.'
        }
        checked={remind}
        onChange={(on) => turnOn('remindDates', on)}
      />
      <SettingRow title="Tell me when files move" hint={MOVES_HINT[permission] ?? MOVES_HINT_ON}>
        <span className="row">
          {moves && (permission === 'denied' || permission === 'notAsked') && (
            <button type="button" className="btn btn-primary btn-small" onClick={ask}>
              {permission === 'denied' ? 'Open Settings' : 'Allow'}
            </button>
          )}
          {moves && permission === 'granted' && (
            <button type="button" className="btn btn-small" onClick={() => api.testNotification().catch(() => {})}>
              Send a test
            </button>
          )}
          <ToggleSwitch checked={moves} onChange={(on) => turnOn('notifyMoves', on)}>
            <span className="sr-only">Tell me when files move</span>
          </ToggleSwitch>
        </span>
      </SettingRow>
      <SwitchRow
        title="Quorvel in the file manager's right-click menu"
        hint="Right-click files or folders → “Organize with Quorvel”. (In Files and Nemo it's under Scripts; in Dolphin, under Actions.)"
        checked={Boolean(settings.finderMenu)}
        onChange={finderMenu}
      />
    </>
  );
}

export function AboutTab({ settings, save, data, show }) {
  const [checking, setChecking] = useState(false);
  const version = data.appInfo?.version ?? '';
  const check = async () => {
    setChecking(true);
    try {
      const info = await api.checkUpdate();
      if (info) sendPageEvent(UPDATE_EVENT, info);
      else show({ text: `You're up to date — Quorvel ${version}.` });
    } catch (e) {
      show({ text: errorText(e), error: true });
    } finally {
      setChecking(false);
    }
  };
  return (
    <>
      <SettingRow title={`Quorvel ${version}`} hint="New versions are checked for automatically and offered in a small popup. Updates are signed and verified before they install.">
        <button type="button" className="btn" disabled={checking} onClick={check}>
          {checking ? 'Checking…' : 'Check for updates'}
        </button>
      </SettingRow>
      <SettingRow title="Something not working?" hint="Tell us what happened. It goes straight to the Quorvel team with the app and system version.">
        <button type="button" className="btn" onClick={() => openReport({ kind: 'problem' })}>
          Report a problem…
        </button>
      </SettingRow>
      <SettingRow title="Ideas or thoughts?" hint="What you like, what's confusing, what you wish Quorvel did. Every message is read.">
        <button type="button" className="btn" onClick={() => openReport({ kind: 'feedback' })}>
          Send feedback…
        </button>
      </SettingRow>
      <SettingRow title="Privacy and terms" hint="What Quorvel does with information (your files never leave your computer), and the terms for using it.">
        <span className="row">
          <button type="button" className="btn" onClick={() => openLegal('privacy')}>
            Privacy Policy
          </button>
          <button type="button" className="btn" onClick={() => openLegal('terms')}>
            Terms of Use
          </button>
        </span>
      </SettingRow>
      <SwitchRow
        title="Count my install anonymously"
        hint={
          data.appInfo?.statsEnabled === false
            ? "This copy doesn't send anything."
            : 'At most once a day: a random install number, the app version and the system version. Never file names, folders or contents.'
        }
        checked={Boolean(settings.shareUsage)}
        onChange={(shareUsage) => save({ shareUsage })}
      />
    </>
  );
}
