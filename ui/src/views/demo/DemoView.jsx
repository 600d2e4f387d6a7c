// The main window's demo screen: the demo sandbox, without a way back (the sidebar is there).
import { DemoSandbox } from '../../components/DemoSandbox.jsx';

export function DemoView() {
  return <DemoSandbox />;
}
