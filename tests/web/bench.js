// Runs the benchmark page (bench.html) of a web build in headless Chromium on SwiftShader
// and prints its table: frames per second and frame-time percentiles per city and camera.
//
//   NODE_PATH=build/web-node/node_modules node tests/web/bench.js [DIR] [QUERY]
//
// DIR defaults to build/web; QUERY is the page's (cities=...&cameras=...&vehicles=...).
'use strict';

const puppeteer = require('puppeteer-core');
const h = require('./harness');

(async () => {
  const dir = process.argv[2] || 'build/web';
  const query = process.argv[3] || '';
  const server = await h.serve(dir);
  const browser = await h.launch(puppeteer);
  const page = await browser.newPage();
  await page.setViewport({width: 800, height: 900});
  await page.goto(h.baseUrl(server) + 'bench.html?' + query);
  // However long the page takes: it measures, this only waits.
  let shown = 0;
  page.on("pageerror", (e) => console.error("page error: " + e.message));
  while (!(await page.evaluate(() => window.benchDone))) {
    await h.sleep(1000);
    const done = await page.evaluate(() => (window.benchResults || []).length);
    for (; shown < done; ++shown)
      console.error('measured ' + JSON.stringify(await page.evaluate((i) => window.benchResults[i], shown)));
  }
  const results = await page.evaluate(() => window.benchResults);
  const f = (v) => (typeof v === 'number' && isFinite(v) ? v.toFixed(1) : String(v));
  console.log('| city | camera | vehicles | fps | frame p50 ms | p95 | p99 | max | work p50 ms | work p95 | first frame ms | restored frames |');
  console.log('|---|---|---|---|---|---|---|---|---|---|---|---|');
  for (const r of results)
    console.log('| ' + [r.city, r.camera, r.vehicles, r.error || f(r.fps), f(r.p50), f(r.p95),
                         f(r.p99), f(r.max), f(r.workP50), f(r.workP95), f(r.firstFrameMs), r.restored].join(' | ') + ' |');
  await browser.close();
  server.close();
})();
