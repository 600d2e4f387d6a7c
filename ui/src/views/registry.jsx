// Which screen draws each view id. Every view gets {go, search, searchText, highlight}.
import { CleanupView } from './cleanup/CleanupView.jsx';
import { DemoView } from './demo/DemoView.jsx';
import { FindView } from './find/FindView.jsx';
import { HistoryView } from './history/HistoryView.jsx';
import { HomeView } from './home/HomeView.jsx';
import { PreferencesView } from './preferences/PreferencesView.jsx';
import { ReviewView } from './review/ReviewView.jsx';
import { BillsView } from './bills/BillsView.jsx';
import { PeopleView } from './people/PeopleView.jsx';
import { SpaceView } from './space/SpaceView.jsx';
import { TaxView } from './taxes/TaxView.jsx';

const screens = {
  home: HomeView,
  review: ReviewView,
  cleanup: CleanupView,
  history: HistoryView,
  preferences: PreferencesView,
  search: FindView,
  storage: SpaceView,
  bills: BillsView,
  taxes: TaxView,
  people: PeopleView,
  demo: DemoView,
};

// An id the page does not know (from a navigation event) shows Home.
export function screenFor(id) {
  return screens[id] ?? HomeView;
}

export { OnboardingView as Onboarding } from './onboarding/OnboardingView.jsx';
