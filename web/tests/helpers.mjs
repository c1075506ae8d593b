// What the tests of the browser edition share: where the site, kalmir-cli and the fixtures are,
// the core loaded in node, and the page served and driven in headless Chromium.
import {createRequire} from 'node:module';
import {execFileSync} from 'node:child_process';
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const fixtures = path.join(root, 'tests/fixtures');
export const site = process.env.KALMIR_SITE || path.join(root, 'build-web/site');
export const cli = process.env.KALMIR_CLI || path.join(root, 'build/estimator/cli/kalmir-cli');
const require = createRequire(import.meta.url);

// The page's engine in node.
export async function loadCore() {
  const KalmirModule = require(path.join(site, 'kalmir.js'));
  return KalmirModule();
}

const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css'};

// The site served on 127.0.0.1 at a free port, as any static file server serves it.
export async function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close()};
}

// The chromium on PATH (or CHROMIUM), as a user has it.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to the browser to use)');
}

// Headless Chromium with a new empty profile, no connection of its own to anywhere.
export async function launch() {
  const {default: puppeteer} = await import('puppeteer-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kalmir-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-dev-shm-usage', `--user-data-dir=${profile}`];
  // Chromium starts as root only without its sandbox; the users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, args});
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// A page of the site, once it says it is ready.
export async function open(browser, url) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  page.on('requestfailed', (r) => problems.push('request failed: ' + r.url()));
  page.problems = problems;
  await page.goto(url);
  await page.waitForSelector('html[data-ready]');
  const ready = await page.$eval('html', (h) => h.dataset.ready);
  if (ready !== 'true') throw new Error('the page did not start: ' + problems.join('; '));
  return page;
}
