// Loads the web page of a WASI build in headless Chromium, driven over its
// DevTools protocol (--remote-debugging-pipe), and checks it, or shows it:
//   node check_page.mjs CHECK BUILD PROGRAM SCRATCH [OPTION...]
// The page (BUILD's hamming.html and codeword.js) runs in a copy under
// SCRATCH with PROGRAM as its hamming.wasm, after each --plant FILE|FROM|TO
// has replaced FROM with TO in that file (it must be there, once; "%3B" is a
// semicolon, which a CMake list cannot hold), so that a control runs the same
// check on a planted page. The page is read once it
// says it is done (its body's data-state), however long the module takes.
// CHECK is one of:
//   line EXPECTED        standard output is file EXPECTED's bytes, standard
//                        error empty, the status 0
//   failure ERRORS CODE  standard error is text ERRORS, the status CODE
//   picture MESSAGE      each cell is the line's bit, in rows of 16 (8 on a
//                        phone), with its character; the line carries
//                        MESSAGE, and each character shows its code and
//                        positions; cells of 24 px on a phone; the line
//                        wraps between terms; in a dark scheme too
//   flips                each single flip, and flips of two, three and four:
//                        the syndrome in binary, the checks, the position
//                        marked and named, and what a decoder gives
//   address              the flips kept in the address (#flip=37,90)
//   access               landmarks, the grid's name, one Tab stop, the arrow
//                        keys, and the focus ring and flip mark's contrast
//   screen               after a tap, the verdict on screen with the cell,
//                        at 1280x900 and at 390x844
//   refuses              lines that are no program's polynomial show why,
//                        and no picture
//   screenshot PNG FLIPS [WIDTHxHEIGHT]
//                        writes the page, as a reader sees it, into PNG, with
//                        the positions FLIPS ("37,90") flipped: the whole
//                        page 1280 pixels wide, or that screen, scrolled to
//                        the first flip
//   timing               prints its load and first paint, in milliseconds
// Exits 0 when the check passes, 1 with what it found when it fails, and 2
// when the page could not be checked.
import { spawn } from "node:child_process";
import {
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, join, resolve } from "node:path";

const usage =
  "usage: node check_page.mjs CHECK BUILD PROGRAM SCRATCH [OPTION...] [--plant FILE|FROM|TO]...";
const stop = (status, message) => {
  console.log(message);
  process.exit(status);
};
const plants = [],
  positional = [];
for (let i = 2; i < process.argv.length; ++i) {
  if (process.argv[i] === "--plant")
    plants.push(process.argv[++i].split("|").map(decodeURIComponent));
  else positional.push(process.argv[i]);
}
if (positional.length < 4) stop(2, usage);
const [check, build, program, scratch] = positional
  .slice(0, 4)
  .map((path, i) => (i ? resolve(path) : path));
const args = positional.slice(4);

// The page and its module, planted as asked.
rmSync(scratch, { recursive: true, force: true });
mkdirSync(scratch, { recursive: true });
for (const file of ["hamming.html", "codeword.js"])
  copyFileSync(join(build, file), join(scratch, file));
copyFileSync(program, join(scratch, "hamming.wasm"));
for (const [file, from, to] of plants) {
  const text = readFileSync(join(scratch, file), "utf8");
  if (text.split(from).length !== 2) stop(2, `the plant '${from}' is not in ${file} once`);
  writeFileSync(join(scratch, file), text.replace(from, to));
}

const chromium = (process.env.PATH || "")
  .split(delimiter)
  .map((dir) => join(dir, "chromium"))
  .find(existsSync);
if (!chromium)
  stop(
    2,
    "chromium is needed for this test, and is not installed: install chromium (Debian/Ubuntu)",
  );
// The page is the build's own file: no sandbox, which takes user namespaces
// that a container may not give, and nothing of the network. Chromium's
// temporary files, which a killed browser leaves, go into a directory of the
// check's own, removed as it ends. Its socket's path there must fit in 107
// bytes: under /tmp, where TMPDIR is too long for that.
const temporary = mkdtempSync(join(tmpdir().length > 40 ? "/tmp" : tmpdir(), "check-page-"));
process.on("exit", () => rmSync(temporary, { recursive: true, force: true }));
const browser = spawn(
  chromium,
  [
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--allow-file-access-from-files",
    "--remote-debugging-pipe",
    `--user-data-dir=${join(scratch, "profile")}`,
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--window-size=1000,1400",
  ],
  {
    stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"],
    env: { ...process.env, TMPDIR: temporary },
  },
);
let said = "";
browser.stderr.on("data", (data) => {
  said += data;
});
browser.on("exit", (code) =>
  stop(2, `chromium ended (status ${code}) before the check did:\n${said}`),
);

// The protocol: JSON messages, each ended by a NUL byte.
const pending = new Map();
let next = 0,
  received = "";
browser.stdio[4].on("data", (data) => {
  received += data;
  let end;
  while ((end = received.indexOf("\0")) >= 0) {
    const message = JSON.parse(received.slice(0, end));
    received = received.slice(end + 1);
    const waiting = pending.get(message.id);
    if (!waiting) continue;
    pending.delete(message.id);
    if (message.error) waiting.reject(new Error(message.error.message));
    else waiting.resolve(message.result);
  }
});
let session;
const send = (method, params = {}) =>
  new Promise((resolve, reject) => {
    const id = ++next;
    pending.set(id, { resolve, reject });
    browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId: session }) + "\0");
  });
const evaluate = async (expression) => {
  const { result, exceptionDetails } = await send("Runtime.evaluate", {
    expression,
    returnByValue: true,
    awaitPromise: true,
  });
  if (exceptionDetails)
    throw new Error(exceptionDetails.exception?.description || exceptionDetails.text);
  return result.value;
};
const sleep = (ms) =>
  new Promise((resolve) => {
    setTimeout(resolve, ms);
  });

// Loads the page, at WIDTH pixels in the colour SCHEME, and waits until it is
// done: a page that is not done in a minute, which a module runs in
// milliseconds, is stuck, and says so.
async function load(width = 1280, scheme = "light", height = 900, flips = "") {
  await send("Emulation.setDeviceMetricsOverride", {
    width,
    height,
    deviceScaleFactor: 1,
    mobile: width < 600,
  });
  await send("Emulation.setEmulatedMedia", {
    features: [{ name: "prefers-color-scheme", value: scheme }],
  });
  await send("Page.navigate", {
    url: `file://${join(scratch, "hamming.html")}${flips ? `#flip=${flips}` : ""}`,
  });
  for (
    let waited = 0;
    await evaluate("document.readyState !== 'complete' || document.body.dataset.state !== 'done'");
    waited += 50
  ) {
    if (waited > 60000)
      throw new Error(
        `the page is not done after a minute: ${await evaluate("document.body.textContent")}`,
      );
    await sleep(50);
  }
}

// The line's bits, and the message they carry, read here as the program's
// format says, not by the page: the data positions, 127 down to 3 but the
// powers of two, hold the message's bytes, each from its bit 7.
function lineBits(line) {
  const bits = new Array(128).fill(0);
  for (const term of line
    .replace(/\n$/, "")
    .split("+")
    .filter((t) => t !== "")) {
    bits[term === "1" ? 1 : Number(/^x\^\((\d+)\)$/.exec(term)[1]) + 1] = 1;
  }
  return bits;
}
const dataPositions = [];
for (let position = 127; position > 0; --position)
  if (position & (position - 1)) dataPositions.push(position);
const characterPositions = (character) => dataPositions.slice(8 * character, 8 * character + 8);
// A byte outside printable ASCII is written \xNN, as the page writes it.
const glyph = (byte) =>
  byte >= 0x20 && byte < 0x7f
    ? String.fromCharCode(byte)
    : `\\x${byte.toString(16).padStart(2, "0")}`;
const characters = (bits) =>
  Array.from({ length: 15 }, (_, character) =>
    glyph(characterPositions(character).reduce((byte, position) => 2 * byte + bits[position], 0)),
  );
// What a decoder that corrects one bit gives for the line's bits with flips
// flipped: the position that the set bits' positions name, and the message.
function decoded(bits, flips) {
  const word = bits.map((bit, position) => bit ^ (flips.includes(position) ? 1 : 0));
  const named = word.reduce((sum, bit, position) => (bit ? sum ^ position : sum), 0);
  if (named) word[named] ^= 1;
  return { named, message: characters(word) };
}
const binary = (value) => value.toString(2).padStart(7, "0");

// Colours as computed styles give them, and WCAG's contrast between two.
const colours = (text) =>
  (text.match(/rgba?\([^)]*\)/g) || []).map((colour) => colour.match(/[\d.]+/g).map(Number));
function contrast(one, other) {
  const luminance = ([r, g, b]) =>
    [r, g, b]
      .map((value) => value / 255)
      .map((c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4))
      .reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
  const [light, dark] = [luminance(one), luminance(other)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

// The cells as the page draws them: position, bit, character, label, shape
// and box, and their row and column, counted from where they are drawn.
async function cells() {
  const drawn = await evaluate(`[...document.querySelectorAll("#codeword .cell")].map((cell) => {
    const box = cell.getBoundingClientRect();
    return { position: Number(cell.dataset.position), bit: cell.querySelector(".bit").textContent,
      character: cell.querySelector(".character")?.textContent,
        parity: cell.classList.contains("parity"),
      label: cell.getAttribute("aria-label"), borderRadius: getComputedStyle(cell).borderRadius,
      top: Math.round(box.top), left: Math.round(box.left), width: box.width, height: box.height,
      font: parseFloat(getComputedStyle(cell.querySelector(".position")).fontSize) };
  })`);
  const tops = [...new Set(drawn.map((cell) => cell.top))].sort((a, b) => a - b);
  const lefts = [...new Set(drawn.map((cell) => cell.left))].sort((a, b) => a - b);
  return drawn.map((cell) => ({
    ...cell,
    row: tops.indexOf(cell.top),
    column: lefts.indexOf(cell.left),
  }));
}

// Where the page stands: its flipped and named cells, its verdict, syndrome,
// checks, decoded message and the characters it marks wrong.
const stateOfPage = `(() => {
  const text = (selector) => document.querySelector(selector).textContent;
  const positions = (selector) => [...document.querySelectorAll(selector)]
    .map((cell) => Number(cell.dataset.position));
  return { flipped: positions('#codeword .cell[aria-pressed="true"]'),
    named: positions("#codeword .cell.named"),
    verdict: text("#verdict"), syndrome: text("#syndrome code"), decoded: text("#decoded samp"),
    marked: [...document.querySelectorAll("#decoded samp > *")].map((mark) => mark.textContent),
    wrongChips: [...document.querySelectorAll("#message li")]
      .flatMap((li, i) => (li.classList.contains("wrong") ? [i] : [])),
    checks: [...document.querySelectorAll("#checks tbody tr")].map((row) => ({
      check: Number(row.dataset.check),
      ones: Number(row.querySelector(".ones").textContent),
      bit: row.querySelector(".bit").textContent[0] })),
    hash: location.hash };
})()`;
const state = () => evaluate(stateOfPage);
const click = (position) =>
  evaluate(`document.querySelector('#codeword [data-position="${position}"]').click()`);

// A key pressed and let go, as a keyboard would, with modifiers (2 is Ctrl).
const keys = {
  Tab: 9,
  Enter: 13,
  " ": 32,
  End: 35,
  Home: 36,
  ArrowLeft: 37,
  ArrowUp: 38,
  ArrowRight: 39,
  ArrowDown: 40,
};
async function press(key, modifiers = 0) {
  const code = key === " " ? "Space" : key;
  const text = { Enter: "\r", " ": " " }[key];
  await send("Input.dispatchKeyEvent", {
    type: "keyDown",
    key,
    code,
    windowsVirtualKeyCode: keys[key],
    modifiers,
    text,
  });
  await send("Input.dispatchKeyEvent", {
    type: "keyUp",
    key,
    code,
    windowsVirtualKeyCode: keys[key],
    modifiers,
  });
}
const focused = () =>
  evaluate(
    "Number(document.activeElement.dataset.position) || document.activeElement.id || " +
      "document.activeElement.tagName",
  );

// What the page must say of flips, the line's bits being bits: the position
// named and marked, the syndrome in binary, each check's ones and bit, the
// message as a decoder gives it, its wrong characters marked, and words
// for a flip corrected, a wrong correction or flips that cancel.
function judge(flips, bits, shown) {
  const found = [];
  const { named, message } = decoded(bits, flips);
  const sent = characters(bits);
  const wrong = message
    .map((character, i) => (character !== sent[i] ? i : -1))
    .filter((i) => i >= 0);
  const at = `with ${flips.join(", ")} flipped`;
  if (shown.flipped.join() !== [...flips].sort((a, b) => a - b).join())
    found.push(`${at}, the flipped cells are ${shown.flipped}`);
  if (shown.named.join() !== (named ? `${named}` : ""))
    found.push(`${at}, the marked cells are [${shown.named}], not ${named}`);
  const spoken = /names position (\d+)/.exec(shown.verdict);
  if ((spoken ? Number(spoken[1]) : 0) !== named)
    found.push(`${at}, the verdict names another position: '${shown.verdict}'`);
  if (shown.syndrome !== binary(named))
    found.push(`${at}, the syndrome is ${shown.syndrome}, not ${binary(named)}`);
  const word = bits.map((bit, position) => bit ^ (flips.includes(position) ? 1 : 0));
  for (const row of shown.checks) {
    let ones = 0;
    for (let position = 1; position <= 127; ++position)
      if (position & row.check) ones += word[position];
    if (row.ones !== ones || row.bit !== `${ones % 2}`) {
      found.push(
        `${at}, check ${row.check} shows ${row.ones} ones and bit ${row.bit}, ` +
          `not ${ones} and ${ones % 2}`,
      );
    }
  }
  if (shown.checks.map((row) => row.bit).join("") !== binary(named))
    found.push(`${at}, the checks' bits are not the syndrome`);
  if (shown.decoded !== message.join(""))
    found.push(`${at}, the decoder gives '${shown.decoded}', not '${message.join("")}'`);
  if (
    shown.marked.join("") !== wrong.map((i) => message[i]).join("") ||
    shown.wrongChips.join() !== wrong.join()
  ) {
    found.push(
      `${at}, the marked characters are '${shown.marked.join("")}' ` +
        `(chips ${shown.wrongChips}), not ${wrong}`,
    );
  }
  const words =
    flips.length === 1
      ? /flips that bit back, and the message is whole/
      : named
        ? new RegExp(`cannot correct ${flips.length} flipped bits`)
        : /another codeword/;
  if (!words.test(shown.verdict) || (flips.length > 1 && /whole|no error/.test(shown.verdict))) {
    found.push(`${at}, the verdict says '${shown.verdict}'`);
  }
  return found;
}

const checks = {
  async line([expected]) {
    await load();
    const shown = await evaluate(`({ output: document.getElementById("output").textContent,
      errors: document.getElementById("errors").textContent,
      status: document.getElementById("status").textContent })`);
    const wanted = readFileSync(expected, "utf8");
    if (shown.output !== wanted)
      return `shows:\n${shown.output}\ninstead of:\n${wanted}\n(${shown.status})`;
    if (shown.errors !== "") return `shows on standard error:\n${shown.errors}`;
    if (shown.status !== "hamming.wasm exited with status 0.") {
      return `says '${shown.status}' where it must say the program exited with status 0`;
    }
    return "";
  },

  async failure([errors, code]) {
    await load();
    const shown = await evaluate(`({ errors: document.getElementById("errors").textContent,
      status: document.getElementById("status").textContent })`);
    if (shown.errors !== errors.replaceAll("\\n", "\n")) {
      return `shows on standard error '${shown.errors}' where the program wrote '${errors}'`;
    }
    if (shown.status !== `hamming.wasm exited with status ${code}.`) {
      return `says '${shown.status}' where the program exited with status ${code}`;
    }
    return "";
  },

  // The picture at a wide screen and at a phone's, in a dark scheme: each
  // cell the line's bit, in rows of 16 or 8, its character on it; each
  // character of the message as the line carries it, its code and its
  // positions, which choosing it shows; the line wrapped between terms.
  async picture([message]) {
    const found = [];
    for (const [width, scheme, columns] of [
      [1280, "light", 16],
      [390, "dark", 8],
    ]) {
      await load(width, scheme);
      const at = `at ${width} pixels`;
      const bits = lineBits(await evaluate(`document.getElementById("output").textContent`));
      const sent = characters(bits);
      if (sent.join("") !== message)
        found.push(`the line carries '${sent.join("")}', not '${message}'`);
      const drawn = await cells();
      if (drawn.length !== 127) return `draws ${drawn.length} cells, not 127, ${at}`;
      for (const cell of drawn) {
        const parity = (cell.position & (cell.position - 1)) === 0;
        const character = dataPositions.indexOf(cell.position) >> 3;
        if (cell.bit !== String(bits[cell.position]))
          found.push(`cell ${cell.position} shows ${cell.bit}, the line ${bits[cell.position]}`);
        if (
          cell.row !== Math.floor(cell.position / columns) ||
          cell.column !== cell.position % columns
        ) {
          found.push(`cell ${cell.position} is in row ${cell.row}, column ${cell.column} ${at}`);
        }
        if (cell.parity !== parity)
          found.push(`cell ${cell.position} is${parity ? " not" : ""} drawn as a parity position`);
        if (
          !parity &&
          (cell.character !== sent[character] ||
            !cell.label.includes(
              `character ${character + 1} ('${sent[character]}'), ` +
                `bit ${7 - (dataPositions.indexOf(cell.position) % 8)}`,
            ))
        ) {
          found.push(
            `cell ${cell.position} shows character '${cell.character}' and says '${cell.label}'`,
          );
        }
        if (width < 600 && (cell.width < 24 || cell.height < 24 || cell.font < 10)) {
          found.push(
            `cell ${cell.position} is ${cell.width.toFixed(1)} by ${cell.height.toFixed(1)} px, ` +
              `its position in ${cell.font} px type, ${at}`,
          );
        }
      }
      const parityLook = new Set(drawn.filter((c) => c.parity).map((c) => c.borderRadius));
      const dataLook = new Set(drawn.filter((c) => !c.parity).map((c) => c.borderRadius));
      if ([...parityLook].some((look) => dataLook.has(look)))
        found.push("the parity cells are shaped as the data cells are");
      const chips =
        await evaluate(`[...document.querySelectorAll("#message button")].map((chip) => ({
        glyph: chip.querySelector(".glyph").textContent,
        code: chip.querySelector(".code").textContent,
        places: chip.querySelector(".places").textContent }))`);
      if (chips.length !== 15)
        found.push(`shows ${chips.length} characters of the message, not 15`);
      chips.forEach((chip, character) => {
        const places = characterPositions(character);
        const code = places.map((position) => bits[position]).join("");
        const runs = places
          .map((position) => `${position}`)
          .join(",")
          .replace(/\d+(?:,\d+)+/g, (run) => {
            const items = run.split(",").map(Number);
            return items.every((p, i) => !i || p === items[i - 1] - 1)
              ? `${items[0]}–${items[items.length - 1]}`
              : run;
          });
        const shownPlaces = chip.places.split(", ").flatMap((run) => {
          const [high, low = high] = run.split("–").map(Number);
          return Array.from({ length: high - low + 1 }, (_, i) => high - i);
        });
        if (
          chip.glyph !== `'${sent[character]}'` ||
          chip.code !== code ||
          shownPlaces.join() !== places.join()
        ) {
          found.push(
            `character ${character + 1} shows ${chip.glyph} ${chip.code} at ${chip.places}, ` +
              `not '${sent[character]}' ${code} at ${runs}`,
          );
        }
      });
      for (const character of [0, 7]) {
        const chosen = await evaluate(`(() => {
          const chip = document.querySelectorAll("#message button")[${character}];
          chip.click();
          const chosen = [...document.querySelectorAll("#codeword .cell.chosen")]
            .map((cell) => Number(cell.dataset.position));
          chip.click();
          return chosen;
        })()`);
        if (chosen.sort((a, b) => b - a).join() !== characterPositions(character).join())
          found.push(`choosing character ${character + 1} shows ${chosen}`);
      }
      const lines = await evaluate(`(() => {
        const output = document.getElementById("output"), range = document.createRange(),
          starts = [];
        let top = null;
        for (const node of output.childNodes) {
          if (node.nodeType !== Node.TEXT_NODE) continue;
          for (let i = 0; i < node.length; ++i) {
            range.setStart(node, i);
            range.setEnd(node, i + 1);
            const box = range.getClientRects()[0];
            if (box && (top === null || box.top > top + 2)) {
              starts.push(node.data.slice(i, i + 8) + "|" + (i ? node.data[i - 1] : ""));
              top = box.top;
            }
          }
        }
        return { starts, wide: output.scrollWidth > output.clientWidth };
      })()`);
      const inside = lines.starts.filter(
        (start) => !/^(x\^\(|1\n)/.test(start) || !/\|\+?$/.test(start),
      );
      if (lines.wide || inside.length)
        found.push(`the line breaks inside a term or runs out of its box ${at}: ${inside}`);
      const page = await evaluate(`({ wide: document.documentElement.scrollWidth, view: innerWidth,
        background: getComputedStyle(document.body).backgroundColor })`);
      if (page.wide > page.view)
        found.push(`the page is ${page.wide} pixels wide in a view of ${page.view}`);
      const dark =
        colours(page.background)[0]
          .slice(0, 3)
          .reduce((sum, value) => sum + value, 0) < 200;
      if (dark !== (scheme === "dark"))
        found.push(`the ${scheme} scheme has the background ${page.background}`);
    }
    return found.length
      ? `draws cells that are not the line's bits as laid out:\n${found.slice(0, 20).join("\n")}`
      : "";
  },

  // Each position flipped by a click, and cleared by a second; then flips
  // of two, of three that cancel, and of four where the syndrome names one.
  async flips() {
    await load();
    const bits = lineBits(await evaluate(`document.getElementById("output").textContent`));
    const found = [];
    for (let position = 1; position <= 127; ++position) {
      const [flipped, cleared] = await evaluate(`(() => {
        const cell = document.querySelector('#codeword [data-position="${position}"]');
        cell.click();
        const flipped = ${stateOfPage};
        cell.click();
        return [flipped, ${stateOfPage}];
      })()`);
      found.push(...judge([position], bits, flipped));
      if (cleared.flipped.length || cleared.named.length || cleared.syndrome !== "0000000") {
        found.push(
          `a second click on position ${position} leaves [${cleared.flipped}] flipped, ` +
            `[${cleared.named}] named`,
        );
      }
    }
    for (const flips of [
      [37, 90],
      [1, 2, 3],
      [3, 5, 6, 7],
      [126, 127],
    ]) {
      for (const position of flips) await click(position);
      found.push(...judge(flips, bits, await state()));
      await evaluate(`document.getElementById("reset").click()`);
    }
    return found.length
      ? `names position that is not the flipped one:\n${found.slice(0, 20).join("\n")}`
      : "";
  },

  // The flips in the address: opened, kept as they change, put back by the
  // reset, what is not a position left out, and a new address followed.
  async address() {
    const found = [];
    await load(1280, "light", 900, "37,90");
    const bits = lineBits(await evaluate(`document.getElementById("output").textContent`));
    found.push(
      ...judge([37, 90], bits, await state()).map((fault) => `opened at #flip=37,90: ${fault}`),
    );
    await click(5);
    if ((await state()).hash !== "#flip=5,37,90")
      found.push(`a flip of 5 makes the address '${(await state()).hash}'`);
    await evaluate(`document.getElementById("reset").click()`);
    const reset = await state();
    if (reset.hash !== "" || reset.flipped.length)
      found.push(`the reset leaves [${reset.flipped}] flipped, the address '${reset.hash}'`);
    await load(1280, "light", 900, "0,37,x,128,37,");
    const odd = await state();
    if (odd.flipped.join() !== "37" || odd.hash !== "#flip=37")
      found.push(
        `opened at #flip=0,37,x,128,37, flips [${odd.flipped}], the address '${odd.hash}'`,
      );
    await evaluate(`location.hash = "#flip=3"`);
    await sleep(100);
    const followed = await state();
    if (followed.flipped.join() !== "3")
      found.push(`a new address #flip=3 flips [${followed.flipped}]`);
    return found.length ? `does not keep the flips in its address:\n${found.join("\n")}` : "";
  },

  // Landmarks, the grid's name, one Tab stop, the arrow keys, Enter and
  // Space, and the focus ring and the flip mark seen, in both schemes.
  async access() {
    const found = [];
    for (const [width, scheme, columns] of [
      [1280, "light", 16],
      [390, "dark", 8],
    ]) {
      await load(width, scheme);
      const at = `at ${width} pixels, ${scheme}`;
      const page = await evaluate(`(() => {
        const grid = document.querySelector('#codeword[role="grid"]');
        const name = grid && (grid.getAttribute("aria-label") ||
          document.getElementById(grid.getAttribute("aria-labelledby") || "-")?.textContent || "");
        return { landmarks: ["header", "main"].filter((tag) => document.querySelector(tag)),
          name, rows: grid ? [...grid.children].every((row) => row.getAttribute("role") === "row" &&
            [...row.children].every((cell) => cell.getAttribute("role") === "gridcell")) : false,
          live: [...document.querySelectorAll("[aria-live]")]
            .map((region) => region.children.length) };
      })()`);
      if (page.landmarks.length !== 2) found.push(`the page's landmarks are ${page.landmarks}`);
      if (!page.name || !page.rows)
        found.push(`the grid has the name '${page.name}', rows of gridcells: ${page.rows}`);
      if (page.live.join() !== "0")
        found.push(`the live regions hold [${page.live}] elements, not one sentence`);
      const stops = [];
      for (let i = 0; i < 40; ++i) {
        await press("Tab");
        stops.push(await focused());
      }
      const inGrid = stops.filter((stop) => typeof stop === "number");
      if (new Set(inGrid).size !== 1 || inGrid.length > 2)
        found.push(`the grid takes ${inGrid.length} of 40 Tab stops: ${inGrid} ${at}`);
      await evaluate(`document.querySelector('#codeword [data-position="1"]').focus()`);
      const moves = [
        ["ArrowRight", 0, 2],
        ["ArrowDown", 0, 2 + columns],
        ["ArrowLeft", 0, 1 + columns],
        ["End", 0, 2 * columns - 1],
        ["Home", 0, columns],
        ["ArrowUp", 0, columns],
        ["End", 2, 127],
        ["ArrowDown", 0, 127],
        ["Home", 2, 1],
      ];
      for (const [key, modifiers, to] of moves) {
        await press(key, modifiers);
        const now = await focused();
        if (now !== to)
          found.push(`${modifiers ? "Ctrl+" : ""}${key} moves to ${now}, not ${to}, ${at}`);
      }
      await press("Enter");
      const entered = await state();
      await press(" ");
      const spaced = await state();
      if (entered.flipped.join() !== "1" || spaced.flipped.length)
        found.push(`Enter flips [${entered.flipped}], Space leaves [${spaced.flipped}] ${at}`);
      // The marks: the flip's ring inside each kind of cell, the focus's outline.
      for (const position of [1, 2, 3, 6]) await click(position);
      await evaluate(`document.querySelector('#codeword [data-position="5"]').focus()`);
      await press("ArrowLeft");
      await press("ArrowLeft");
      const looks = await evaluate(`[1, 2, 3, 5, 6].map((position) => {
        const cell = document.querySelector('#codeword [data-position="' + position + '"]');
        const style = getComputedStyle(cell);
        return { position, shadow: style.boxShadow, outline: style.outlineStyle,
          outlineWidth: parseFloat(style.outlineWidth),
          outlineColor: style.outlineColor, background: style.backgroundColor };
      })`);
      const background = colours(
        await evaluate("getComputedStyle(document.body).backgroundColor"),
      )[0];
      for (const look of looks) {
        const flipped = look.position !== 5;
        const ring = colours(look.shadow).filter(
          (_, i, all) => i === all.length - 1 && /inset/.test(look.shadow),
        );
        const seen = ring.length ? contrast(ring[0], colours(look.background)[0]) : 0;
        if (flipped && seen < 3)
          found.push(
            `cell ${look.position}'s flip mark has a contrast of ${seen.toFixed(2)} ` +
              `to the cell ${at}`,
          );
        if (!flipped && ring.length)
          found.push(`cell ${look.position}, not flipped, has the flip mark ${look.shadow} ${at}`);
        const focus = look.position === 3;
        const ringSeen =
          look.outline === "none" ? 0 : contrast(colours(look.outlineColor)[0], background);
        if (focus && (look.outlineWidth < 2 || ringSeen < 3)) {
          found.push(
            `the focused cell ${look.position} has a ${look.outline} outline ` +
              `of ${look.outlineWidth} px, ` +
              `contrast ${ringSeen.toFixed(2)} to the page ${at}`,
          );
        }
        if (!focus && look.outline !== "none")
          found.push(`cell ${look.position}, not focused, has the outline of the focus ${at}`);
      }
      const shadows = new Map(looks.map((look) => [look.position, look.shadow]));
      if (!/inset/.test(shadows.get(3)))
        found.push(`the focused flipped cell 3 loses its flip mark ${at}`);
    }
    return found.length
      ? `is not to be used by keyboard or seen in both schemes:\n${found.slice(0, 20).join("\n")}`
      : "";
  },

  // After a flip by a tap or a click, on a laptop's screen and a phone's, the
  // verdict is on the screen with the cell, whichever cell it is.
  async screen() {
    const found = [];
    for (const [width, height] of [
      [1280, 900],
      [390, 844],
    ]) {
      await load(width, "light", height);
      for (const position of [1, 37, 64, 100, 127]) {
        const box = await evaluate(`(() => {
          const cell = document.querySelector('#codeword [data-position="${position}"]');
          cell.scrollIntoView({ block: "nearest" });
          const box = cell.getBoundingClientRect();
          return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
        })()`);
        for (const type of ["mousePressed", "mouseReleased"]) {
          await send("Input.dispatchMouseEvent", {
            type,
            x: box.x,
            y: box.y,
            button: "left",
            clickCount: 1,
          });
        }
        const seen = await evaluate(`(() => {
          const verdict = document.getElementById("verdict").getBoundingClientRect();
          const grid = document.getElementById("codeword").getBoundingClientRect();
          const cell = document.querySelector('#codeword [data-position="${position}"]');
          const box = cell.getBoundingClientRect();
          return { flipped: cell.getAttribute("aria-pressed"),
            verdict: [verdict.top, verdict.bottom],
            cell: [box.top, box.bottom], height: innerHeight,
            said: document.getElementById("verdict").textContent,
            beside: verdict.left >= grid.right && verdict.top < grid.bottom };
        })()`);
        const inView = ([top, bottom]) => top >= -1 && bottom <= seen.height + 1;
        if (width > 1000 && !seen.beside)
          found.push(`the verdict is not beside the grid at ${width}x${height}`);
        if (
          seen.flipped !== "true" ||
          !inView(seen.verdict) ||
          !inView(seen.cell) ||
          !seen.said.includes(`position ${position}`)
        ) {
          found.push(
            `a tap on cell ${position} at ${width}x${height} leaves it flipped: ${seen.flipped}, ` +
              "the verdict " +
              `at ${seen.verdict.map(Math.round)} and the cell at ${seen.cell.map(Math.round)} ` +
              `in a screen of ${seen.height}`,
          );
        }
        await evaluate(`document.getElementById("reset").click()`);
      }
    }
    return found.length ? `shows no verdict beside a flip:\n${found.join("\n")}` : "";
  },

  async refuses() {
    await load();
    const found = [];
    for (const line of [
      "x^(3)+x^(5)\n",
      "x^(127)\n",
      "x^(3)+y\n",
      "x^(3)+x^(3)\n",
      "x^(0)\n",
      "x^(03)\n",
      "x^(3)+\n",
      "1+x^(2)\n",
      "x^(2)",
    ]) {
      const shown = await evaluate(`(() => {
        hammingCodeword.show(${JSON.stringify(line)}, document.getElementById("explorer"));
        const verdict = document.getElementById("verdict");
        return { cells: document.getElementById("codeword").children.length,
          said: verdict.textContent,
          refused: verdict.className };
      })()`);
      if (
        shown.cells !== 0 ||
        shown.refused !== "refused" ||
        !shown.said.startsWith("The line is no codeword")
      ) {
        found.push(
          `${JSON.stringify(line)} draws ${shown.cells} cells, saying '${shown.said.slice(0, 80)}'`,
        );
      }
    }
    return found.length
      ? `draws a picture of a line that does not parse:\n${found.join("\n")}`
      : "";
  },

  async screenshot([png, flips, size]) {
    const [width, height] = (size || "1280x0").split("x").map(Number);
    await load(width, "light", height || 900, flips);
    if (height) {
      await evaluate(
        `document.querySelector('[data-position="${parseInt(flips, 10)}"]')` +
          `.scrollIntoView({ block: "center" })`,
      );
    } else {
      const whole = await evaluate("document.documentElement.scrollHeight");
      await send("Emulation.setDeviceMetricsOverride", {
        width,
        height: whole,
        deviceScaleFactor: 1,
        mobile: false,
      });
    }
    const { data } = await send("Page.captureScreenshot", { format: "png" });
    writeFileSync(png, Buffer.from(data, "base64"));
    console.log(`wrote ${png}`);
    return "";
  },

  async timing() {
    await load();
    const timing = await evaluate(`(() => {
      const navigation = performance.getEntriesByType("navigation")[0];
      const paint = Object.fromEntries(performance.getEntriesByType("paint").map((e) => [e.name,
        e.startTime]));
      return { domContentLoaded: navigation.domContentLoadedEventEnd, load: navigation.loadEventEnd,
        firstPaint: paint["first-paint"], firstContentfulPaint: paint["first-contentful-paint"] };
    })()`);
    console.log(JSON.stringify(timing));
    return "";
  },
};

// Ends the browser, and waits until it has, so that it writes no more.
function quit() {
  browser.removeAllListeners("exit");
  return new Promise((resolve) => {
    browser.once("exit", resolve);
    browser.kill();
  });
}

if (!(check in checks)) stop(2, usage);
try {
  const { targetId } = await send("Target.createTarget", { url: "about:blank" });
  ({ sessionId: session } = await send("Target.attachToTarget", { targetId, flatten: true }));
  await send("Page.enable");
  const found = await checks[check](args);
  await quit();
  if (found) stop(1, `${program}, run by ${join(scratch, "hamming.html")}, ${found}`);
  process.exit(0);
} catch (error) {
  await quit();
  stop(2, `the page could not be checked: ${error.stack}`);
}
