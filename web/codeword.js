// The codeword that hamming printed, drawn from its line, and the code at
// work on it: flip bits as noise would, and see the parity checks, their
// syndrome and what a single-error-correcting decoder makes of the word. It
// reads the line alone; it never encodes the message.
//
// Positions are Hamming's numbers, 1 to 127, and the bit at position c is the
// line's coefficient of x^(c - 1). The parity positions are the powers of two,
// 1 to 64: parity check k covers every position whose number has bit k set,
// and passes when those positions hold an even number of ones. The data
// positions, from 127 down to 3, carry the message's bits in order: character
// i (from 0) has the 8 from index 8i of that order, its bit 7 first. The grid
// has rows of 16 cells, or of 8 on a narrow screen: position c is in row
// c div 16 and column c mod 16 (or 8), both from 0; its first cell, position
// 0, is empty.
"use strict";
const hammingCodeword = (() => {
  const LENGTH = 127;
  const CHECKS = [64, 32, 16, 8, 4, 2, 1];
  const isParity = (position) => (position & (position - 1)) === 0;
  // The data positions in the message's order, and each position's index in
  // it (-1 for a parity position).
  const DATA = [];
  const INDEX = new Array(LENGTH + 1).fill(-1);
  for (let position = LENGTH; position > 0; --position) {
    if (!isParity(position)) INDEX[position] = DATA.push(position) - 1;
  }
  const CHARACTERS = DATA.length / 8;

  // The codeword's bits, indexed by position, of the line the program wrote:
  // terms "x^(k)" joined by "+", their powers strictly decreasing from 126
  // at most, "1" for the power 0, and one newline at the end; else an Error
  // that says what is wrong.
  function parse(line) {
    if (!line.endsWith("\n")) throw new Error("the line does not end with a newline");
    const text = line.slice(0, -1);
    const bits = new Uint8Array(LENGTH + 1);
    let previous = LENGTH;
    for (const term of text === "" ? [] : text.split("+")) {
      const match = /^x\^\(([1-9][0-9]*)\)$/.exec(term);
      if (term !== "1" && !match) throw new Error(`"${term}" is no term of the polynomial`);
      const power = match ? Number(match[1]) : 0;
      if (power >= LENGTH)
        throw new Error(`x^(${power}) is beyond the codeword's ${LENGTH} positions`);
      if (power >= previous)
        throw new Error(`the term of power ${power} follows that of power ${previous}`);
      bits[power + 1] = 1;
      previous = power;
    }
    return bits;
  }

  // The position that the failing checks of bits name together (their
  // numbers summed, which is the exclusive or of the positions of the set
  // bits), 0 when every check passes.
  function syndrome(bits) {
    let named = 0;
    for (let position = 1; position <= LENGTH; ++position) {
      if (bits[position]) named ^= position;
    }
    return named;
  }

  // Each parity check of bits, 64 first: its number, its ones, and whether it
  // fails; read in this order, the failing ones are the syndrome's binary 1s.
  function checks(bits) {
    return CHECKS.map((check) => {
      let ones = 0;
      for (let position = 1; position <= LENGTH; ++position) {
        if (position & check) ones += bits[position];
      }
      return { check, ones, fails: ones % 2 === 1 };
    });
  }

  // The bytes of the message that bits carry, in order.
  function bytes(bits) {
    const found = [];
    for (let character = 0; character < CHARACTERS; ++character) {
      let byte = 0;
      for (const position of positionsOf(character)) byte = 2 * byte + bits[position];
      found.push(byte);
    }
    return found;
  }
  const positionsOf = (character) => DATA.slice(8 * character, 8 * character + 8);
  const characterOf = (position) => (INDEX[position] < 0 ? -1 : INDEX[position] >> 3);
  const bitOf = (position) => 7 - (INDEX[position] % 8);

  // What a single-error-correcting decoder makes of word: it flips the bit
  // at the position that the syndrome names, if any.
  function decode(word) {
    const named = syndrome(word);
    const decoded = Uint8Array.from(word);
    if (named) decoded[named] ^= 1;
    return { named, decoded };
  }

  // Positions in runs, highest first: "127–120", "71–65, 63".
  function runs(positions) {
    const found = [];
    for (let i = 0; i < positions.length; ++i) {
      let end = i;
      while (end + 1 < positions.length && positions[end + 1] === positions[end] - 1) ++end;
      found.push(end > i ? `${positions[i]}–${positions[end]}` : `${positions[i]}`);
      i = end;
    }
    return found.join(", ");
  }

  const binary = (value, digits) => value.toString(2).padStart(digits, "0");
  const glyph = (byte) =>
    byte >= 0x20 && byte < 0x7f
      ? String.fromCharCode(byte)
      : `\\x${byte.toString(16).padStart(2, "0")}`;
  const plural = (count, word) => `${count} ${word}${count === 1 ? "" : "s"}`;
  const listed = (items) =>
    items.length < 2
      ? `${items.join("")}`
      : `${items.slice(0, -1).join(", ")} and ${items[items.length - 1]}`;

  // An element of tag with attributes, holding children (nodes or text).
  function element(tag, attributes = {}, ...children) {
    const made = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
    made.append(...children);
    return made;
  }

  // The verdict, all that the live region says: flips are the positions
  // flipped, named the one that the syndrome names, and wrong the count of
  // characters that a decoder then gives wrong.
  function verdict(flips, named, wrong) {
    const characters = plural(wrong, "wrong character");
    if (flips.length === 0) return "No bit is flipped: every check passes, and the syndrome is 0.";
    if (named === 0) {
      return (
        `Every check passes, yet ${flips.length} bits are flipped: the word is another codeword, ` +
        `which a decoder takes as sent, and it gives ${characters}.`
      );
    }
    if (flips.length === 1) {
      return (
        `The syndrome names position ${named}: a decoder flips that bit back, ` +
        "and the message is whole."
      );
    }
    const cannot = `This code cannot correct ${flips.length} flipped bits; it corrects one.`;
    if (!flips.includes(named)) {
      return (
        `The syndrome names position ${named}, which is not flipped: a decoder flips it too, ` +
        `and gives ${characters}. ${cannot}`
      );
    }
    const others = flips.length - 1;
    return (
      `The syndrome names position ${named}: a decoder flips it back, but ` +
      `${plural(others, "other flipped bit")} ${others === 1 ? "stays" : "stay"}, ` +
      `and it gives ${characters}. ${cannot}`
    );
  }

  // Draws the codeword of line in root (the page's explorer, whose parts it
  // finds by their ids); a line that does not parse shows why instead.
  function show(line, root) {
    const part = (id) => root.querySelector(`#${id}`);
    const picture = part("codeword"),
      verdictView = part("verdict"),
      message = part("message");
    let bits;
    try {
      bits = parse(line);
    } catch (error) {
      picture.replaceChildren();
      message.replaceChildren();
      root.dataset.state = "refused";
      const why = error.message;
      verdictView.textContent = `The line is no codeword that this page can draw: ${why}.`;
      verdictView.className = "refused";
      return;
    }
    root.dataset.state = "drawn";
    verdictView.className = "";
    const sent = bytes(bits);
    const shown = sent.map(glyph);
    const flipped = new Uint8Array(LENGTH + 1);
    let chosen = [];
    let current = 1;

    const cells = [];
    for (let position = 1; position <= LENGTH; ++position) {
      const character = characterOf(position);
      const cell = element(
        "button",
        {
          type: "button",
          class: isParity(position) ? "cell parity" : "cell",
          "data-position": position,
          tabindex: "-1",
        },
        element("span", { class: "position" }, `${position}`),
        ...(character < 0 ? [] : [element("span", { class: "character" }, shown[character])]),
        element("span", { class: "bit" }),
      );
      cell.addEventListener("click", () => {
        flipped[position] ^= 1;
        current = position;
        writeAddress();
        update();
      });
      cells[position] = cell;
    }
    const gridCells = [element("span", { role: "gridcell" })];
    for (let position = 1; position <= LENGTH; ++position) {
      gridCells.push(element("span", { role: "gridcell" }, cells[position]));
    }
    const narrow = matchMedia("(max-width: 40rem)");
    const columns = () => (narrow.matches ? 8 : 16);
    function arrange() {
      const rows = [];
      for (let start = 0; start <= LENGTH; start += columns()) {
        rows.push(element("div", { role: "row" }, ...gridCells.slice(start, start + columns())));
      }
      picture.replaceChildren(...rows);
    }
    narrow.addEventListener("change", arrange);
    arrange();

    // One Tab stop: the arrow keys, Home and End move within the grid.
    picture.addEventListener("keydown", (event) => {
      const position = Number(event.target.dataset.position);
      if (!position) return;
      const rowStart = position - (position % columns());
      const next = {
        ArrowLeft: position - 1,
        ArrowRight: position + 1,
        ArrowUp: position - columns(),
        ArrowDown: position + columns(),
        Home: event.ctrlKey ? 1 : Math.max(1, rowStart),
        End: event.ctrlKey ? LENGTH : Math.min(LENGTH, rowStart + columns() - 1),
      }[event.key];
      if (next === undefined) return;
      event.preventDefault();
      if (next < 1 || next > LENGTH) return;
      current = next;
      update();
      cells[current].focus();
    });

    const chips = [];
    for (let character = 0; character < CHARACTERS; ++character) {
      const places = positionsOf(character);
      const chip = element(
        "button",
        {
          type: "button",
          "aria-pressed": "false",
          "aria-label":
            `character ${character + 1}, '${shown[character]}', ` +
            `code ${binary(sent[character], 8)}, at positions ${runs(places)}`,
        },
        element("span", { class: "glyph" }, `'${shown[character]}'`),
        element("code", { class: "code" }),
        element("span", { class: "places" }, runs(places)),
        element("span", { class: "decoded" }),
      );
      chip.addEventListener("click", () => choose(chip, places));
      chips.push(chip);
    }
    message.replaceChildren(...chips.map((chip) => element("li", {}, chip)));

    // The rows of the checks, each with a button that shows its positions.
    const rows = part("checks").tBodies[0];
    rows.replaceChildren(
      ...CHECKS.map((check) => {
        const covered = [];
        for (let position = 1; position <= LENGTH; ++position)
          if (position & check) covered.push(position);
        const button = element(
          "button",
          {
            type: "button",
            "aria-pressed": "false",
            "aria-label": `show the positions of check ${check}`,
          },
          "show",
        );
        button.addEventListener("click", () => choose(button, covered));
        return element(
          "tr",
          { "data-check": check },
          element("th", { scope: "row" }, `${check}`),
          element("td", {}, button),
          element("td", { class: "ones" }),
          element("td", { class: "bit" }),
        );
      }),
    );

    // Shows positions in the grid, for the button that chose them; choosing
    // it again shows every position again.
    let chooser = null;
    function choose(button, positions) {
      chooser = chooser === button ? null : button;
      chosen = chooser ? positions : [];
      for (const other of [...chips, ...rows.querySelectorAll("button")]) {
        other.setAttribute("aria-pressed", other === chooser ? "true" : "false");
      }
      update();
    }

    // The flips are the address's, "#flip=37,90": what is not a position is
    // left out, and the address is written back as the flips now stand.
    const flippedPositions = () =>
      Array.from(flipped.keys()).filter((position) => flipped[position]);
    function readAddress() {
      flipped.fill(0);
      const match = /^#flip=(.*)$/.exec(decodeURIComponent(location.hash));
      for (const entry of match ? match[1].split(",") : []) {
        if (/^[1-9][0-9]*$/.test(entry) && Number(entry) <= LENGTH) flipped[Number(entry)] = 1;
      }
      writeAddress();
    }
    function writeAddress() {
      const flips = flippedPositions();
      const hash = flips.length ? `#flip=${flips.join(",")}` : "";
      if (hash === location.hash || (!hash && !location.hash.startsWith("#flip="))) return;
      history.replaceState(null, "", hash || location.pathname + location.search);
    }
    window.addEventListener("hashchange", () => {
      readAddress();
      update();
    });
    part("reset").addEventListener("click", () => {
      flipped.fill(0);
      writeAddress();
      update();
    });

    function update() {
      const word = bits.map((bit, position) => bit ^ flipped[position]);
      const flips = flippedPositions();
      const { named, decoded } = decode(word);
      const given = bytes(decoded);
      const wrong = given.filter((byte, character) => byte !== sent[character]).length;
      const chosenSet = new Set(chosen);
      picture.classList.toggle("choosing", chosenSet.size > 0);
      for (let position = 1; position <= LENGTH; ++position) {
        const cell = cells[position];
        const character = characterOf(position);
        cell.querySelector(".bit").textContent = word[position];
        cell.classList.toggle("set", word[position] === 1);
        cell.classList.toggle("named", position === named);
        cell.classList.toggle("chosen", chosenSet.has(position));
        cell.tabIndex = position === current ? 0 : -1;
        cell.setAttribute("aria-pressed", flipped[position] ? "true" : "false");
        const carries =
          character < 0
            ? `parity check ${position}`
            : `character ${character + 1} ('${shown[character]}'), bit ${bitOf(position)}`;
        const label =
          `position ${position}, ${carries}: ${word[position]}` +
          (flipped[position] ? ", flipped" : "") +
          (position === named ? ", named by the syndrome" : "");
        cell.title = label;
        cell.setAttribute("aria-label", label);
      }
      chips.forEach((chip, character) => {
        chip
          .querySelector(".code")
          .replaceChildren(
            ...positionsOf(character).map((position) =>
              flipped[position] ? element("mark", {}, `${word[position]}`) : `${word[position]}`,
            ),
          );
        chip.querySelector(".decoded").textContent =
          given[character] === sent[character]
            ? ""
            : `a decoder gives '${glyph(given[character])}'`;
        chip.parentElement.classList.toggle("wrong", given[character] !== sent[character]);
      });

      const results = checks(word);
      for (const result of results) {
        const row = rows.querySelector(`[data-check="${result.check}"]`);
        row.className = result.fails ? "fails" : "passes";
        row.querySelector(".ones").textContent = `${result.ones}`;
        row.querySelector(".bit").textContent = result.fails ? "1 (odd)" : "0 (even)";
      }
      const failing = results
        .filter((result) => result.fails)
        .map((result) => result.check)
        .reverse();
      part("syndrome").replaceChildren(
        "Syndrome ",
        element("code", {}, binary(named, 7)),
        named === 0
          ? ": no check fails."
          : ` in binary, ${named}: ` +
              (failing.length === 1
                ? `the one failing check, ${failing[0]}, is it.`
                : `the failing checks, ${listed(failing)}, add up to it.`),
      );
      part("decoded").replaceChildren(
        "A decoder gives ",
        element(
          "samp",
          {},
          ...given.map((byte, character) =>
            byte === sent[character] ? glyph(byte) : element("mark", {}, glyph(byte)),
          ),
        ),
        wrong ? `: ${plural(wrong, "wrong character")}, marked.` : ": the message, whole.",
      );
      const said = verdict(flips, named, wrong);
      if (verdictView.textContent !== said) verdictView.textContent = said;
      root.dataset.named = named;
    }
    readAddress();
    update();
  }

  return { parse, syndrome, checks, bytes, decode, runs, show };
})();
