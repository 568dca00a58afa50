// Loads the web page of a WASI build in headless Chromium, driven over its
// DevTools protocol (--remote-debugging-pipe), and checks it, or shows it:
//   node check_page.mjs CHECK BUILD PROGRAM SCRATCH [OPTION...]
// The page (BUILD's hamming.html and codeword.js) runs in a copy under
// SCRATCH with PROGRAM as its hamming.wasm, after each --plant FILE|FROM|TO
// has replaced FROM with TO in that file (it must be there, once), so that a
// control runs the same check on a planted page. The page is read once it
// says it is done (its body's data-state), however long the module takes.
// CHECK is one of:
//   line EXPECTED        standard output is file EXPECTED's bytes, standard
//                        error empty, the status 0
//   failure ERRORS CODE  standard error is text ERRORS, the status CODE
//   picture              each cell is the line's bit, laid out in rows of 16
//                        (position 16 * row + column), the parity positions
//                        apart; at a phone's width too, and in a dark scheme
//   flips                a click on each cell names its position, and a
//                        second clears it
//   refuses              lines that are no program's polynomial show why,
//                        and no picture
//   screenshot PNG [POSITION]
//                        writes the page, as a reader sees it, into PNG,
//                        with the bit at POSITION flipped, if given
//   timing               prints its load and first paint, in milliseconds
// Exits 0 when the check passes, 1 with what it found when it fails, and 2
// when the page could not be checked.
import { spawn } from "node:child_process";
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { delimiter, join, resolve } from "node:path";
import { existsSync } from "node:fs";

const usage = "usage: node check_page.mjs CHECK BUILD PROGRAM SCRATCH [OPTION...] [--plant FILE|FROM|TO]...";
const stop = (status, message) => {
  console.log(message);
  process.exit(status);
};
const plants = [], positional = [];
for (let i = 2; i < process.argv.length; ++i) {
  if (process.argv[i] === "--plant") plants.push(process.argv[++i].split("|"));
  else positional.push(process.argv[i]);
}
if (positional.length < 4) stop(2, usage);
const [check, build, program, scratch] = positional.slice(0, 4).map((path, i) => (i ? resolve(path) : path));
const args = positional.slice(4);

// The page and its module, planted as asked.
rmSync(scratch, { recursive: true, force: true });
mkdirSync(scratch, { recursive: true });
for (const file of ["hamming.html", "codeword.js"]) copyFileSync(join(build, file), join(scratch, file));
copyFileSync(program, join(scratch, "hamming.wasm"));
for (const [file, from, to] of plants) {
  const text = readFileSync(join(scratch, file), "utf8");
  if (text.split(from).length !== 2) stop(2, `the plant '${from}' is not in ${file} once`);
  writeFileSync(join(scratch, file), text.replace(from, to));
}

const chromium = (process.env.PATH || "").split(delimiter).map((dir) => join(dir, "chromium")).find(existsSync);
if (!chromium) stop(2, "chromium is needed for this test, and is not installed: install chromium (Debian/Ubuntu)");
// The page is the build's own file: no sandbox, which takes user namespaces
// that a container may not give, and nothing of the network.
const browser = spawn(chromium, ["--headless", "--no-sandbox", "--disable-gpu", "--allow-file-access-from-files",
  "--remote-debugging-pipe", `--user-data-dir=${join(scratch, "profile")}`, "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync", "--window-size=1000,1400"],
{ stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
let said = "";
browser.stderr.on("data", (data) => { said += data; });
browser.on("exit", (code) => stop(2, `chromium ended (status ${code}) before the check did:\n${said}`));

// The protocol: JSON messages, each ended by a NUL byte.
const pending = new Map();
let next = 0, received = "";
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
const send = (method, params = {}) => new Promise((resolve, reject) => {
  const id = ++next;
  pending.set(id, { resolve, reject });
  browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId: session }) + "\0");
});
const evaluate = async (expression) => {
  const { result, exceptionDetails } = await send("Runtime.evaluate",
    { expression, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error(exceptionDetails.exception?.description || exceptionDetails.text);
  return result.value;
};
const sleep = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });

// Loads the page, at WIDTH pixels in the colour SCHEME, and waits until it is
// done: a page that is not done in a minute, which a module runs in
// milliseconds, is stuck, and says so.
async function load(width = 1000, scheme = "light") {
  await send("Emulation.setDeviceMetricsOverride", { width, height: 1400, deviceScaleFactor: 1, mobile: width < 600 });
  await send("Emulation.setEmulatedMedia", { features: [{ name: "prefers-color-scheme", value: scheme }] });
  await send("Page.navigate", { url: `file://${join(scratch, "hamming.html")}` });
  for (let waited = 0; await evaluate("document.readyState !== 'complete' || document.body.dataset.state !== 'done'");
    waited += 50) {
    if (waited > 60000) throw new Error(`the page is not done after a minute: ${await evaluate("document.body.textContent")}`);
    await sleep(50);
  }
}

// The bits of the line, read here as the program's format says, not by the page.
function lineBits(line) {
  const bits = new Array(128).fill(0);
  for (const term of line.replace(/\n$/, "").split("+").filter((t) => t !== "")) {
    bits[term === "1" ? 1 : Number(/^x\^\((\d+)\)$/.exec(term)[1]) + 1] = 1;
  }
  return bits;
}

// The cells as the page draws them: position, bit, label and shape, and
// their row and column, counted from where they are drawn.
async function cells() {
  const drawn = await evaluate(`[...document.querySelectorAll("#codeword .cell")].map((cell) => {
    const box = cell.getBoundingClientRect();
    return { position: Number(cell.dataset.position), bit: cell.querySelector(".bit").textContent,
      parity: cell.classList.contains("parity"), label: cell.getAttribute("aria-label"),
      borderRadius: getComputedStyle(cell).borderRadius, top: Math.round(box.top), left: Math.round(box.left) };
  })`);
  const tops = [...new Set(drawn.map((cell) => cell.top))].sort((a, b) => a - b);
  const lefts = [...new Set(drawn.map((cell) => cell.left))].sort((a, b) => a - b);
  return drawn.map((cell) => ({ ...cell, row: tops.indexOf(cell.top), column: lefts.indexOf(cell.left) }));
}

const checks = {
  async line([expected]) {
    await load();
    const shown = await evaluate(`({ output: document.getElementById("output").textContent,
      errors: document.getElementById("errors").textContent, status: document.getElementById("status").textContent })`);
    const wanted = readFileSync(expected, "utf8");
    if (shown.output !== wanted) return `shows:\n${shown.output}\ninstead of:\n${wanted}\n(${shown.status})`;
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

  async picture() {
    const found = [];
    for (const [width, scheme] of [[1000, "light"], [360, "dark"]]) {
      await load(width, scheme);
      const line = await evaluate(`document.getElementById("output").textContent`);
      const bits = lineBits(line);
      const drawn = await cells();
      if (drawn.length !== 127) return `draws ${drawn.length} cells, not 127, at ${width} pixels`;
      for (const cell of drawn) {
        const parity = (cell.position & (cell.position - 1)) === 0;
        if (cell.bit !== String(bits[cell.position])) found.push(`cell ${cell.position} shows ${cell.bit}, the line ${bits[cell.position]}`);
        if (cell.row !== Math.floor(cell.position / 16) || cell.column !== cell.position % 16) {
          found.push(`cell ${cell.position} is in row ${cell.row}, column ${cell.column} at ${width} pixels`);
        }
        if (cell.parity !== parity) found.push(`cell ${cell.position} is${parity ? " not" : ""} drawn as a parity position`);
        if (!parity && !/character \d+ \('.'\), bit [0-7]/.test(cell.label)) found.push(`cell ${cell.position} says '${cell.label}'`);
      }
      const parityLook = new Set(drawn.filter((c) => c.parity).map((c) => c.borderRadius));
      const dataLook = new Set(drawn.filter((c) => !c.parity).map((c) => c.borderRadius));
      if ([...parityLook].some((look) => dataLook.has(look))) found.push("the parity cells are shaped as the data cells are");
      const page = await evaluate(`({ wide: document.documentElement.scrollWidth, view: innerWidth,
        background: getComputedStyle(document.body).backgroundColor })`);
      if (page.wide > page.view) found.push(`the page is ${page.wide} pixels wide in a view of ${page.view}`);
      const dark = page.background.match(/\d+/g).slice(0, 3).reduce((sum, value) => sum + Number(value), 0) < 200;
      if (dark !== (scheme === "dark")) found.push(`the ${scheme} scheme has the background ${page.background}`);
    }
    const first = await evaluate(`document.querySelector('[data-position="127"]').getAttribute("aria-label")`);
    if (!first.includes("character 1 ('4'), bit 7")) found.push(`position 127 says '${first}'`);
    return found.length ? `draws cells that are not the line's bits as laid out:\n${found.slice(0, 20).join("\n")}` : "";
  },

  async flips() {
    await load();
    const found = [];
    for (let position = 1; position <= 127; ++position) {
      const named = await evaluate(`(() => {
        const cell = document.querySelector('[data-position="${position}"]');
        cell.click();
        const first = { named: Number(document.getElementById("checks").dataset.named),
          failing: [...document.querySelectorAll("#checks li.fails")].length, pressed: cell.getAttribute("aria-pressed") };
        cell.click();
        return [first, Number(document.getElementById("checks").dataset.named), cell.getAttribute("aria-pressed")];
      })()`);
      const [flipped, cleared, pressed] = named;
      const checksOfIt = position.toString(2).split("").filter((bit) => bit === "1").length;
      if (flipped.named !== position) found.push(`a flip of position ${position} names position ${flipped.named}`);
      if (flipped.failing !== checksOfIt) found.push(`a flip of position ${position} fails ${flipped.failing} checks`);
      if (cleared !== 0 || pressed !== "false") found.push(`a second click on position ${position} leaves ${cleared} named`);
    }
    return found.length ? `names position that is not the flipped one:\n${found.slice(0, 20).join("\n")}` : "";
  },

  async refuses() {
    await load();
    const found = [];
    for (const line of ["x^(3)+x^(5)\n", "x^(127)\n", "x^(3)+y\n", "x^(3)+x^(3)\n", "x^(0)\n", "x^(03)\n",
      "x^(3)+\n", "1+x^(2)\n", "x^(2)"]) {
      const shown = await evaluate(`(() => {
        const picture = document.getElementById("codeword"), view = document.getElementById("checks");
        hammingCodeword.show(${JSON.stringify(line)}, picture, view, picture.dataset.message);
        return { cells: picture.children.length, said: view.textContent, refused: view.className };
      })()`);
      if (shown.cells !== 0 || shown.refused !== "refused" || !shown.said.startsWith("The line is no codeword")) {
        found.push(`${JSON.stringify(line)} draws ${shown.cells} cells, saying '${shown.said.slice(0, 80)}'`);
      }
    }
    return found.length ? `draws a picture of a line that does not parse:\n${found.join("\n")}` : "";
  },

  async screenshot([png, position]) {
    await load(1000, "light");
    if (position) await evaluate(`document.querySelector('[data-position="${Number(position)}"]').click()`);
    const height = await evaluate("document.documentElement.scrollHeight");
    await send("Emulation.setDeviceMetricsOverride", { width: 1000, height, deviceScaleFactor: 1, mobile: false });
    const { data } = await send("Page.captureScreenshot", { format: "png" });
    writeFileSync(png, Buffer.from(data, "base64"));
    console.log(`wrote ${png}`);
    return "";
  },

  async timing() {
    await load();
    const timing = await evaluate(`(() => {
      const navigation = performance.getEntriesByType("navigation")[0];
      const paint = Object.fromEntries(performance.getEntriesByType("paint").map((e) => [e.name, e.startTime]));
      return { domContentLoaded: navigation.domContentLoadedEventEnd, load: navigation.loadEventEnd,
        firstPaint: paint["first-paint"], firstContentfulPaint: paint["first-contentful-paint"] };
    })()`);
    console.log(JSON.stringify(timing));
    return "";
  },
};

if (!(check in checks)) stop(2, usage);
try {
  const { targetId } = await send("Target.createTarget", { url: "about:blank" });
  ({ sessionId: session } = await send("Target.attachToTarget", { targetId, flatten: true }));
  await send("Page.enable");
  const found = await checks[check](args);
  browser.removeAllListeners("exit");
  browser.kill();
  if (found) stop(1, `${program}, run by ${join(scratch, "hamming.html")}, ${found}`);
  process.exit(0);
} catch (error) {
  browser.removeAllListeners("exit");
  browser.kill();
  stop(2, `the page could not be checked: ${error.stack}`);
}
