// The page's engine (the core compiled to WebAssembly) against the native kalmir-cli, byte for
// byte: the totals as text and JSON, the field list, the warnings and errors of the same inputs,
// the saved user data file and the reports.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fixtures, cli, loadCore} from './helpers.mjs';

const core = await loadCore();
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kalmir-parity-'));
process.on('exit', () => fs.rmSync(work, {recursive: true, force: true}));

const codes = {en: 1, nn: 2, subarea: 3, icn: 4, mdh: 5};
const typical = ['2=60', '48=200', '50=4000', '65=10', '66=3', '67=12', '125=1', '126=40', '100=5000', '140=2000'];
const outOfRange = ['2=1', '3=999999', '48=-5', '140=500', '51=99999999', '22=70000', '17=4', '126=3'];

// A saved estimate of the CLI's to open again.
const saved = path.join(work, 'saved.dat');
spawnSync(cli, ['save', '--config', 'icn', '--set', '48=150', '--set', '14=30', '-o', saved]);

// Each case: the node type, the --set values and a data file (a fixture, or one written here).
const cases = [];
for (const node of Object.keys(codes)) {
  cases.push({name: `${node} at its defaults`, node, set: []});
  cases.push({name: `${node} with typical values`, node, set: typical});
  cases.push({name: `${node} with values out of range`, node, set: outOfRange});
}
for (const set of [['999=1'], ['48=abc'], ['125=2'], ['48'], ['48=2147483648'], ['+48=1']])
  cases.push({name: `nn with --set ${set[0]}`, node: 'nn', set, refused: true});
for (const f of fs.readdirSync(path.join(fixtures, 'host_data')))
  cases.push({name: `capture ${f}`, node: 'nn', file: path.join(fixtures, 'host_data', f)});
for (const f of fs.readdirSync(path.join(fixtures, 'user_data')))
  cases.push({name: `user data ${f}`, node: 'en', file: path.join(fixtures, 'user_data', f)});
cases.push({name: 'a saved estimate', node: 'nn', file: saved});
cases.push({name: 'a saved estimate with values', node: 'icn', file: saved, set: ['2=70', '46=12']});
const garbage = path.join(work, 'notes.txt');
fs.writeFileSync(garbage, 'not a capture\n');
cases.push({name: 'a file of neither kind', node: 'nn', file: garbage});
const truncated = path.join(work, 'truncated.dat');
fs.writeFileSync(truncated, fs.readFileSync(saved).subarray(0, 9000));
cases.push({name: 'a truncated user data file', node: 'nn', file: truncated});

function runCli(args, c, env = {}) {
  const input = [];
  if (c.file) {
    const isUserData = fs.readFileSync(c.file).subarray(0, 4).toString('latin1') === 'DATA';
    input.push(isUserData ? '--user-data' : '--host-data', path.basename(c.file));
  }
  input.push('--config', c.node);
  for (const s of c.set || []) input.push('--set', s);
  const r = spawnSync(cli, [...args, ...input], {
    cwd: c.file ? path.dirname(c.file) : work,
    env: {...process.env, ...env},
  });
  return {status: r.status, stdout: r.stdout.toString('latin1'), stderr: r.stderr.toString('latin1')};
}

// The page's load of the same inputs, with what kalmir-cli would have printed to standard error.
function load(page, c, showForms = false) {
  const bytes = c.file ? fs.readFileSync(c.file) : new Uint8Array();
  const r = JSON.parse(page.load(codes[c.node], (c.set || []).join('\n'), c.file ? path.basename(c.file) : '',
                                 bytes, Boolean(c.file), showForms));
  const stderr = r.warnings.map((w) => `kalmir-cli: warning: ${w}\n`).join('') +
                 (r.error ? `kalmir-cli: ${r.error}\n` : '');
  return {status: r.status, stderr: Buffer.from(stderr, 'utf8').toString('latin1')};
}

const latin1 = (s) => Buffer.from(s, 'utf8').toString('latin1');

for (const c of cases) {
  test(`totals, JSON, fields, warnings and errors: ${c.name}`, () => {
    const page = new core.Page();
    const got = load(page, c);
    for (const [args, output] of [[['totals'], (p) => p.totals(false)],
                                  [['totals', '--json'], (p) => p.totals(true)],
                                  [['fields', '--json'], (p) => p.fields(true)]]) {
      const want = runCli(args, c);
      assert.equal(got.status, want.status, `${args.join(' ')}: the exit status`);
      assert.equal(got.stderr, want.stderr, `${args.join(' ')}: the warnings and errors`);
      if (want.status === 0) assert.equal(latin1(output(page)), want.stdout, `${args.join(' ')}: the output`);
    }
    page.delete();
  });
}

function assertSavedAsCli(page, c) {
  const out = path.join(work, 'out.dat');
  fs.rmSync(out, {force: true});
  const want = runCli(['save', '-o', out], c);
  assert.equal(want.status, 0, c.name);
  const bytes = page.save();
  assert.equal(bytes.length, 18905);
  assert.deepEqual(Buffer.from(bytes), fs.readFileSync(out), c.name);
}

// Typing a value into field n a digit at a time and leaving it, as the page reports it.
function type(page, n, value) {
  const before = JSON.parse(page.forms()).fields.find((f) => f.n === n).value;
  page.entry(n, 'set', before, []);
  for (let i = 1; i <= String(value).length; i++)
    page.entry(n, 'typing', Number(String(value).slice(0, i)), [n, before]);
  const left = JSON.parse(page.entry(n, 'left', value, [n, before]));
  if (left.checkAfterLeaving) page.entry(n, 'afterLeaving', null, left.holdEntry ? [n, before] : []);
}

test('saving gives the bytes of kalmir-cli save, with the forms shown and after entries', () => {
  for (const c of cases.filter((c) => !c.refused && !(c.file && load(new core.Page(), c).status !== 0))) {
    for (const showForms of [false, true]) {
      const page = new core.Page();
      load(page, c, showForms);
      assertSavedAsCli(page, c);
      page.delete();
    }
  }
  // Entries in the forms: kalmir-cli gets the values they left.
  for (const [node, file, entries] of [['nn', null, [[48, 200], [50, 4000], [66, 0], [2, 60]]],
                                       ['en', null, [[14, 30], [17, 0], [109, 12], [3, 10]]], ['nn', null, [[140, 500], [100, 3000]]],
                                       ['icn', saved, [[5, 0], [48, 20], [49, 15]]],
                                       ['subarea', null, [[22, 300], [47, 256], [120, 2]]]]) {
    const page = new core.Page();
    const c = {name: `${node} after entries`, node, file, set: []};
    load(page, c, true);
    for (const [n, v] of entries) type(page, n, v);
    const now = JSON.parse(page.forms()).fields;
    const fresh = new core.Page();
    load(fresh, c);
    const was = JSON.parse(fresh.forms()).fields;
    c.set = now.filter((f) => f.value !== was.find((w) => w.n === f.n).value).map((f) => `${f.n}=${f.value}`);
    assert.ok(c.set.length > 0);
    assertSavedAsCli(page, c);
    page.delete();
    fresh.delete();
  }
});

test('reports are the bytes of kalmir-cli report, with the description and a fixed clock', () => {
  const epoch = 1700000000;
  const t = new Date(epoch * 1000);
  const kinds = {breakdown: 1, summary: 2, both: 3};
  for (const c of cases.filter((c) => !c.file && !c.refused)) {
    for (const [kind, code] of Object.entries(kinds)) {
      const description = 'Plan für Knoten ' + c.node;
      const page = new core.Page();
      load(page, c);
      const r = spawnSync(cli, ['report', '--kind', kind, '--description', description, '--config', c.node,
                                ...c.set.flatMap((s) => ['--set', s])],
                          {env: {...process.env, SOURCE_DATE_EPOCH: String(epoch)}});
      const got = page.report(code, description, t.getUTCFullYear(), t.getUTCMonth() + 1, t.getUTCDate(),
                              t.getUTCHours(), t.getUTCMinutes());
      assert.equal(got.error, undefined);
      assert.deepEqual(Buffer.from(got.bytes), r.stdout, `${c.name}, ${kind}`);
      page.delete();
    }
  }
});

test('a description with a control character is refused with the reason', () => {
  const page = new core.Page();
  page.start(2);
  const r = page.report(3, 'plan\fnext', 2024, 1, 2, 3, 4);
  assert.match(r.error, /U\+000C, at character 5/);
  assert.equal(r.bytes, undefined);
  page.delete();
});
