// The main window's face: the start-up screen until the status is known, the onboarding for a
// user who is not onboarded, else the sidebar and the current view; above them the overlays.
// It answers the native side's navigation events, the keyboard shortcuts, failures nobody
// caught and the crash record of the last run.
import { useCallback, useEffect, useMemo, useState } from 'react';
import { api } from '../native/client.js';
import { useNativeEvent } from '../native/useNativeEvent.js';
import { PREFS_TAB_KEY, writeStored } from '../lib/storage.js';
import { openReport } from '../lib/pageEvents.js';
import { useToast } from '../lib/toast.js';
import { useStatus } from '../state/StatusStore.jsx';
import { LegalModal } from '../dialogs/LegalModal.jsx';
import { ReportDialog } from '../dialogs/ReportDialog.jsx';
import { TermsDialog } from '../dialogs/TermsDialog.jsx';
import { UpdatePopup } from '../dialogs/UpdatePopup.jsx';
import { Onboarding, screenFor } from '../views/registry.jsx';
import { ErrorBoundary } from './ErrorBoundary.jsx';
import { Sidebar } from './Sidebar.jsx';
import { StartupScreen } from './StartupScreen.jsx';
import { organizedToast, unhandledToast } from './toastRules.js';
import { viewForKey } from './views.js';

const CRASH_CHECK_MS = 1500;

function useShortcuts(setView) {
  useEffect(() => {
    const onKey = (event) => {
      if (!event.metaKey && !event.ctrlKey) return;
      const view = viewForKey(event.key);
      if (!view) return;
      event.preventDefault();
      setView(view.id);
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [setView]);
}

function useUnhandledFailures(show) {
  useEffect(() => {
    const onFailure = (error) => {
      const toast = unhandledToast(error);
      if (toast) show(toast);
    };
    const onError = (event) => onFailure(event.error ?? event.message);
    const onRejection = (event) => onFailure(event.reason);
    window.addEventListener('error', onError);
    window.addEventListener('unhandledrejection', onRejection);
    return () => {
      window.removeEventListener('error', onError);
      window.removeEventListener('unhandledrejection', onRejection);
    };
  }, [show]);
}

function useCrashReport() {
  useEffect(() => {
    const timer = setTimeout(() => {
      api
        .takeCrash()
        .then((text) => {
          if (text) openReport({ error: text, crash: true });
        })
        .catch(() => {});
    }, CRASH_CHECK_MS);
    return () => clearTimeout(timer);
  }, []);
}

export function AppFrame() {
  const { status, error, refresh } = useStatus();
  const { show } = useToast();
  const [view, setView] = useState('home');
  const [searchText, setSearchText] = useState('');
  const [highlight, setHighlight] = useState(null);
  const [legal, setLegal] = useState(null);
  const [onboarding, setOnboarding] = useState(null);

  const loadLegal = useCallback(() => {
    setLegal(null);
    api
      .legalStatus()
      .then(setLegal)
      .catch(() => setLegal({ accepted: true, updated: false }));
  }, []);
  useEffect(loadLegal, [loadLegal]);
  useEffect(() => {
    if (status && onboarding === null) setOnboarding(!status.onboarded);
  }, [status, onboarding]);

  const go = useCallback((id) => setView(id), []);
  const search = useCallback((text) => {
    setSearchText(text);
    setView('search');
  }, []);

  useNativeEvent('quorvel://organized', (summary) => show(organizedToast(summary, () => setView('review'))));
  useNativeEvent('quorvel://issue', (issue) => show({ text: issue?.title, detail: issue?.detail, error: true }));
  useNativeEvent('quorvel://navigate', (id) => setView(id));
  // A request to show a date belongs to the visit of Bills it opened.
  useEffect(() => {
    if (view !== 'bills') setHighlight(null);
  }, [view]);
  useNativeEvent('quorvel://show-date', (id) => {
    setHighlight({ id, at: Date.now() });
    setView('bills');
  });
  useNativeEvent('quorvel://preferences', (tab) => {
    writeStored(PREFS_TAB_KEY, tab);
    setView('preferences');
  });
  useShortcuts(setView);
  useUnhandledFailures(show);
  useCrashReport();

  const Screen = useMemo(() => screenFor(view), [view]);
  const onboardingShown = onboarding === true;
  let face;
  if (!status || onboarding === null) {
    face = <StartupScreen error={error} onRetry={refresh} />;
  } else if (onboardingShown) {
    // The onboarding accepts the terms itself: ask again so the terms dialog does not follow it.
    face = (
      <Onboarding
        onDone={() => {
          loadLegal();
          setOnboarding(false);
        }}
      />
    );
  } else {
    face = (
      <div className="frame">
        <div className="drag-strip" data-drag-region="" />
        <Sidebar view={view} onGo={go} />
        <main className="main">
          <ErrorBoundary key={view}>
            <Screen go={go} search={search} searchText={searchText} highlight={highlight} />
          </ErrorBoundary>
        </main>
      </div>
    );
  }
  const termsShown = onboarding === false && legal && !legal.accepted;
  return (
    <>
      {face}
      {!onboardingShown && <UpdatePopup />}
      {!onboardingShown && <ReportDialog />}
      <LegalModal />
      {termsShown && <TermsDialog updated={legal.updated} onAccepted={() => setLegal({ ...legal, accepted: true })} />}
    </>
  );
}
