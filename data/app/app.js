// The host's browser page: the remote, the live log, learning a key and the event lists.
// Everything comes from the host's own routes on the same origin; nothing is fetched from
// anywhere else.
"use strict";

const HOLD_AFTER_MS = 450;       // a press held this long becomes a held key
const LONGEST_HOLD_MS = 30000;   // a held key is let go by the page after this long at most
const LEARN_SECONDS = 10;
const LEARN_POLL_MS = 250;
const STATUS_POLL_MS = 3000;
const LIVE_ROWS = 300;

const $ = (id) => document.getElementById(id);

// --- talking to the host -------------------------------------------------------------------

async function call(path, fields) {
  const options = { credentials: "same-origin", cache: "no-store" };
  if (fields) {
    options.method = "POST";
    options.headers = { "Content-Type": "application/x-www-form-urlencoded" };
    options.body = new URLSearchParams(fields).toString();
  }
  const response = await fetch(path, options);
  let body = {};
  try { body = await response.json(); } catch (e) { body = {}; }
  return { ok: response.ok, status: response.status, body };
}

// --- the status line -----------------------------------------------------------------------

let offline = false;

function showStatus(text, state) {
  const line = $("status");
  line.textContent = text;
  line.title = text;
  line.className = "status " + state;
}

function setOffline(isOffline) {
  if (isOffline === offline) return;
  offline = isOffline;
  if (offline) {
    showStatus("Offline: the host does not answer. Trying again…", "offline");
  } else {
    showStatus("Connected to the host.", "idle");
    loadRemote();
    loadEvents();
  }
}

async function watchHost() {
  try {
    const answer = await call("/host/status");
    setOffline(!answer.ok && answer.status >= 500);
    if (answer.ok) $("zone-row").hidden = answer.body.zonbo !== true;
  } catch (e) {
    setOffline(true);
  }
  setTimeout(watchHost, STATUS_POLL_MS);
}

// --- tabs ----------------------------------------------------------------------------------

function setUpTabs() {
  const tabs = Array.from(document.querySelectorAll('[role="tab"]'));
  const choose = (tab) => {
    for (const other of tabs) {
      const chosen = other === tab;
      other.setAttribute("aria-selected", String(chosen));
      other.tabIndex = chosen ? 0 : -1;
      $(other.getAttribute("aria-controls")).hidden = !chosen;
    }
  };
  tabs.forEach((tab, i) => {
    tab.addEventListener("click", () => choose(tab));
    tab.addEventListener("keydown", (e) => {
      const step = e.key === "ArrowRight" ? 1 : e.key === "ArrowLeft" ? -1 : 0;
      if (!step) return;
      const next = tabs[(i + step + tabs.length) % tabs.length];
      choose(next);
      next.focus();
      e.preventDefault();
    });
  });
}

// --- the remote ----------------------------------------------------------------------------

function zone() { return $("zone-row").hidden ? "0" : $("zone").value; }

function markKey(button, state) {
  button.classList.remove("sending", "held", "sent", "failed");
  if (state) button.classList.add(state);
}

async function sendOnce(button, protocol, command) {
  markKey(button, "sending");
  showStatus("Sending " + command + " (" + protocol + ")…", "sending");
  try {
    const answer = await call("/host/send", { protocol, command, zone: zone() });
    const line = answer.body.line || answer.body.error || ("The host answered " + answer.status + ".");
    const sent = answer.ok && answer.body.sent === true;
    markKey(button, sent ? "sent" : "failed");
    showStatus(line, sent ? "sent" : "failed");
  } catch (e) {
    markKey(button, "failed");
    showStatus("Not sent: the host does not answer.", "failed");
  }
}

// One key: a tap sends once, a press held past HOLD_AFTER_MS sends as a held key until it is
// released (or LONGEST_HOLD_MS has passed), and Enter or Space from the keyboard sends once.
function makeKey(protocol, command) {
  const button = document.createElement("button");
  button.type = "button";
  button.textContent = command;
  button.setAttribute("aria-label", command + ", " + protocol);
  let holdTimer = null;
  let giveUp = null;
  let holding = false;
  let pressed = false;
  let holdStart = null;  // the hold=start request: its stop is sent only once it is answered

  const stopHolding = async () => {
    holding = false;
    await holdStart;  // a stop that overtook its start would leave the key sending
    try {
      const answer = await call("/host/send", { protocol, command, hold: "stop" });
      if (!answer.ok) throw new Error(answer.body.error || "refused");
      markKey(button, "sent");
      showStatus("Released " + command + ".", "sent");
    } catch (e) {
      markKey(button, "failed");
      showStatus("The release did not reach the host.", "failed");
    }
  };
  // cancelled: the browser took the press back (a gesture, a scroll); a tap is then not sent.
  const release = async (cancelled) => {
    if (!pressed) return;
    pressed = false;
    clearTimeout(holdTimer);
    clearTimeout(giveUp);
    if (holding) return stopHolding();
    if (!cancelled) return sendOnce(button, protocol, command);
  };
  button.addEventListener("pointerdown", (e) => {
    if (e.button !== 0) return;
    pressed = true;
    button.setPointerCapture(e.pointerId);
    holdTimer = setTimeout(async () => {
      holding = true;
      markKey(button, "held");
      showStatus("Holding " + command + "…", "sending");
      holdStart = call("/host/send", { protocol, command, zone: zone(), hold: "start" })
        .catch(() => ({ ok: false, body: { error: "the host does not answer" } }));
      const answer = await holdStart;
      if (!answer.ok || answer.body.sent === false) {
        markKey(button, "failed");
        showStatus(answer.body.line || answer.body.error || "The held key was refused.", "failed");
      }
      if (holding) giveUp = setTimeout(() => release(false), LONGEST_HOLD_MS);
    }, HOLD_AFTER_MS);
  });
  button.addEventListener("pointerup", () => release(false));
  button.addEventListener("pointercancel", () => release(true));
  button.addEventListener("contextmenu", (e) => e.preventDefault());
  button.addEventListener("click", (e) => {
    if (e.detail === 0) sendOnce(button, protocol, command);  // keyboard
  });
  return button;
}

async function loadRemote() {
  const remote = $("remote");
  let answer;
  try {
    answer = await call("/host/commands");
  } catch (e) {
    return;
  }
  remote.replaceChildren();
  if (!answer.ok) {
    const note = document.createElement("p");
    note.className = "message failed";
    note.textContent = "The stored commands are not available: " +
      (answer.body.error || "the host answered " + answer.status + ".");
    remote.append(note);
    return;
  }
  for (const protocol of answer.body.protocols || []) {
    const commands = (protocol.commands || []).filter((c) => c.name !== "EMPTY");
    if (commands.length === 0) continue;
    const group = document.createElement("section");
    const heading = document.createElement("h3");
    heading.textContent = protocol.name;
    const keys = document.createElement("div");
    keys.className = "keys";
    keys.setAttribute("role", "group");
    keys.setAttribute("aria-label", protocol.name);
    for (const command of commands) keys.append(makeKey(protocol.name, command.name));
    group.append(heading, keys);
    remote.append(group);
  }
}

// --- the live log --------------------------------------------------------------------------

let livePaused = false;
let lastReceived = null;

function liveRow(kind, cls, text) {
  const row = document.createElement("li");
  row.className = cls;
  const label = document.createElement("span");
  label.className = "kind";
  label.textContent = kind;
  const what = document.createElement("span");
  what.textContent = text;
  const when = document.createElement("span");
  when.className = "when";
  when.textContent = new Date().toLocaleTimeString();
  row.append(label, what, when);
  return row;
}

function addLive(row) {
  const list = $("live");
  list.prepend(row);
  while (list.children.length > LIVE_ROWS) list.lastChild.remove();
}

function showReceived(entry) {
  const r = entry.received || {};
  const name = r.known ? r.protocol + "&" + r.command : "unknown " + (r.code || "");
  if (r.repeat > 0 && lastReceived && lastReceived.code === r.code) {
    lastReceived.counter.textContent = " ×" + (r.repeat + 1);
    return;
  }
  const row = liveRow("Received", "received", name + (r.echo ? " (our own send)" : ""));
  const counter = document.createElement("span");
  counter.className = "repeat";
  row.children[1].append(counter);
  lastReceived = { code: r.code, counter };
  addLive(row);
}

const LIVE_KINDS = {
  "received": showReceived,
  "input-event": (e) => addLive(liveRow("Input event", "event", e.id + " = " + e.value)),
  "output-fired": (e) => addLive(liveRow("Fired", "fired", e.id + " = " + e.value)),
  "sent": (e) => addLive(liveRow("Sent", "fired", (e.send ? e.send.protocol + "&" + e.send.command + ": " + e.send.line : e.value))),
  "input-error": (e) => addLive(liveRow("Error", "error", errorText(e))),
  "output-error": (e) => addLive(liveRow("Error", "error", errorText(e))),
};

function errorText(entry) {
  const e = entry.error || {};
  return (e.Procedure ? e.Procedure + ": " : "") + (e.Description || entry.value || "");
}

function showLiveState(text, state) {
  const badge = $("live-state");
  badge.textContent = text;
  badge.className = "badge " + state;
}

function connectLive() {
  if (!window.EventSource) return showLiveState("This browser has no live stream.", "offline");
  const source = new EventSource("/events");
  source.onopen = () => showLiveState("Live", "online");
  source.onerror = () => {
    // The browser connects again by itself; the page only says so meanwhile.
    showLiveState("Offline, reconnecting…", "offline");
  };
  for (const [kind, show] of Object.entries(LIVE_KINDS)) {
    source.addEventListener(kind, (message) => {
      if (livePaused) return;
      try { show(JSON.parse(message.data)); } catch (e) { /* a line we cannot read is left out */ }
    });
  }
}

function setUpLive() {
  $("live-pause").addEventListener("click", () => {
    livePaused = !livePaused;
    $("live-pause").setAttribute("aria-pressed", String(livePaused));
    $("live-pause").textContent = livePaused ? "Resume" : "Pause";
  });
  $("live-clear").addEventListener("click", () => {
    $("live").replaceChildren();
    lastReceived = null;
  });
  connectLive();
}

// --- learning a key ------------------------------------------------------------------------

let learnAttempt = 0;
let learnt = null;   // the stored command: { protocol, name }

// The samples as one polyline: a point at every level change, high marks up.
function drawWave(samples) {
  const svg = $("wave");
  svg.replaceChildren();
  if (!samples) return;
  const last = samples.lastIndexOf("1");
  const length = Math.max(last + 40, 1);
  const x = (i) => (i * 1000 / length).toFixed(2);
  const y = (level) => (level === "1" ? 15 : 85);
  let points = "0," + y("0");
  let level = "0";
  for (let i = 0; i < length && i < samples.length; i++) {
    if (samples[i] !== level) {
      points += " " + x(i) + "," + y(level) + " " + x(i) + "," + y(samples[i]);
      level = samples[i];
    }
  }
  points += " 1000," + y(level);
  const line = document.createElementNS("http://www.w3.org/2000/svg", "polyline");
  line.setAttribute("points", points);
  svg.append(line);
  svg.setAttribute("aria-label", "Waveform of the last key press, " + samples.length + " samples");
}

function showProtocols(protocols) {
  const select = $("store-protocol");
  const chosen = select.value;
  select.replaceChildren();
  for (const name of protocols || []) {
    const option = document.createElement("option");
    option.value = name;
    option.textContent = name;
    select.append(option);
  }
  if (chosen) select.value = chosen;
}

function showLearnt(state) {
  const key = state.key || {};
  drawWave(key.samples);
  $("learn-family").textContent = key.familyName || "–";
  $("learn-code").textContent = key.code || "–";
  $("learn-bits").textContent = key.bitCount ? String(key.bitCount) : "–";
  $("learn-verdict").textContent = key.verdict || "–";
  // The protocol of the same family is the likely home of a new key.
  const select = $("store-protocol");
  if (!key.known && Array.from(select.options).some((o) => o.value === key.familyName))
    select.value = key.familyName;
}

function learnDone(state) {
  $("learn-start").disabled = false;
  $("learn-cancel").disabled = true;
  const message = $("learn-message");
  message.textContent = state.message;
  const captured = state.phase === "captured";
  message.className = "message " + (captured ? "" : "failed");
  showStatus(captured ? "Key captured: " + state.message : state.message, captured ? "sent" : "failed");
}

async function pollLearn() {
  let answer;
  try {
    answer = await call("/host/learn");
  } catch (e) {
    setTimeout(pollLearn, LEARN_POLL_MS);
    return;
  }
  const state = answer.body;
  if (!answer.ok || state.attempt !== learnAttempt) return learnDone(state.error ? { message: state.error } : state);
  showProtocols(state.protocols);
  if (state.phase === "listening") return setTimeout(pollLearn, LEARN_POLL_MS);
  showLearnt(state);
  learnDone(state);
}

async function startLearn() {
  const answer = await call("/host/learn", { timeout: String(LEARN_SECONDS) }).catch(() => null);
  if (!answer || !answer.ok) {
    const text = answer ? answer.body.error || "The host refused the learn." : "The host does not answer.";
    return learnDone({ phase: "refused", message: text });
  }
  learnAttempt = answer.body.attempt;
  showProtocols(answer.body.protocols);
  $("learn-start").disabled = true;
  $("learn-cancel").disabled = false;
  $("learn-message").textContent = "Listening: press the key on your remote now.";
  $("learn-message").className = "message";
  showStatus("Learning: press the key on your remote.", "learning");
  setTimeout(pollLearn, LEARN_POLL_MS);
}

function setMessage(id, text, good) {
  const message = $(id);
  message.textContent = text;
  message.className = "message " + (good ? "sent" : "failed");
}

async function storeLearnt(e) {
  e.preventDefault();
  const protocol = $("store-protocol").value;
  const name = $("store-name").value;
  const answer = await call("/host/learn/store", { protocol, name })
    .catch(() => ({ ok: false, body: { message: "The host does not answer." } }));
  const text = answer.body.message || answer.body.error || "Not stored.";
  setMessage("store-message", text, answer.ok);
  showStatus(text, answer.ok ? "sent" : "failed");
  if (!answer.ok) return;
  learnt = { protocol, name: name.trim() };
  $("map-form").hidden = false;
  $("map-id").value = learnt.name;
  $("map-name").value = learnt.name;
  loadRemote();
}

async function mapLearnt(e) {
  e.preventDefault();
  if (!learnt) return;
  const answer = await call("/host/events", {
    plugin: "input", id: $("map-id").value, name: $("map-name").value,
    description: $("map-description").value, protocol: learnt.protocol, command: learnt.name,
  }).catch(() => ({ ok: false, body: { error: "The host does not answer." } }));
  const added = answer.ok && answer.body.result === 1;
  const text = added ? "Input event " + answer.body.id + " added for " + answer.body.value + "."
    : answer.body.error || editorText(answer.body);
  setMessage("map-message", text, added);
  showStatus(text, added ? "sent" : "failed");
  if (added) loadEvents();
}

function editorText(body) {
  if (body.problem) return "The event editor refused it: " + body.problem;
  if (body.result === 2) return "The event editor was left with Cancel: its lists lack that command.";
  return "The event editor did not save the event.";
}

function setUpLearn() {
  $("learn-start").addEventListener("click", startLearn);
  $("learn-cancel").addEventListener("click", async () => {
    const answer = await call("/host/learn/cancel", {}).catch(() => null);
    if (answer && answer.ok) learnDone(answer.body);
  });
  $("store-form").addEventListener("submit", storeLearnt);
  $("map-form").addEventListener("submit", mapLearnt);
}

// --- the event lists -----------------------------------------------------------------------

async function loadEventList(plugin) {
  const list = $("events-" + plugin);
  const answer = await call("/host/events?plugin=" + plugin).catch(() => null);
  if (!answer) return;
  list.replaceChildren();
  if (!answer.ok) {
    const item = document.createElement("li");
    item.textContent = answer.body.error || "Not available.";
    list.append(item);
    return;
  }
  const rows = answer.body.rows || (answer.body.ids || []).map((id) => ({ id, name: id }));
  for (const row of rows) list.append(eventItem(plugin, row));
  if (rows.length === 0) {
    const none = document.createElement("li");
    none.className = "hint";
    none.textContent = "No events yet.";
    list.append(none);
  }
}

// One event: what it is, and its buttons. Enable, Disable and Delete go through the plug-in's
// own editor and delete member, whose messages are shown.
function eventItem(plugin, row) {
  const item = document.createElement("li");
  const what = document.createElement("span");
  what.className = "what" + (row.enabled === false ? " off" : "");
  const zone = row.zone && row.zone !== "0" ? ", zone " + row.zone : "";
  what.textContent = row.name + (row.command ? " — " + row.command + zone : "") +
    (row.enabled === false ? " (disabled)" : "") + " [" + row.id + "]";
  item.append(what);
  if (row.command !== undefined) {
    const toggle = document.createElement("button");
    toggle.type = "button";
    toggle.textContent = row.enabled ? "Disable" : "Enable";
    toggle.setAttribute("aria-label", toggle.textContent + " " + plugin + " event " + row.name);
    toggle.addEventListener("click", () => changeEvent(plugin, row, !row.enabled));
    item.append(toggle);
  }
  const remove = document.createElement("button");
  remove.type = "button";
  remove.textContent = "Delete";
  remove.setAttribute("aria-label", "Delete " + plugin + " event " + row.name);
  remove.addEventListener("click", async () => {
    const done = await call("/host/events/delete", { plugin, id: row.id }).catch(() => null);
    const ok = done && done.ok && done.body.result === 1;
    const text = ok ? "Event " + row.id + " deleted." : (done && done.body.error) || "Event " + row.id + " was not deleted.";
    setMessage("events-message", text, ok);
    loadEventList(plugin);
  });
  item.append(remove);
  return item;
}

async function changeEvent(plugin, row, enabled) {
  const split = row.command.indexOf("&");
  const answer = await call("/host/events/change", {
    plugin, id: row.id, name: row.name, description: row.description || "",
    protocol: row.command.slice(0, split), command: row.command.slice(split + 1),
    zone: row.zone || "0", enabled: enabled ? "1" : "0",
  }).catch(() => ({ ok: false, body: { error: "The host does not answer." } }));
  const ok = answer.ok && answer.body.result === 1;
  setMessage("events-message", ok ? "Event " + row.name + (enabled ? " enabled." : " disabled.")
    : answer.body.error || editorText(answer.body), ok);
  loadEventList(plugin);
}

function loadEvents() {
  loadEventList("input");
  loadEventList("output");
}

// --- importing a remote definition -----------------------------------------------------------

let importText = null;

async function runImport(dryRun) {
  const fields = { file: importText };
  const query = new URLSearchParams({ format: $("import-format").value });
  if ($("import-name").value.trim()) query.set("name", $("import-name").value.trim());
  if ($("import-clash").value) query.set("clash", $("import-clash").value);
  if (dryRun) query.set("dry-run", "1");
  const answer = await call("/host/import?" + query.toString(), fields)
    .catch(() => ({ ok: false, status: 0, body: { error: "The host does not answer." } }));
  const body = answer.body;
  const lines = [];
  for (const w of body.written || []) {
    lines.push("[" + w.section + "] from " + w.source);
    for (const d of w.decisions || []) lines.push("  " + d);
    for (const b of w.leftOut || []) lines.push("  left out: button \"" + b.button + "\": " + b.reason);
    if (w.text) lines.push(w.text);
  }
  for (const r of body.refused || []) lines.push("Refused: " + r);
  $("import-result").textContent = lines.join("\n");
  const good = answer.ok;
  const text = body.error ? body.error
    : dryRun ? (good ? "Dry run: nothing written yet. Import writes what is shown." : "The dry run found refusals.")
    : (body.saved ? "Imported and saved." : "Nothing was written.");
  setMessage("import-message", text, good);
  $("import-write").disabled = !(dryRun && good);
  if (!dryRun && good) loadRemote();
}

function setUpImport() {
  $("import-file").addEventListener("change", async () => {
    const file = $("import-file").files[0];
    importText = file ? await file.text() : null;
    $("import-write").disabled = true;
  });
  $("import-form").addEventListener("submit", (e) => {
    e.preventDefault();
    if (importText !== null) runImport(true);
  });
  $("import-write").addEventListener("click", () => runImport(false));
}

// --- start ---------------------------------------------------------------------------------

document.addEventListener("DOMContentLoaded", () => {
  setUpTabs();
  setUpLive();
  setUpLearn();
  setUpImport();
  loadRemote();
  loadEvents();
  showStatus("Connected to the host.", "idle");
  watchHost();
});
