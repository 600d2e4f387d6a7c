// The product's mark and its wordmark, as the sidebar, the start-up screen and the update popup
// draw them.
import mark from '../assets/mark.svg';

export function BrandMark({ width = 26 }) {
  return <img className="brand-mark" src={mark} width={width} height={Math.round(width * 0.76)} alt="" draggable={false} />;
}

export function Wordmark({ size = 16 }) {
  return (
    <span className="wordmark" style={{ fontSize: size }}>
      Quorvel
    </span>
  );
}
