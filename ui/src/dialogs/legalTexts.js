// The two legal documents the page carries.
import privacy from '../legal/privacy.md?raw';
import terms from '../legal/terms.md?raw';

export const LEGAL_TEXTS = { privacy, terms };
export const LEGAL_TITLES = { privacy: 'Privacy Policy', terms: 'Terms of Use' };
