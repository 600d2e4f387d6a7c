// Shell operations beside the commands: the home folder, the window's appearance and the
// native open and confirm dialogs.
import { shellCall } from './transport.js';

export const homeDir = () => shellCall('home_dir');
export const setWindowTheme = (theme) => shellCall('set_theme', { theme });
// options: {directory, defaultPath, title, filters: [{name, extensions}]} → a path or null.
export const openDialog = (options = {}) => shellCall('open_dialog', options);
// options: {message, title, okLabel, cancelLabel, kind: "warning"} → true or false.
export const confirmDialog = (options) => shellCall('confirm_dialog', options);
