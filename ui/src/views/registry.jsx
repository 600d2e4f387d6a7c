// Which screen draws each view id. Every view gets {go, search, searchText, highlight}.
import { VIEWS } from '../frame/views.js';
import { CleanupView } from './cleanup/CleanupView.jsx';
import { FindView } from './find/FindView.jsx';
import { HistoryView } from './history/HistoryView.jsx';
import { HomeView } from './home/HomeView.jsx';
import { PendingView } from './PendingView.jsx';
import { PreferencesView } from './preferences/PreferencesView.jsx';
import { ReviewView } from './review/ReviewView.jsx';
import { BillsView } from './bills/BillsView.jsx';
import { PeopleView } from './people/PeopleView.jsx';
import { SpaceView } from './space/SpaceView.jsx';
import { TaxView } from './taxes/TaxView.jsx';

const screens = { home: HomeView, review: ReviewView, cleanup: CleanupView, history: HistoryView, preferences: PreferencesView, search: FindView, storage: SpaceView, bills: BillsView, taxes: TaxView, people: PeopleView };

export function screenFor(id) {
  const screen = screens[id];
  if (screen) return screen;
  const title = VIEWS.find((v) => v.id === id)?.label ?? id;
  return function Pending() {
    return <PendingView title={title} />;
  };
}

export { OnboardingView as Onboarding } from './onboarding/OnboardingView.jsx';
