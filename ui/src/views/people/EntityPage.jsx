// The page of one company or person: its folder, other names, kinds of files, dates that matter
// and latest files, with gathering what is still elsewhere and stopping its folder.
import { useEffect, useState } from 'react';
import { ArrowLeft, Building2, ExternalLink, FolderSearch, Loader, Trash2, User, WandSparkles } from 'lucide-react';
import { countNoun, errorText, formatBytes, pathCrumbs, timeAgo } from '../../lib/format.js';
import { useToast } from '../../lib/toast.js';
import { api } from '../../native/client.js';
import { DateRow } from '../home/DateRow.jsx';
import { AliasesCard } from './AliasesCard.jsx';
import { gatheredText } from './peopleRules.js';

export function Avatar({ person, big = false }) {
  const Icon = person ? User : Building2;
  return (
    <span className={`avatar ${person ? 'person' : ''} ${big ? 'big' : ''}`} aria-hidden="true">
      <Icon size={big ? 24 : 17} />
    </span>
  );
}

function LatestFiles({ name, recent }) {
  if (recent.length === 0) return <p className="muted">Nothing here yet. Files about {name} will collect here automatically.</p>;
  return recent.map((file) => (
    <div key={file.path} className="row nowrap entity-file">
      <span className="chip">{file.group}</span>
      <button type="button" className="link name grow" title={`Preview ${file.name}`} onClick={() => api.preview([file.path])}>
        {file.name}
      </button>
      <span className="small faint nowrap">{timeAgo(file.modified)}</span>
      <button type="button" className="icon-btn" aria-label="Open" title="Open" onClick={() => api.open(file.path)}>
        <ExternalLink size={14} aria-hidden="true" />
      </button>
      <button type="button" className="icon-btn" aria-label="Show in folder" title="Show in folder" onClick={() => api.reveal(file.path)}>
        <FolderSearch size={14} aria-hidden="true" />
      </button>
    </div>
  ));
}

export function EntityPage({ name, onBack }) {
  const { show } = useToast();
  const [details, setDetails] = useState(null);
  const toastFailure = (e) => show({ text: errorText(e), error: true });
  const load = () => api.entityDetails(name).then(setDetails, toastFailure);
  useEffect(() => {
    load();
  }, [name]);

  const gather = async () => {
    try {
      const summary = await api.gatherCompany(name);
      show({ text: gatheredText(name, summary) });
      await load();
    } catch (e) {
      toastFailure(e);
    }
  };
  const storeAliases = async (list) => {
    try {
      const stored = await api.setCompanyAliases(name, list);
      setDetails((d) => ({ ...d, aliases: stored ?? [] }));
    } catch (e) {
      toastFailure(e);
    }
  };
  const stop = async () => {
    await api.removeCompany(name);
    show({ text: `Quorvel won't make a folder for ${name} any more. Their files stay where they are.` });
    onBack();
  };

  return (
    <section className="view">
      <button type="button" className="btn btn-ghost back" onClick={onBack}>
        <ArrowLeft size={14} aria-hidden="true" /> People & companies
      </button>
      {!details ? (
        <Loader size={18} className="spin accent" aria-label="Loading" />
      ) : (
        <>
          <div className="card hero">
            <Avatar person={details.person} big />
            <div className="grow">
              <h1>{details.name}</h1>
              <p className="muted">
                {details.person ? 'Person' : 'Company'} · {pathCrumbs(details.path)}
              </p>
              <p className="small">{details.exists ? `${countNoun(details.total, 'file')} · ${formatBytes(details.totalBytes)}` : "No folder yet — it's made when the first file arrives"}</p>
              <div className="row">
                <button type="button" className="btn" title="Move files about them that are still elsewhere (Downloads, Desktop…)" onClick={gather}>
                  <WandSparkles size={14} aria-hidden="true" /> Gather files
                </button>
                {details.exists && (
                  <button type="button" className="btn" onClick={() => api.reveal(details.path)}>
                    <FolderSearch size={14} aria-hidden="true" /> Show in folder
                  </button>
                )}
              </div>
            </div>
          </div>
          <AliasesCard name={details.name} aliases={details.aliases ?? []} onChange={storeAliases} />
          {details.groups?.length > 0 && (
            <div className="row">
              {details.groups.map(([label, count]) => (
                <span key={label} className="chip">
                  {label} <strong>{count}</strong>
                </span>
              ))}
            </div>
          )}
          {details.dates?.length > 0 && (
            <div className="card">
              <h2>Dates that matter</h2>
              {details.dates.map((doc) => (
                <DateRow key={doc.id} doc={doc} />
              ))}
            </div>
          )}
          <div className="card">
            <h2>Latest files</h2>
            <LatestFiles name={details.name} recent={details.recent ?? []} />
          </div>
          <div className="row">
            <button type="button" className="btn btn-ghost danger push" onClick={stop}>
              <Trash2 size={14} aria-hidden="true" /> Stop making a folder for {details.name}
            </button>
          </div>
        </>
      )}
    </section>
  );
}
