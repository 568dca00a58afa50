// Runs WASI program process.argv[3] with the arguments after it, its
// standard streams the process's own; process.argv[2] lists those of them
// that wasi-run found closed. Exits with the program's status.
process.on('warning', (warning) => {
    if (warning.name !== 'ExperimentalWarning' || !warning.message.includes('WASI')) {
        process.stderr.write(`${warning.name}: ${warning.message}\n`);
    }
});
const { WASI } = await import('node:wasi');
const { readFileSync, closeSync } = await import('node:fs');
const [closed, program, ...args] = process.argv.slice(2);
const module = await WebAssembly.compile(readFileSync(program));
const wasi = new WASI({ version: 'preview1', args: [program, ...args], env: process.env, returnOnExit: true });
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
// WASI takes its descriptors open; closed now, the program finds them closed.
for (const fd of closed.split(' ').filter(Boolean)) {
    closeSync(Number(fd));
}
process.exitCode = wasi.start(instance);
