// The page in headless Chromium, served over 127.0.0.1 and driven as a user drives it: fields
// found by their labels, the keyboard, the file chooser and the downloads, checked against the
// native kalmir-cli; and the automated accessibility check in the real browser.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {createRequire} from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {cli, fixtures, launch, open, root, serve, site} from './helpers.mjs';

const require = createRequire(import.meta.url);
let server, browser;
const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'kalmir-downloads-'));

before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(downloads, {recursive: true, force: true});
});

function kalmirCli(...args) {
  const r = spawnSync(cli, args, {cwd: path.join(fixtures, 'host_data'), env: {...process.env, SOURCE_DATE_EPOCH: '1700000000'}});
  assert.equal(r.status, 0, r.stderr.toString());
  return {stdout: r.stdout.toString(), warnings: r.stderr.toString().split('\n').filter(Boolean)
    .map((l) => l.replace(/^kalmir-cli: warning: /, ''))};
}

const field = (page, label) => page.$(`aria/${label}[role="spinbutton"]`);
const text = (page, selector) => page.$eval(selector, (e) => e.textContent);
const messages = (page) => page.$$eval('#messages p', (ps) => ps.map((p) => p.textContent));

async function chooseNodeType(page, label) {
  await (await page.$(`aria/${label}[role="radio"]`)).click();
  await page.waitForSelector('#tasks-section:not([hidden])');
}

// Types `value` into the field of that label and leaves it with Tab.
async function fill(page, label, value) {
  const input = await field(page, label);
  assert.ok(input, `a field labelled ${label}`);
  await input.click({count: 3});
  await page.keyboard.type(String(value));
  await page.keyboard.press('Tab');
  await page.evaluate(() => new Promise((r) => setTimeout(r, 0)));
}

// What the page shows as totals, in the lines kalmir-cli totals prints.
async function shownTotals(page) {
  return page.evaluate(() => {
    const main = document.getElementById('main-totals').textContent;
    const tasks = [...document.querySelectorAll('.task')].map((s) =>
      [s.querySelector('h3').textContent, s.querySelector('[id^=status-]').textContent]);
    const breakdown = [...document.querySelectorAll('#breakdown-rows tr, #dasd-rows tr')].map((tr) =>
      [...tr.children].map((c) => c.textContent));
    return {main, tasks, breakdown};
  });
}

function assertTotalsAs(shown, cliText) {
  const lines = cliText.split('\n');
  assert.equal(shown.main, lines[0]);
  for (const [name, line] of shown.tasks)
    assert.ok(lines.some((l) => l.startsWith(name) && l.endsWith(line)), `${name}: ${line}`);
  for (const row of shown.breakdown) {
    const figures = row.slice(1).join(' ').trim();
    assert.ok(lines.some((l) => l.replace(/ +/g, ' ').trim().endsWith(figures)), `breakdown row ${row.join(' ')}`);
  }
}

async function download(page, action) {
  const dir = fs.mkdtempSync(path.join(downloads, 'd'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: dir, eventsEnabled: true});
  const done = new Promise((resolve) => session.on('Browser.downloadProgress', (e) => {
    if (e.state === 'completed') resolve();
  }));
  await action();
  await done;
  const [name] = fs.readdirSync(dir);
  return {name, bytes: fs.readFileSync(path.join(dir, name))};
}

test('fields filled by their labels give the totals, task lines and breakdown of kalmir-cli', async () => {
  const page = await open(browser, server.url);
  await chooseNodeType(page, 'Network Node (NN)');
  assertTotalsAs(await shownTotals(page), kalmirCli('totals', '--config', 'nn').stdout);
  await fill(page, 'Defined PUs', 200);
  await fill(page, 'Defined LUs', 4000);
  await fill(page, 'Trace table size', 60);
  await (await page.$('aria/Yes[role="radio"]')).click();
  await fill(page, 'Application control blocks', 40);
  assertTotalsAs(await shownTotals(page),
                 kalmirCli('totals', '--config', 'nn', '--set', '48=200', '--set', '50=4000', '--set', '2=60',
                           '--set', '125=1', '--set', '126=40').stdout);
  // The equation line follows the field being edited.
  await (await field(page, 'Defined PUs')).focus();
  assert.equal(await text(page, '#task-2-info'), 'Equation: (Defined PUs * 288) / 1024 = 56.25 K');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a value out of range is replaced by the nearest limit, with the range message', async () => {
  const page = await open(browser, server.url + '#en');
  await fill(page, 'Trace table size', 1);
  const input = await field(page, 'Trace table size');
  assert.equal(await input.evaluate((e) => e.value), '50');
  const [warning] = kalmirCli('totals', '--config', 'en', '--set', '2=1').warnings;
  const said = await messages(page);
  assert.ok(said.some((m) => m.includes(warning) && m.endsWith('Trace table size now holds 50.')), said.join('\n'));
  // The live region tells a screen reader at once.
  assert.equal(await page.$eval('#messages', (e) => e.getAttribute('aria-live')), 'assertive');
  await page.close();
});

test('the keyboard steps a field, Enter moves on, and each totals line changes once per change', async () => {
  const page = await open(browser, server.url + '#icn');
  const pus = await field(page, 'Defined PUs');
  await pus.focus();
  await page.evaluate(() => {
    window.lineChanges = 0;
    new MutationObserver((m) => { window.lineChanges += m.length; })
      .observe(document.getElementById('main-totals'), {childList: true, characterData: true, subtree: true});
  });
  const before = Number(await pus.evaluate((e) => e.value));
  await page.keyboard.press('ArrowUp');
  assert.equal(await pus.evaluate((e) => e.value), String(before + 1));
  assert.equal(await page.evaluate(() => window.lineChanges), 1);
  assert.equal(await text(page, '#main-totals'),
               kalmirCli('totals', '--config', 'icn', '--set', `48=${before + 1}`).stdout.split('\n')[0]);
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.activeElement.labels[0].textContent), 'Defined LUs');
  await page.close();
});

test('saving downloads the bytes of kalmir-cli save', async () => {
  const page = await open(browser, server.url + '#subarea');
  await fill(page, 'Defined PUs', 120);
  await fill(page, 'Comm. subareas', 40);
  const {name, bytes} = await download(page, () => page.click('#save'));
  assert.equal(name, 'estimate.dat');
  const cliFile = path.join(downloads, 'cli.dat');
  kalmirCli('save', '--config', 'subarea', '--set', '48=120', '--set', '22=40', '-o', cliFile);
  assert.deepEqual(bytes, fs.readFileSync(cliFile));
  await page.close();
});

test('the report downloads the bytes of kalmir-cli report, with its description', async () => {
  const page = await browser.newPage();
  await page.emulateTimezone('UTC');
  // The page's clock stands at the moment kalmir-cli is given with SOURCE_DATE_EPOCH.
  await page.evaluateOnNewDocument(() => {
    const Real = Date;
    globalThis.Date = class extends Real {
      constructor(...a) { super(...(a.length ? a : [1700000000000])); }
      static now() { return 1700000000000; }
    };
  });
  await page.goto(server.url + '#mdh&48=30');
  await page.waitForSelector('html[data-ready="true"]');
  await (await page.$('aria/Report description (optional):')).type('Quarterly plan');
  const {bytes} = await download(page, () => page.click('#report-button'));
  const want = spawnSync(cli, ['report', '--kind', 'both', '--description', 'Quarterly plan', '--config', 'mdh',
                               '--set', '48=30'], {env: {...process.env, SOURCE_DATE_EPOCH: '1700000000'}});
  assert.deepEqual(bytes, want.stdout);
  await page.close();
});

test('a capture opened gives the node type, warnings and totals of kalmir-cli', async () => {
  const page = await open(browser, server.url + '#nn');
  const input = await page.$('#open-file');
  assert.equal(await input.evaluate((e) => e.labels[0].textContent), 'Open a user data file or a host data capture');
  await input.uploadFile(path.join(fixtures, 'host_data', 'end_node.txt'));
  await page.waitForFunction(() => [...document.querySelectorAll('#messages p')].some((p) => p.textContent === 'end_node.txt opened.'));
  const want = kalmirCli('totals', '--config', 'nn', '--host-data', 'end_node.txt');
  const said = await messages(page);
  for (const w of want.warnings) assert.ok(said.includes(w), w);
  assert.ok(await (await page.$('aria/End Node (EN)[role="radio"]')).evaluate((e) => e.checked));
  assertTotalsAs(await shownTotals(page), want.stdout);
  await page.close();
});

test('the link of an estimate opens it as it was', async () => {
  const page = await open(browser, server.url);
  await chooseNodeType(page, 'Interchange Node (ICN)');
  await fill(page, 'Defined PUs', 300);
  await fill(page, 'Activated PUs', 250);
  await fill(page, 'DIRSIZE', 2000);
  const link = await page.$eval('#link', (a) => a.href);
  assert.match(link, /#icn&/);
  const shown = await shownTotals(page);
  const again = await open(browser, link);
  assert.deepEqual(await shownTotals(again), shown);
  assert.equal(await (await field(again, 'Activated PUs')).evaluate((e) => e.value), '250');
  await again.close();
  // A link that cannot be read says why and opens nothing.
  const bad = await open(browser, server.url + '#icn&48=lots');
  assert.ok((await messages(bad)).includes("The link cannot be opened: '48=lots': 'lots' is not an integer from -2147483648 to 2147483647"));
  assert.ok(await bad.$eval('#tasks-section', (s) => s.hidden));
  await bad.close();
  await page.close();
});

test('the page works opened from its folder', async () => {
  const page = await open(browser, pathToFileURL(path.join(site, 'index.html')).href + '#nn');
  assert.equal(await text(page, '#main-totals'), kalmirCli('totals', '--config', 'nn').stdout.split('\n')[0]);
  await page.close();
});

test('the accessibility check finds no violation', async () => {
  const page = await open(browser, server.url);
  await chooseNodeType(page, 'Subarea');
  await fill(page, 'Max subarea number', 3);
  await page.setViewport({width: 1280, height: 1000});
  await page.evaluate(() => window.scrollTo(0, document.getElementById('totals-section').offsetTop - 8));
  const shot = process.env.KALMIR_SCREENSHOT || path.join(root, 'build-web/kalmir-browser-edition.png');
  await page.screenshot({path: shot});
  await page.addScriptTag({path: require.resolve('axe-core/axe.min.js')});
  const result = await page.evaluate(() => axe.run(document, {resultTypes: ['violations']}));
  const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  assert.deepEqual(found, []);
  await page.close();
});
