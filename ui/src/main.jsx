// The start of the page: decides the face (the panel page or the main window's frame), paints
// the theme, learns the home folder and draws.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles/index.css';
import { AppFrame } from './frame/AppFrame.jsx';
import { ToastHost } from './frame/ToastHost.jsx';
import { setHomeFolder } from './lib/format.js';
import { applyTheme, startTheme } from './lib/theme.js';
import { api } from './native/client.js';
import { homeDir } from './native/shell.js';
import { StatusProvider } from './state/StatusStore.jsx';
import { PanelPage } from './views/panel/PanelPage.jsx';

const panelFace = new URLSearchParams(window.location.search).has('panel');
if (panelFace) document.documentElement.classList.add('panel-mode');

startTheme();
homeDir()
  .then(setHomeFolder)
  .catch(() => {});
api
  .settings()
  .then((settings) => applyTheme(settings?.theme))
  .catch(() => {});

createRoot(document.getElementById('root')).render(
  <StrictMode>
    {panelFace ? (
      <PanelPage />
    ) : (
      <ToastHost>
        <StatusProvider>
          <AppFrame />
        </StatusProvider>
      </ToastHost>
    )}
  </StrictMode>,
);
