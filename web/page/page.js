// The page of the browser edition. It decides nothing about an estimate: every entry goes to
// the core (Page.entry, the core's FinishEntry), and the page shows what comes back: limits,
// values, availability, range messages, the equation line and the totals lines the core
// refreshed. Every text comes from the core's resources (Page.texts).
'use strict';

(function () {
  const INT32_MAX = 2147483647;
  const $ = (id) => document.getElementById(id);

  let core = null;   // the core's Page
  let texts = null;  // the page's texts
  let config = 0;    // the node type of the estimate shown, 0 before one is chosen
  const fields = new Map();  // field number -> Field
  const infoLines = new Map();  // field number -> the equation line of its form

  // "%s" and "%d" filled in turn, as the core's own texts take them.
  function fill(format, ...args) {
    let i = 0;
    return format.replace(/%l?[sd]/g, () => String(args[i++]));
  }

  function say(text) {
    const log = $('messages');
    const empty = log.querySelector('.empty');
    if (empty) empty.remove();
    const p = document.createElement('p');
    p.textContent = text;
    log.append(p);
    while (log.childElementCount > 50) log.firstElementChild.remove();
  }

  function sayRangeMessage(m) {
    say(m.title + ': ' + m.text + ' ' + m.holds);
  }

  // One numeric field, with the notifications of the desktop program's spin button: every
  // keystroke that changes the value is typing; an arrow step, the focus coming in and
  // leaving finish the entry.
  class Field {
    constructor(n, input, label, limits) {
      this.n = n;
      this.input = input;
      this.label = label;
      this.limits = limits;
      this.shown = 0;        // the value of the last notification
      this.typedFrom = null; // the value before the typing began, while the typed entry is open
      this.hold = false;
      this.lower = 0;
      this.upper = 0;
      input.addEventListener('beforeinput', (e) => {
        if (e.data && /[^0-9]/.test(e.data)) e.preventDefault();
      });
      input.addEventListener('input', () => this.typed());
      input.addEventListener('keydown', (e) => this.key(e));
      input.addEventListener('focus', () => this.finished('set'));
      input.addEventListener('blur', () => {
        if (!/^[0-9]+$/.test(input.value)) this.display(this.shown);
        this.finished('left');
      });
    }

    display(v) {
      this.input.value = String(v);
      this.input.setAttribute('aria-valuenow', String(v));
    }

    // A value the core gave the field.
    showValue(v) {
      this.display(v);
      this.shown = v;
      this.typedFrom = null;
    }

    setLimits(l) {
      this.lower = l.min;
      this.upper = Math.max(l.min, l.max);
      this.input.setAttribute('aria-valuemin', String(l.min));
      this.input.setAttribute('aria-valuemax', String(this.upper));
      this.limits.textContent = l.description;
    }

    setEnabled(on) {
      this.input.disabled = !on;
      this.label.classList.toggle('unavailable', !on);
      this.limits.classList.toggle('unavailable', !on);
    }

    typed() {
      const text = this.input.value;
      if (text === '') return;  // nothing to read yet
      if (!/^[0-9]+$/.test(text) || Number(text) > INT32_MAX) {
        this.display(this.shown);  // a keystroke no count can take
        return;
      }
      const v = Number(text);
      this.input.setAttribute('aria-valuenow', text);
      if (v === this.shown) return;
      if (this.typedFrom === null) this.typedFrom = this.shown;
      this.shown = v;
      entry(this, 'typing', v);
    }

    finished(way) {
      if (/^[0-9]+$/.test(this.input.value) && Number(this.input.value) <= INT32_MAX)
        this.shown = Number(this.input.value);
      this.hold = false;
      entry(this, way, this.shown);
      if (!this.hold) this.typedFrom = null;
      this.hold = false;
    }

    step(by) {
      const target = Math.min(Math.max(this.shown + by, this.lower), this.upper);
      if (target !== this.shown) this.display(target);
      this.finished(by > 0 ? 'up' : 'down');
    }

    key(e) {
      const steps = {ArrowUp: 1, ArrowDown: -1, PageUp: 10, PageDown: -10};
      if (e.key in steps && !e.altKey && !e.ctrlKey && !e.metaKey) {
        e.preventDefault();
        this.step(steps[e.key]);
      } else if (e.key === 'Enter') {
        // Enter leaves the field as Tab does.
        e.preventDefault();
        focusNext(this.input);
      }
    }
  }

  function focusNext(from) {
    const order = [...document.querySelectorAll('#forms input:not([disabled])')];
    const next = order[order.indexOf(from) + 1];
    if (next) next.focus();
    else from.blur();
  }

  function typedEntries() {
    const flat = [];
    for (const f of fields.values()) if (f.typedFrom !== null) flat.push(f.n, f.typedFrom);
    return flat;
  }

  // An entry of a field, finished (or followed) by the core, and what it changed shown.
  function entry(field, way, shown) {
    const changes = JSON.parse(core.entry(field.n, way, shown, typedEntries()));
    show(changes);
    if (changes.checkAfterLeaving) {
      if (changes.holdEntry) field.hold = true;
      // The check waits until the focus has moved on.
      setTimeout(() => show(JSON.parse(core.entry(field.n, 'afterLeaving', null, typedEntries()))), 0);
    }
  }

  function show(changes) {
    for (const l of changes.limits || []) fields.get(l.n)?.setLimits(l);
    // The values before the availability, so that a field closed while it has the focus
    // leaves with the value the rules gave it.
    for (const v of changes.values || []) fields.get(v.n)?.showValue(v.value);
    for (const f of changes.enabled || []) fields.get(f.n)?.setEnabled(f.enabled);
    if (changes.lineField >= 0) {
      const line = infoLines.get(changes.lineField);
      if (line) line.textContent = changes.line;
    }
    if (changes.lines) showLines(changes.lines);
    if (changes.link !== undefined) showLink(changes.link);
    for (const m of changes.messages || []) sayRangeMessage(m);
  }

  // The totals lines the core refreshed, each once.
  function showLines(lines) {
    if (lines.main !== undefined) $('main-totals').textContent = lines.main;
    for (const [frame, text] of Object.entries(lines.status || {})) {
      const status = $('status-' + frame);
      if (status) status.textContent = text;
    }
    if (lines.breakdown) showBreakdown(lines.breakdown);
  }

  function cell(tag, text, scope) {
    const c = document.createElement(tag);
    c.textContent = text;
    if (scope) c.scope = scope;
    return c;
  }

  function showBreakdown(b) {
    const rows = $('breakdown-rows');
    rows.replaceChildren();
    for (const r of b.storage) {
      const tr = document.createElement('tr');
      tr.append(cell('th', r.line ? r.group + ' ' + r.line : r.group, 'row'),
                cell('td', r.common), cell('td', r.private));
      rows.append(tr);
    }
    const dasd = $('dasd-rows');
    dasd.replaceChildren();
    for (const r of b.dasd) {
      const tr = document.createElement('tr');
      tr.append(cell('th', r[0], 'row'), ...r.slice(1).map((t) => cell('td', t)));
      dasd.append(tr);
    }
  }

  function showLink(link) {
    const href = '#' + link;
    $('link').href = href;
    if (location.hash !== href) history.replaceState(null, '', href);
  }

  function buildForms(state) {
    fields.clear();
    infoLines.clear();
    const forms = $('forms');
    forms.replaceChildren();
    const list = $('task-list');
    list.replaceChildren();
    for (const form of state.forms) {
      const id = 'task-' + form.frame;
      const li = document.createElement('li');
      const a = document.createElement('a');
      a.href = '#' + state.link;
      a.textContent = form.name;
      a.addEventListener('click', (e) => {
        e.preventDefault();
        $(id).scrollIntoView();
        $(id).querySelector('input:not([disabled])')?.focus();
      });
      li.append(a);
      list.append(li);

      const section = document.createElement('section');
      section.id = id;
      section.className = 'task';
      section.setAttribute('aria-labelledby', id + '-heading');
      const h3 = document.createElement('h3');
      h3.id = id + '-heading';
      h3.textContent = form.name;
      h3.title = form.title;
      const status = document.createElement('p');
      status.className = 'status';
      const statusLabel = document.createElement('span');
      statusLabel.textContent = texts.taskTotalsLabel + ' ';
      const statusLine = document.createElement('span');
      statusLine.id = 'status-' + form.frame;
      statusLine.textContent = form.status;
      status.append(statusLabel, statusLine);
      const body = document.createElement('div');
      body.className = 'fields';
      const info = document.createElement('p');
      info.className = 'info';
      info.id = id + '-info';
      for (const row of form.rows) {
        if (row.kind === 'question') body.append(question(row, state));
        else body.append(fieldRow(row));
        infoLines.set(row.n, info);
      }
      section.append(h3, status, body, info);
      forms.append(section);
    }
    for (const f of state.fields) {
      const field = fields.get(f.n);
      if (!field) continue;
      field.setLimits(f);
      field.showValue(f.value);
      field.setEnabled(f.enabled);
    }
  }

  function fieldRow(row) {
    const div = document.createElement('div');
    div.className = row.indented ? 'row indented' : 'row';
    const label = document.createElement('label');
    label.htmlFor = 'field-' + row.n;
    label.id = 'label-' + row.n;
    label.textContent = row.label;
    const input = document.createElement('input');
    input.type = 'text';
    input.id = 'field-' + row.n;
    input.inputMode = 'numeric';
    input.autocomplete = 'off';
    input.spellcheck = false;
    input.setAttribute('role', 'spinbutton');
    input.setAttribute('aria-describedby', 'limits-' + row.n);
    const limits = document.createElement('span');
    limits.className = 'limits';
    limits.id = 'limits-' + row.n;
    div.append(label, input, limits);
    fields.set(row.n, new Field(row.n, input, label, limits));
    return div;
  }

  function question(row, state) {
    const set = document.createElement('fieldset');
    set.className = 'question';
    const legend = document.createElement('legend');
    legend.textContent = row.label;
    set.append(legend);
    const value = state.fields.find((f) => f.n === row.n)?.value ?? 0;
    for (const [answer, text] of [[0, row.no], [1, row.yes]]) {
      const input = document.createElement('input');
      input.type = 'radio';
      input.name = 'field-' + row.n;
      input.id = 'field-' + row.n + '-' + answer;
      input.checked = value === answer;
      input.addEventListener('change', () => {
        if (input.checked) show(JSON.parse(core.entry(row.n, 'set', answer, typedEntries())));
      });
      const label = document.createElement('label');
      label.htmlFor = input.id;
      label.textContent = text;
      set.append(input, label);
    }
    return set;
  }

  // The estimate the core holds now, shown whole.
  function showEstimate() {
    const state = JSON.parse(core.forms());
    config = state.config;
    for (const radio of document.querySelectorAll('#node-type input')) radio.checked = Number(radio.value) === config;
    $('config-line').textContent = state.configLine;
    $('main-totals').textContent = state.main;
    showBreakdown(state.breakdown);
    buildForms(state);
    showLink(state.link);
    for (const id of ['totals-section', 'tasks-section', 'files-section']) $(id).hidden = false;
    if (!performance.getEntriesByName('kalmir-first-totals').length) performance.mark('kalmir-first-totals');
  }

  // What a load said: its error, or its warnings and the range messages of the forms shown.
  function loaded(result, done) {
    if (result.status !== 0) {
      say(result.error);
      return false;
    }
    for (const w of result.warnings) say(w);
    showEstimate();
    for (const m of result.messages || []) sayRangeMessage(m);
    if (done) say(done);
    return true;
  }

  function chooseNodeType(code, radio) {
    if (code === config) return;
    if (config !== 0 && core.anyValueDiffersFromDefault()) {
      const name = texts.nodeTypes.find((t) => t.code === code).name;
      if (!window.confirm(fill(texts.newNodeTypeQuestion, name))) {
        for (const r of document.querySelectorAll('#node-type input')) r.checked = Number(r.value) === config;
        return;
      }
    }
    loaded(JSON.parse(core.start(code)));
    radio.focus();
  }

  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], {type}));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  async function openFile(input) {
    const file = input.files[0];
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    input.value = '';
    const result = JSON.parse(core.load(config, '', file.name, bytes, true, true));
    if (!loaded(result, fill(texts.opened, file.name))) say(fill(texts.notOpened, file.name));
  }

  function save() {
    const bytes = core.save();
    download(bytes, texts.saveName, 'application/octet-stream');
    say(fill(texts.saved, texts.saveName, bytes.length));
  }

  function report() {
    const kind = ($('report-breakdown').checked ? 1 : 0) + ($('report-summary').checked ? 2 : 0);
    const now = new Date();
    const r = core.report(kind, $('report-description').value, now.getFullYear(), now.getMonth() + 1,
                          now.getDate(), now.getHours(), now.getMinutes());
    if (r.error !== undefined) {
      say(r.error);
      return;
    }
    download(r.bytes, r.name, 'text/plain');
    say(fill(texts.reportWritten, r.name));
  }

  async function copyLink() {
    const url = new URL($('link').getAttribute('href'), location.href).href;
    try {
      await navigator.clipboard.writeText(url);
      say(texts.linkCopied);
    } catch {
      say(texts.linkNotCopied);
    }
  }

  function openLink(hash) {
    return loaded(JSON.parse(core.openLink(hash)), texts.linkOpened);
  }

  function setTexts() {
    document.title = texts.appName;
    $('app-name').textContent = texts.appName;
    $('version').textContent = texts.appName + ' ' + texts.edition + ', ' + texts.version + '. ' +
                               texts.notice.join(' ');
    $('node-type-heading').textContent = texts.nodeTypeHeading;
    $('node-type-question').textContent = texts.nodeTypeQuestion;
    const group = $('node-type');
    for (const t of texts.nodeTypes) {
      const p = document.createElement('p');
      const radio = document.createElement('input');
      radio.type = 'radio';
      radio.name = 'node-type';
      radio.id = 'node-type-' + t.code;
      radio.value = String(t.code);
      radio.addEventListener('change', () => {
        if (radio.checked) chooseNodeType(t.code, radio);
      });
      const label = document.createElement('label');
      label.htmlFor = radio.id;
      label.textContent = t.text;
      p.append(radio, ' ', label);
      group.append(p);
    }
    $('totals-heading').textContent = texts.totalsHeading;
    $('breakdown-title').textContent = texts.breakdownTitle;
    texts.breakdownHead.forEach((t, i) => { $('breakdown-head-' + i).textContent = t; });
    $('dasd-title').textContent = texts.dasdTitle;
    $('dasd-head').replaceChildren(...texts.dasdHead.map((t) => cell('th', t, 'col')));
    $('tasks-heading').textContent = texts.tasksHeading;
    $('files-heading').textContent = texts.filesHeading;
    $('open-file-label').textContent = texts.openFile;
    $('save').textContent = texts.saveButton;
    $('report-legend').textContent = texts.report.legend;
    $('report-breakdown-label').textContent = texts.report.breakdown;
    $('report-summary-label').textContent = texts.report.summary;
    $('report-description-label').textContent = texts.report.description;
    $('report-button').textContent = texts.reportButton;
    $('link').textContent = texts.linkLabel;
    $('copy-link').textContent = texts.linkCopy;
    $('desktop-only').textContent = texts.desktopOnly;
    $('messages-heading').textContent = texts.messagesHeading;
    const empty = document.createElement('p');
    empty.className = 'empty';
    empty.textContent = texts.noMessages;
    $('messages').append(empty);
  }

  async function main() {
    const module = await KalmirModule();
    core = new module.Page();
    texts = JSON.parse(core.texts());
    setTexts();
    $('loading').remove();
    $('node-type-section').hidden = false;
    $('messages-section').hidden = false;
    $('open-file').addEventListener('change', (e) => openFile(e.target));
    $('save').addEventListener('click', save);
    $('report-button').addEventListener('click', report);
    $('copy-link').addEventListener('click', copyLink);
    window.addEventListener('hashchange', () => openLink(location.hash));
    if (location.hash.length > 1) openLink(location.hash);
    document.documentElement.dataset.ready = 'true';
  }

  $('loading').textContent = 'KALMIR';
  main().catch((e) => {
    $('loading').textContent = String(e);
    document.documentElement.dataset.ready = 'failed';
  });
})();
