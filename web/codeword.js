// The codeword that hamming printed, drawn from its line, and the code at
// work on it: a click on a cell flips its bit, and the parity checks name the
// flipped position. It reads the line alone; it never encodes the message.
//
// Positions are Hamming's numbers, 1 to 127, and the bit at position c is the
// line's coefficient of x^(c - 1). The parity positions are the powers of two,
// 1 to 64: parity check k covers every position whose number has bit k set,
// and passes when those positions hold an even number of ones. The data
// positions, from 127 down to 3, carry the message's bits in order, each
// character's from bit 7 down to bit 0. The grid has 8 rows of 16 cells:
// position c is in row c div 16 and column c mod 16, both from 0, and the
// first cell, position 0, is empty.
"use strict";
const hammingCodeword = (() => {
  const LENGTH = 127;
  const CHECKS = [1, 2, 4, 8, 16, 32, 64];
  const isParity = (position) => (position & (position - 1)) === 0;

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
      if (power >= LENGTH) throw new Error(`x^(${power}) is beyond the codeword's ${LENGTH} positions`);
      if (power >= previous) throw new Error(`the term of power ${power} follows that of power ${previous}`);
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

  // Each parity check of bits: its number, its ones, and whether it fails.
  function checks(bits) {
    return CHECKS.map((check) => {
      let ones = 0;
      for (let position = 1; position <= LENGTH; ++position) {
        if (position & check) ones += bits[position];
      }
      return { check, ones, fails: ones % 2 === 1 };
    });
  }

  // What position carries, in words: a parity check, or a character's bit
  // of message.
  function carries(position, message) {
    if (isParity(position)) return `parity check ${position}`;
    let index = 0;
    for (let above = LENGTH; above > position; --above) {
      if (!isParity(above)) ++index;
    }
    const character = Math.floor(index / 8);
    return `character ${character + 1} ('${message[character]}'), bit ${7 - (index % 8)}`;
  }

  // Draws the codeword of line in element picture, with the checks in element
  // checksView, for message; a line that does not parse shows why instead.
  function show(line, picture, checksView, message) {
    let bits;
    try {
      bits = parse(line);
    } catch (error) {
      picture.replaceChildren();
      checksView.textContent = `The line is no codeword that this page can draw: ${error.message}.`;
      checksView.className = "refused";
      return;
    }
    const flipped = new Uint8Array(LENGTH + 1);
    const cells = [document.createElement("span")];
    for (let position = 1; position <= LENGTH; ++position) {
      const cell = document.createElement("button");
      cell.type = "button";
      cell.className = isParity(position) ? "cell parity" : "cell";
      cell.dataset.position = position;
      cell.innerHTML = `<span class="position">${position}</span><span class="bit"></span>`;
      cell.addEventListener("click", () => {
        flipped[position] ^= 1;
        update();
      });
      cells.push(cell);
    }
    picture.replaceChildren(...cells);

    function update() {
      const now = bits.map((bit, position) => bit ^ flipped[position]);
      for (let position = 1; position <= LENGTH; ++position) {
        const cell = cells[position];
        cell.querySelector(".bit").textContent = now[position];
        cell.classList.toggle("set", now[position] === 1);
        cell.setAttribute("aria-pressed", flipped[position] ? "true" : "false");
        const label = `position ${position}, ${carries(position, message)}: ${now[position]}` +
          (flipped[position] ? ", flipped" : "");
        cell.title = label;
        cell.setAttribute("aria-label", label);
      }
      const named = syndrome(now);
      const failing = checks(now).filter((result) => result.fails).map((result) => result.check);
      const count = flipped.reduce((sum, bit) => sum + bit, 0);
      const rows = checks(now).map((result) =>
        `<li class="${result.fails ? "fails" : "passes"}">check ${result.check}: ${result.ones} ones, ` +
        `${result.fails ? "odd: fails" : "even: passes"}</li>`);
      let verdict = named === 0 ? "Every check passes: the syndrome is 0, and the code sees no error."
        : `The failing checks ${failing.join(" + ")} name position ${named}.`;
      if (count > 1) verdict += ` ${count} bits are flipped; the code corrects one.`;
      else if (count === 0) verdict = `${verdict} Click a cell to flip its bit.`;
      checksView.className = "";
      checksView.dataset.named = named;
      checksView.innerHTML = `<ul>${rows.join("")}</ul><p id="syndrome">${verdict}</p>`;
    }
    update();
  }

  return { parse, syndrome, checks, carries, show };
})();
