// The page's Content-Security-Policy, as the native bridge sends it: the bridge's own policy
// with the inline theme script of index.html admitted by its hash.
import { inlineScriptHash } from '../../scripts/embed.mjs';

export function pagePolicy(html) {
  const hash = html === undefined ? '' : inlineScriptHash(html);
  const scriptSrc = hash ? `'self' ${hash}` : "'self'";
  return (
    `default-src 'self'; script-src ${scriptSrc}; style-src 'self' 'unsafe-inline'; img-src 'self' data:; ` +
    "connect-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"
  );
}
