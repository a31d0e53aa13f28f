// RenderScene of the initial scene in one module, timed in Node, against RenderScene of the
// native build of the same lane width (the scene tool's --time-passes), in the same run.
// Rounds of both alternate, so that a slow spell of a shared machine spreads over both;
// the fastest pass of each counts. Reports the ratio as a figure: it holds no goal, since
// the module's SIMD is 128-bit where the native 8-lane code's is 256-bit, and the 4-lane
// ratio moves with the processor (1.15 to 1.7 on the machines measured).
//   node render_scene.mjs MODULE NATIVE_TOOL LABEL
import { LoadModule, RunTool } from '../../support/web/scenes.mjs';

const [modulePath, tool, label] = process.argv.slice(2);
const kRounds = 20;
const kPassesPerRound = 200;

const editor = await LoadModule(modulePath);
editor.EditorRenderScene();  // the first pass leaves the seam open; time the steady state

function FastestModulePass() {
  let fastest = Infinity;
  for (let pass = 0; pass < kPassesPerRound; ++pass) {
    const start = process.hrtime.bigint();
    editor.EditorRenderScene();
    fastest = Math.min(fastest, Number(process.hrtime.bigint() - start));
  }
  return fastest;
}

function FastestNativePass() {
  return Number(String(RunTool(tool, ['--time-passes', String(kPassesPerRound)])).trim());
}

let wasm = Infinity;
let native = Infinity;
for (let round = 0; round < kRounds; ++round) {
  wasm = Math.min(wasm, FastestModulePass());
  native = Math.min(native, FastestNativePass());
}
const ratio = wasm / native;
console.log(`RenderScene, ${label}: module ${(wasm / 1e3).toFixed(1)} us, native ` +
  `${(native / 1e3).toFixed(1)} us, ratio ${ratio.toFixed(2)} (a figure, no goal)`);
