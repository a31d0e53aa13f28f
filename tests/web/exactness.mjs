// Each module draws exactly what the native core of its lane width draws: the whole frame
// buffer, pick ids included, over a table of scenes, seeded random scenes among them.
//   node exactness.mjs MODULE SAME_WIDTH_TOOL OTHER_WIDTH_TOOL [SEED]
import {
  ChooseSeed, CompareFrames, FrameBytes, kLaneRoundingPoints, LoadModule, Random, RenderInModule,
  ToolFrame,
} from '../../support/web/scenes.mjs';

const [modulePath, tool, otherTool, seedText] = process.argv.slice(2);
const seed = ChooseSeed(seedText);

const kFixedScenes = [
  { name: 'the initial scene, seam closed', passes: 2 },
  { name: 'the first pass of the run, seam open', passes: 1 },
  { name: 'the lane-rounding scene', points: kLaneRoundingPoints.map(([x, y], i) => [i, x, y]) },
  {
    name: 'corners: markers clamped, lines along the edges',
    points: [[0, 0, 0], [1, 1279, 0], [2, 1279, 1023], [3, 0, 1023], [4, 0, 0], [5, 1279, 1023]],
  },
  {
    name: 'curve points in column 0, where joins are left out',
    points: [[0, 0, 100], [1, 0, 400], [2, 0, 700], [3, 0, 1000], [4, 0, 20]],
  },
  {
    name: 'edge midpoints and the last row and column',
    points: [[0, 640, 0], [1, 1279, 512], [2, 640, 1023], [3, 0, 512], [6, 1279, 1], [8, 1, 1022]],
  },
  { name: 'all points on one pixel', points: [...Array(9).keys()].map((i) => [i, 700, 300]) },
  { name: 'animating, one step', animating: true, steps: 1, passes: 1 },
  { name: 'animating, 137 steps, bounces on every edge', animating: true, steps: 137, passes: 1 },
  { name: 'stopped after 500 steps of animation', animating: false, steps: 500, passes: 1 },
];

function RandomScenes(count) {
  const next = Random(seed);
  const scenes = [];
  for (let n = 0; n < count; ++n) {
    const points = [];
    for (let i = 0; i < 9; ++i) points.push([i, next() % 1280, next() % 1024]);
    const animating = next() % 2 === 1;
    scenes.push({
      name: `random scene ${n} of seed ${seed}`, points, animating,
      steps: next() % 40, passes: 1 + next() % 2,
    });
  }
  return scenes;
}

let failures = 0;
for (const scene of [...kFixedScenes, ...RandomScenes(16)]) {
  const editor = await LoadModule(modulePath);
  RenderInModule(editor, scene);
  const difference = CompareFrames(ToolFrame(tool, scene), FrameBytes(editor));
  if (difference !== null) {
    ++failures;
    console.log(`FAIL ${scene.name}: ${difference}\n  scene: ${JSON.stringify(scene)}`);
  } else {
    console.log(`ok   ${scene.name}`);
  }
}

// The scene tells the widths apart, so an equal frame above is the right width's.
{
  const scene = kFixedScenes[2];
  const editor = await LoadModule(modulePath);
  RenderInModule(editor, scene);
  if (CompareFrames(ToolFrame(otherTool, scene), FrameBytes(editor)) === null) {
    ++failures;
    console.log('FAIL the lane-rounding scene is the same in the other width');
  }
}

if (failures > 0) {
  console.log(`${failures} scenes differ (seed ${seed}; repeat with EDITOR_WEB_SEED=${seed})`);
  process.exit(1);
}
