// The preferences tabs that edit the settings record: General, Organizing, Smart features and
// Cleanup.
import { Archive, FolderClosed, Monitor, Moon, Plus, Sun, X } from 'lucide-react';
import { applyTheme } from '../../lib/theme.js';
import { tildePath } from '../../lib/format.js';
import { api } from '../../native/client.js';
import { DATE_LAYOUTS, PREF_MODES, layoutOf } from './choices.js';
import { Group, NumberField, Segmented, SettingRow, SwitchRow, pickNewFolder } from './controls.jsx';

const THEMES = [
  { id: 'auto', label: 'Auto', icon: Monitor },
  { id: 'light', label: 'Light', icon: Sun },
  { id: 'dark', label: 'Dark', icon: Moon },
];

function Slider({ label, value, min, max, showChange, onSave }) {
  return (
    <input
      type="range"
      className="pref-slider"
      aria-label={label}
      min={min}
      max={max}
      step={1}
      value={value}
      onChange={(e) => showChange(Number(e.target.value))}
      onPointerUp={(e) => onSave(Number(e.target.value))}
      onKeyUp={(e) => onSave(Number(e.target.value))}
    />
  );
}

export function GeneralTab({ settings, save, showChange, data, put }) {
  const watched = settings.watched ?? [];
  const addFolder = async () => {
    const path = await pickNewFolder(watched);
    if (path) save({ watched: [...watched, path] });
  };
  const auto = settings.autoThreshold ?? 75;
  const ask = settings.reviewThreshold ?? 50;
  return (
    <>
      <Group title="Folders Quorvel looks after" hint="New files that land here are sorted into the right place. Folders inside them move as a whole — what's inside is never rearranged.">
        {watched.map((path) => (
          <div key={path} className="pref-line">
            <FolderClosed size={15} className="accent" aria-hidden="true" />
            <span className="grow mono">{tildePath(path)}</span>
            <button type="button" className="icon-btn" title="Stop looking after this folder" aria-label="Stop looking after this folder" onClick={() => save({ watched: watched.filter((p) => p !== path) })}>
              <X size={14} aria-hidden="true" />
            </button>
          </div>
        ))}
        <button type="button" className="btn btn-ghost" onClick={addFolder}>
          <Plus size={15} aria-hidden="true" /> Add a folder
        </button>
      </Group>
      <Group title="How much Quorvel does by itself" hint="Quorvel always understands every file. This decides when it may move one without asking you.">
        <div className="pref-modes">
          {PREF_MODES.map((m) => (
            <button key={m.id} type="button" className={`card onb-choice${settings.mode === m.id ? ' on' : ''}`} aria-pressed={settings.mode === m.id} onClick={() => save({ mode: m.id, autoThreshold: m.autoThreshold })}>
              <strong>{m.label}</strong>
              <span className="muted small block">{m.hint}</span>
            </button>
          ))}
        </div>
        <details>
          <summary>Fine-tune</summary>
          <SettingRow title="Moves files by itself when" hint={auto > 100 ? 'Never — everything waits in Review' : `${auto}% sure or more`}>
            <Slider label="Moves files by itself when" value={auto} min={60} max={101} showChange={(v) => showChange({ autoThreshold: v })} onSave={(v) => save({ autoThreshold: v })} />
          </SettingRow>
          <SettingRow title="Asks you about files from" hint={`Below ${ask}% sure, files are left where they are`}>
            <Slider label="Asks you about files from" value={ask} min={30} max={90} showChange={(v) => showChange({ reviewThreshold: v })} onSave={(v) => save({ reviewThreshold: v })} />
          </SettingRow>
        </details>
      </Group>
      <SettingRow title="Appearance" hint="Auto follows your computer's light or dark setting, and switches when it does.">
        <Segmented
          label="Appearance"
          items={THEMES}
          value={settings.theme ?? 'auto'}
          onPick={(theme) => {
            applyTheme(theme);
            save({ theme });
          }}
        />
      </SettingRow>
      <SwitchRow
        title="Start when I log in"
        hint="Quorvel waits quietly in the tray and sorts new files as they arrive."
        checked={Boolean(data.autostart)}
        onChange={(on) => api.setAutostart(on).then((state) => put('autostart', state))}
      />
      <SwitchRow title="Pause" hint="Quorvel keeps an eye on your folders but moves nothing until you resume." checked={Boolean(settings.paused)} onChange={(paused) => save({ paused })} />
    </>
  );
}

const SWITCHES = [
  ['Give vague files better names', '“scan00034.pdf” becomes “2026-09-29_Amazon_Invoice.pdf”. The original name stays searchable.', 'renameFiles'],
  ['Sales and purchases', "For your own business: invoices you issue go to Finance/Sales/<customer>, invoices you receive to Finance/Purchases/<vendor> (once there's more than one from them).", 'splitSalesPurchases'],
  ['Move folders too', 'Folders are moved as a whole, never rearranged inside. Code projects and folders on the Desktop always ask first.', 'organizeFolders'],
  ['Sort messy folders', 'Catch-all folders like “images”, “New Folder” or “WhatsApp Images” are opened and their files sorted one by one. Named collections stay together.', 'sortMessyFolders'],
];

function FieldRow({ title, hint, field, min, max, unit, settings, save }) {
  return (
    <SettingRow title={title} hint={hint}>
      <NumberField label={title} value={settings[field]} min={min} max={max} unit={unit} onSave={(v) => save({ [field]: v })} />
    </SettingRow>
  );
}

export function OrganizingTab({ settings, save }) {
  const layout = layoutOf(settings.dateLayout);
  const edit = { settings, save };
  return (
    <>
      <Group title="Date folders" hint="Whether sorted files go into year or month folders. The date comes from the file itself (invoice date, when a photo was taken) or when it last changed.">
        <Segmented label="Date folders" items={DATE_LAYOUTS} value={layout.id} onPick={(dateLayout) => save({ dateLayout })} />
        <div>
          <span className="faint small">For example</span>
          <code className="block mono">{layout.example}</code>
          <p className="muted small">{layout.hint}</p>
        </div>
      </Group>
      {SWITCHES.map(([title, hint, field]) => (
        <SwitchRow key={field} title={title} hint={hint} checked={Boolean(settings[field])} onChange={(on) => save({ [field]: on })} />
      ))}
      <FieldRow title="Leave folders I'm working in" hint="A folder with anything changed in this many days stays where it is." field="folderQuietDays" min={1} max={90} unit="days" {...edit} />
      <FieldRow title="Wait for downloads to finish" hint="New files are left alone for this long, so downloads and syncs can complete." field="stabilitySecs" min={5} max={3600} unit="seconds" {...edit} />
    </>
  );
}

function Badge({ on, text }) {
  return <span className={`pill ${on ? 'high' : 'low'} pref-badge`}>{text}</span>;
}

export function SmartTab({ settings, save, data }) {
  const ai = data.ai;
  const aiOn = Boolean(ai?.available);
  const privacy = Boolean(settings.privacyMode);
  const ocr = Boolean(data.capabilities?.ocr);
  const ocrBadge = ocr && !privacy ? <Badge on text="On" /> : <Badge text={ocr ? 'Off in privacy mode' : 'Not available'} />;
  return (
    <>
      <SwitchRow
        title="On-device AI"
        badge={aiOn ? <Badge on text={ai.engine || 'Ready'} /> : <Badge text="Not available" />}
        hint={
          aiOn
            ? 'Reads files Quorvel can\'t place and suggests one of your folders (“this is a boarding pass → Travel”), and understands rules in your own words. It runs on this computer — nothing is uploaded. Its suggestions wait in Review.'
            : `${ai?.reason || 'Checking…'}. Quorvel works fully without it.`
        }
        checked={aiOn && Boolean(settings.useAi)}
        onChange={(useAi) => save({ useAi })}
      />
      <SettingRow
        title="Read text in images and scans"
        badge={ocrBadge}
        hint="Screenshots, scanned PDFs and photographed documents are understood by the text in them. It all happens on this computer — nothing is uploaded."
      />
      <SwitchRow
        title="Find dates in documents I already have"
        hint="Also reads Documents and Desktop — slowly, in the background — for expiry, renewal, warranty and due dates, so they show in Bills & renewals. Only reads; nothing there is moved."
        checked={!privacy && Boolean(settings.readExistingDates)}
        onChange={(readExistingDates) => save({ readExistingDates })}
      />
      <SwitchRow
        title="Recognise companies, schools, banks and people"
        hint="When files clearly belong to one (its registered name, or a person named on several of their documents), Quorvel makes its folder and keeps everything about it together. Your own name never gets a folder."
        checked={Boolean(settings.autoInstitutions)}
        onChange={(autoInstitutions) => save({ autoInstitutions })}
      />
      <SwitchRow
        title="Privacy mode"
        hint="Don't read inside documents at all. Quorvel then sorts by file type, name and photo details only — less smart, but nothing is read."
        checked={privacy}
        onChange={(privacyMode) => save({ privacyMode })}
      />
    </>
  );
}

export function CleanupTab({ settings, save }) {
  return (
    <>
      <SwitchRow
        title="Set aside duplicates and unpacked zips by themselves"
        hint="Only exact copies (byte for byte) and zips whose every file is already unpacked next to them. They go to the archive — nothing is deleted."
        checked={Boolean(settings.autoCleanup)}
        onChange={(autoCleanup) => save({ autoCleanup })}
      />
      <FieldRow title="Suggest removing old installers after" hint="Installers (.dmg, .exe…) older than this show up in Cleanup." field="staleDays" min={1} max={365} unit="days" settings={settings} save={save} />
      <Group title="The archive" hint="Where duplicates and old files go instead of being deleted. Everything there can be put back from History.">
        <div className="pref-line">
          <Archive size={15} className="accent" aria-hidden="true" />
          <span className="grow mono">{tildePath(settings.archiveDir ?? '')}</span>
          <button type="button" className="btn" onClick={() => api.reveal(settings.archiveDir).catch(() => {})}>
            Show
          </button>
        </div>
      </Group>
      <SwitchRow
        title="Allow moving things to the Trash"
        hint="Off by default. Needed to empty the archive or clear space from Disk space, and Quorvel still asks every time. While it's off, nothing Quorvel does can ever remove a file."
        checked={Boolean(settings.allowTrash)}
        onChange={(allowTrash) => save({ allowTrash })}
      />
    </>
  );
}

