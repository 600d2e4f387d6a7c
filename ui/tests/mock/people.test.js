// People & companies against the mock native side: the cards, adding a company or person, names
// that keep coming up, and the page of one name with its aliases.
import { describe, expect, it } from 'vitest';
import { nav, useMockPage } from '../support/mockFixture.js';

const f = useMockPage();
const entry = (name, overrides = {}) => ({ name, path: `/home/ada/Documents/${name}`, source: 'user', exists: true, person: false, business: false, businessSet: null, ...overrides });
const details = (name, overrides = {}) => ({
  name,
  path: `/home/ada/Documents/${name}`,
  person: false,
  exists: true,
  total: 3,
  totalBytes: 2048,
  groups: [['Finance', 2], ['Documents', 1]],
  recent: [{ name: 'invoice.pdf', path: `/home/ada/Documents/${name}/Finance/invoice.pdf`, group: 'Finance', modified: Math.floor(Date.now() / 1000) - 7200, size: 1024 }],
  dates: [],
  aliases: ['LB'],
  ...overrides,
});

async function openPeople(entries, suggestions = []) {
  Object.assign(f.mock.answers, { companies: entries, company_suggestions: suggestions });
  const page = await f.open();
  await nav(page, 'People & companies').click();
  await page.getByRole('heading', { name: 'People & companies' }).waitFor();
  return page;
}

describe('people and companies', () => {
  it('shows companies and people apart, with where each folder came from', async () => {
    const page = await openPeople([
      entry('Lakeview Bank', { source: 'auto:bank' }),
      entry('Zentrova', { exists: false }),
      entry('Arvin Kestel', { person: true, source: 'folder', path: '/home/ada/Documents/People/Arvin Kestel' }),
    ]);
    const companies = page.locator('.entry-section', { hasText: 'Companies & organizations' });
    await companies.getByText('Found by Quorvel · Bank').waitFor();
    await companies.locator('.entry-card', { hasText: 'Zentrova' }).getByText('Folder is made when the first file arrives').waitFor();
    const people = page.locator('.entry-section', { hasText: 'People' }).last();
    expect(await people.locator('.entry-card').allTextContents()).toEqual(['Arvin KestelDocuments › People › Arvin KestelYour folder']);
    // A path cut short in its card can be read whole.
    expect(await people.getByText('Documents › People › Arvin Kestel').getAttribute('title')).toBe('~/Documents/People/Arvin Kestel');

    f.mock.answers.entity_details = details('Zentrova', { exists: false, total: 0, recent: [], aliases: [], groups: [] });
    await page.locator('.entry-card', { hasText: 'Zentrova' }).click();
    await page.getByText("No folder yet — it's made when the first file arrives").waitFor();
    await page.getByText('Nothing here yet. Files about Zentrova will collect here automatically.').waitFor();
    expect(await page.getByRole('button', { name: 'Show in folder' }).count()).toBe(0);
    await page.getByText('like “VM invoice.pdf”').waitFor();
  });

  it('adds a person with the switch on; Enter in an empty field does nothing', async () => {
    f.mock.answers.add_company = { autoApplied: 0, review: 2 };
    const page = await openPeople([]);
    await page.getByRole('heading', { name: 'No companies or people yet' }).waitFor();
    const field = page.getByRole('textbox', { name: 'Name' });
    await field.press('Enter');
    await page.settled();
    expect(f.mock.callsOf('add_company')).toHaveLength(0);
    await page.getByRole('button', { name: 'Person' }).click();
    await page.getByPlaceholder('Their full name, e.g. Arvin Kestel').waitFor();
    await field.fill('  Acme Holdings Ltd ');
    await field.press('Enter');
    await page.getByText('Made a folder for Acme Holdings Ltd — 2 files waiting in Review.').waitFor();
    expect(f.mock.callsOf('add_company')[0].args).toEqual({ name: 'Acme Holdings Ltd', person: true, path: null });
    expect(await field.inputValue()).toBe('');
    await expect.poll(() => f.mock.callsOf('companies').length).toBe(2);
  });

  it('makes a folder for a name that keeps coming up, or ignores it', async () => {
    f.mock.answers.add_company = { autoApplied: 4, review: 0 };
    f.mock.answers.dismiss_company = null;
    const page = await openPeople([], [
      { name: 'Mira Patel', files: 5, examples: ['/home/ada/Downloads/cv.pdf', '/home/ada/Documents/offer.pdf'], kind: 'person', auto: false, evidence: [], existing: null },
      { name: 'Northwind', files: 1, examples: ['/home/ada/po.pdf'], kind: 'company', auto: false, evidence: [], existing: null },
    ]);
    // Files are shown from the home folder, as every other view shows them.
    await page.getByText('5 files · ~/Downloads/cv.pdf, ~/Documents/offer.pdf').waitFor();
    await page.getByText('1 file · ~/po.pdf').waitFor();
    await page.locator('.suggestion', { hasText: 'Mira Patel' }).getByRole('button', { name: 'Make folder' }).click();
    await page.getByText('Made a folder for Mira Patel and moved 4 files into it.').waitFor();
    expect(f.mock.callsOf('add_company')[0].args).toEqual({ name: 'Mira Patel', person: true, path: null });
    await expect.poll(() => f.mock.callsOf('companies').length).toBe(2);
    const asked = f.mock.callsOf('company_suggestions').length;
    await page.locator('.suggestion', { hasText: 'Northwind' }).getByRole('button', { name: 'Ignore this name' }).click();
    await expect.poll(() => f.mock.callsOf('dismiss_company').map((c) => c.args)).toEqual([{ name: 'Northwind' }]);
    await expect.poll(() => f.mock.callsOf('company_suggestions').length).toBe(asked + 1);
  });

  it('on a page: aliases typed with blanks, gathering, and stopping the folder', async () => {
    f.mock.answers.entity_details = details('Lakeview Bank');
    f.mock.answers.set_company_aliases = ({ aliases }) => aliases;
    f.mock.answers.gather_company = { autoApplied: 0, review: 0 };
    f.mock.answers.remove_company = null;
    const page = await openPeople([entry('Lakeview Bank')]);
    await page.locator('.entry-card').click();
    await page.getByText('3 files · 2.0 KB').waitFor();
    await page.getByText('Finance 2').waitFor();
    const field = page.getByRole('textbox', { name: 'Also known as' });
    await field.fill('AB, , Acme Ltd');
    await field.press('Enter');
    await page.getByRole('button', { name: 'Remove “Acme Ltd”' }).waitFor();
    expect(f.mock.callsOf('set_company_aliases')[0].args).toEqual({ name: 'Lakeview Bank', aliases: ['LB', 'AB', 'Acme Ltd'] });
    expect(await field.inputValue()).toBe('');
    await page.getByRole('button', { name: 'Remove “LB”' }).click();
    await expect.poll(() => f.mock.callsOf('set_company_aliases').at(-1).args.aliases).toEqual(['AB', 'Acme Ltd']);

    await page.getByRole('button', { name: 'Gather files' }).click();
    await page.getByText('Everything about them is already here.').waitFor();
    expect(f.mock.callsOf('gather_company')[0].args).toEqual({ name: 'Lakeview Bank' });
    await page.getByRole('button', { name: 'Stop making a folder for Lakeview Bank' }).click();
    await page.getByText("Quorvel won't make a folder for Lakeview Bank any more. Their files stay where they are.").waitFor();
    await page.getByRole('heading', { name: 'People & companies' }).waitFor();
    expect(f.mock.callsOf('remove_company')[0].args).toEqual({ name: 'Lakeview Bank' });
  });
});
