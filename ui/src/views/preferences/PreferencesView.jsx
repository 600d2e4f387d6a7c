// Preferences: seven tabs over the settings record and what Quorvel has learned. Most controls
// change one field and save the whole record; a few call their own commands.
import { useRef, useState } from 'react';
import { Archive, Bell, FolderCog, Info, ScrollText, SlidersHorizontal, WandSparkles } from 'lucide-react';
import { PageHead } from '../../components/PageHead.jsx';
import { errorText } from '../../lib/format.js';
import { PREFS_TAB_KEY, readStored, writeStored } from '../../lib/storage.js';
import { useToast } from '../../lib/toast.js';
import { api } from '../../native/client.js';
import { useNativeEvent } from '../../native/useNativeEvent.js';
import { useLoad } from '../useLoad.js';
import { AboutTab, AlertsTab } from './AlertsAboutTabs.jsx';
import { CleanupTab, GeneralTab, OrganizingTab, SmartTab } from './SettingsTabs.jsx';
import { RulesTab } from './RulesTab.jsx';

export const TABS = [
  { id: 'general', label: 'General', blurb: 'Folders, how much it does', icon: SlidersHorizontal, intro: 'Which folders Quorvel looks after, and how much it may do without asking.', Body: GeneralTab },
  { id: 'organizing', label: 'Organizing', blurb: 'Date folders, names', icon: FolderCog, intro: 'How sorted files are named and arranged.', Body: OrganizingTab },
  { id: 'smart', label: 'Smart features', blurb: 'AI, text in images', icon: WandSparkles, intro: "How Quorvel understands what's inside your files — all on this computer.", Body: SmartTab },
  { id: 'cleanup', label: 'Cleanup', blurb: 'Duplicates, the archive', icon: Archive, intro: 'Duplicates and clutter are set aside in the archive, never deleted.', Body: CleanupTab },
  { id: 'rules', label: 'Rules & limits', blurb: 'Your rules, what it learned', icon: ScrollText, intro: 'Tell Quorvel where things go, see what it learned, and mark what it must never touch.', Body: RulesTab },
  { id: 'alerts', label: 'Notifications', blurb: 'Alerts, right-click menu', icon: Bell, intro: 'How Quorvel tells you what it did, and where you can reach it.', Body: AlertsTab },
  { id: 'about', label: 'Updates & help', blurb: 'Version, report a problem', icon: Info, intro: "Keep Quorvel up to date, or tell us when something isn't right.", Body: AboutTab },
];

const knownTab = (id) => (TABS.some((t) => t.id === id) ? id : TABS[0].id);

// The optional loads: a failure leaves the control in its empty state.
const OPTIONAL = [
  ['autostart', () => api.getAutostart()],
  ['habits', () => api.habits()],
  ['folderChoices', () => api.folderChoices()],
  ['never', () => api.neverList()],
  ['capabilities', () => api.capabilities()],
  ['permission', () => api.notificationPermission()],
  ['appInfo', () => api.appInfo()],
  ['ai', () => api.aiStatus()],
];

export function PreferencesView() {
  const { show } = useToast();
  const [tab, setTab] = useState(() => knownTab(readStored(PREFS_TAB_KEY)));
  const [settings, setSettings] = useState(null);
  const shown = useRef(null);
  const [data, setData] = useState({ rules: [], learned: [] });

  const put = (key, value) => setData((d) => ({ ...d, [key]: value }));
  useLoad(() => {
    api.settings().then((s) => {
      shown.current = s;
      setSettings(s);
    });
    api.rules().then((rules) => put('rules', rules));
    api.preferences().then((learned) => put('learned', learned));
    for (const [key, load] of OPTIONAL) load().then((value) => put(key, value), () => {});
  });

  const pick = (id) => {
    const known = knownTab(id);
    writeStored(PREFS_TAB_KEY, known);
    setTab(known);
  };
  useNativeEvent('quorvel://preferences', pick);

  // Shows a change at once; the stored form replaces it when the save succeeds.
  const showChange = (change) => {
    shown.current = { ...shown.current, ...change };
    setSettings(shown.current);
  };
  const save = async (change = {}) => {
    showChange(change);
    try {
      const stored = await api.saveSettings(shown.current);
      shown.current = stored;
      setSettings(stored);
    } catch (e) {
      show({ text: errorText(e), error: true });
    }
  };

  if (!settings) return null;
  const current = TABS.find((t) => t.id === tab);
  const { Body } = current;
  return (
    <section className="view prefs">
      <PageHead title="Preferences" sub="Everything Quorvel does happens on this computer. Nothing is uploaded." />
      <div className="prefs-layout">
        <div className="prefs-tabs" role="tablist" aria-label="Preferences">
          {TABS.map(({ id, label, blurb, icon: Icon }) => (
            <button key={id} type="button" role="tab" aria-selected={id === tab} className={id === tab ? 'on' : ''} onClick={() => pick(id)}>
              <Icon size={16} aria-hidden="true" />
              <span>
                <strong className="block">{label}</strong>
                <span className="faint small">{blurb}</span>
              </span>
            </button>
          ))}
        </div>
        <div className="card prefs-card" role="tabpanel" aria-label={current.label}>
          <h2>{current.label}</h2>
          <p className="muted">{current.intro}</p>
          <Body settings={settings} save={save} showChange={showChange} data={data} put={put} show={show} />
        </div>
      </div>
    </section>
  );
}
