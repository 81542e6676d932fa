// The benchmark page: runs the program page for each city and camera in turn and reports
// frames per second and frame-time percentiles; window.benchResults holds them for a
// runner (tests/web/bench.js) and window.benchDone says when all are in.
'use strict';

(async function () {
  const params = new URLSearchParams(location.search);
  const list = (name, fallback) => (params.get(name) || fallback).split(',').filter(Boolean);
  const cities = list('cities', 'small,medium,big');
  const cameras = list('cameras', 'Free,Third person,Iso,Fixed 1,Fixed 2,Fixed 3,Fixed 4');
  const vehicles = Number(params.get('vehicles') || 1000);
  const seconds = Number(params.get('seconds') || 5);
  // kept=0: every frame drawn whole, without the still view's kept picture, for comparison.
  const keepPicture = params.get('kept') !== '0';
  const warmUpFrames = 30; // the first second: caches, the first uploads
  const results = window.benchResults = [];
  window.benchDone = false;
  const status = document.getElementById('status');
  const table = document.getElementById('results');
  const stage = document.getElementById('stage');

  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  function percentile(sorted, p) {
    if (sorted.length === 0) return NaN;
    return sorted[Math.min(sorted.length - 1, Math.floor(p / 100 * sorted.length))];
  }

  async function run(city, camera) {
    const frame = document.createElement('iframe');
    frame.src = 'index.html?city=' + encodeURIComponent(city) + '&vehicles=' + vehicles +
        '&seed=1&camera=' + encodeURIComponent(camera);
    stage.appendChild(frame);
    const page = () => frame.contentWindow && frame.contentWindow.ardevon;
    const ready = () => page() && (page().state.ended || page().state.message !== '' ||
                                    page().state.frames.length >= warmUpFrames);
    while (!ready()) await sleep(50);
    const state = page().state;
    if (!state.ended && state.message === '') page().keepPicture(keepPicture);
    const result = {city, camera, vehicles, firstFrameMs: state.firstFrameMs, keepPicture};
    if (state.ended || state.message !== '') {
      result.error = state.message || 'ended';
    } else {
      page().resetTimes();
      const restoredBefore = page().picturesRestored();
      await sleep(seconds * 1000);
      const frames = state.frames.slice();
      // Frames that restored the kept picture rather than drawing the city and sky again.
      result.restored = restoredBefore < 0 ? 0 : page().picturesRestored() - restoredBefore;
      const gaps = [];
      for (let i = 1; i < frames.length; ++i) gaps.push(frames[i][0] - frames[i - 1][0]);
      const work = frames.map((f) => f[1]).sort((a, b) => a - b);
      gaps.sort((a, b) => a - b);
      const span = frames.length > 1 ? frames[frames.length - 1][0] - frames[0][0] : NaN;
      Object.assign(result, {
        fps: (frames.length - 1) / span * 1000,
        p50: percentile(gaps, 50), p95: percentile(gaps, 95), p99: percentile(gaps, 99),
        max: gaps[gaps.length - 1], workP50: percentile(work, 50), workP95: percentile(work, 95),
      });
    }
    frame.remove();
    return result;
  }

  for (const city of cities) {
    for (const camera of cameras) {
      status.textContent = 'Running ' + city + ', ' + camera + '...';
      const r = await run(city, camera);
      results.push(r);
      const row = table.insertRow();
      const f = (v) => (typeof v === 'number' && isFinite(v) ? v.toFixed(1) : String(v));
      for (const v of [r.city, r.camera, r.vehicles, r.error || f(r.fps), f(r.p50), f(r.p95),
                       f(r.p99), f(r.max), f(r.workP50), f(r.workP95), f(r.firstFrameMs),
                       r.restored])
        row.insertCell().textContent = v === undefined ? '' : v;
      console.log('bench ' + JSON.stringify(r));
    }
  }
  status.textContent = 'Done.';
  window.benchDone = true;
})();
