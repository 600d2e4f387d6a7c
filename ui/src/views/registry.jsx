// Which screen draws each view id. Every view gets {go, search, searchText, highlight}.
import { VIEWS } from '../frame/views.js';
import { PendingView } from './PendingView.jsx';

const screens = {};

export function screenFor(id) {
  const screen = screens[id];
  if (screen) return screen;
  const title = VIEWS.find((v) => v.id === id)?.label ?? id;
  return function Pending() {
    return <PendingView title={title} />;
  };
}

export function Onboarding() {
  return <PendingView title="Welcome to Quorvel" />;
}
