// Which screen draws each view id. Every view gets {go, search, searchText, highlight}.
import { VIEWS } from '../frame/views.js';
import { CleanupView } from './cleanup/CleanupView.jsx';
import { DemoView } from './demo/DemoView.jsx';
import { FindView } from './find/FindView.jsx';
import { HistoryView } from './history/HistoryView.jsx';
import { HomeView } from './home/HomeView.jsx';
import { PendingView } from './PendingView.jsx';
import { PreferencesView } from './preferences/PreferencesView.jsx';
import { ReviewView } from './review/ReviewView.jsx';

const screens = { home: HomeView, review: ReviewView, cleanup: CleanupView, history: HistoryView, preferences: PreferencesView, search: FindView, demo: DemoView };

export function screenFor(id) {
  const screen = screens[id];
  if (screen) return screen;
  const title = VIEWS.find((v) => v.id === id)?.label ?? id;
  return function Pending() {
    return <PendingView title={title} />;
  };
}

export { OnboardingView as Onboarding } from './onboarding/OnboardingView.jsx';
