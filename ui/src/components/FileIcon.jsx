// The icon of a file kind on a tile of the kind's colour; a duplicate shows the copy icon.
import {
  Archive,
  BookOpen,
  Copy,
  File,
  FileCode,
  FileSpreadsheet,
  FileText,
  Film,
  FolderClosed,
  Image,
  Music,
  Package,
  PenTool,
  Presentation,
  ShieldCheck,
  Type,
} from 'lucide-react';

const KINDS = {
  pdf: [FileText, '#e5484d'],
  document: [FileText, '#3e7bfa'],
  spreadsheet: [FileSpreadsheet, '#1f9d63'],
  presentation: [Presentation, '#e5793b'],
  image: [Image, '#8e4ec6'],
  video: [Film, '#d6409f'],
  audio: [Music, '#12a594'],
  archive: [Archive, '#b7791f'],
  installer: [Package, '#6e6e80'],
  code: [FileCode, '#0d74ce'],
  design: [PenTool, '#e54666'],
  font: [Type, '#6e56cf'],
  ebook: [BookOpen, '#ad7f58'],
  certificate: [ShieldCheck, '#0d74ce'],
  folder: [FolderClosed, '#03a8a5'],
};
const OTHER = [File, '#8e8ea0'];
const DUPLICATE = [Copy, '#b7791f'];

export function FileIcon({ kind, duplicate = false }) {
  const [Icon, colour] = duplicate ? DUPLICATE : (KINDS[kind] ?? OTHER);
  return (
    <span className="file-icon" style={{ background: `${colour}1f`, color: colour }} aria-hidden="true">
      <Icon size={17} strokeWidth={1.9} />
    </span>
  );
}
