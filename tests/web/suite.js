// The web build in headless Chromium: every shipped city loads and draws; the first frame
// of a city, camera and seed matches ardevon-render's picture of it (the camera line
// masked); keys reach the program (the overlay's text read back); a still camera's frames
// restored from the kept picture match frames drawn whole; a bad city, a city
// that does not load and a browser without WebGL 2 get their message; F12 downloads the
// frame as PNG; and no page writes an error to the console.
//
//   node suite.js GROUP --web DIR --render PROGRAM --maps DIR
//
// GROUP is one of loads, pictures, keys, kept, messages (CTest runs them side by side). The
// tests step or hold the run and never time it.
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const h = require('./harness');

function option(name) {
  const at = process.argv.indexOf('--' + name);
  return at > 0 ? process.argv[at + 1] : undefined;
}
const group = process.argv[2];
const webDir = option('web');
const renderProgram = option('render');
const sourceDir = option('source');

// Messages a page may log: emscripten's notices about its emulation, and WebGL's about a
// hint the browser does not take. Anything of type error fails the test.
function errorsIn(lines) {
  return lines.filter(([type]) => type === 'error' || type === 'pageerror')
      .map(([type, text]) => type + ': ' + text);
}

async function openPage(browser, query) {
  const opened = await h.open(browser, base + 'index.html?' + query);
  opened.page.setDefaultTimeout(60000);
  return opened;
}

// Waits for the first frame, or for the run to end.
async function started(page) {
  await h.waitFor(page, () => window.ardevon.state.ended || window.ardevon.state.message !== '' ||
                              window.ardevon.state.firstFrameMs !== null);
  return page.evaluate(() => ({
    message: window.ardevon.state.message,
    ended: window.ardevon.state.ended,
    firstFrameMs: window.ardevon.state.firstFrameMs,
  }));
}

// The overlay's text once at least `frames` more frames are drawn.
async function hudAfter(page, frames = 2) {
  const from = await page.evaluate(() => window.ardevon.framesDrawn());
  await h.waitFor(page, (n) => window.ardevon.framesDrawn() >= n, from + frames);
  return page.evaluate(() => window.ardevon.hud());
}

// Compares two PNG data URLs in the page: [pixels beyond the tolerance, pixels compared].
// A pixel differs when one of its channels is off by more than one level (as the drawing
// comparison of the desktop tests counts); the masked rectangles (x, y from the top left,
// w, h) are left out.
async function comparePictures(page, a, b, masks) {
  return page.evaluate(async (a, b, masks) => {
    async function pixels(url) {
      const image = new Image();
      image.src = url;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height);
    }
    const p = await pixels(a), q = await pixels(b);
    if (p.width !== q.width || p.height !== q.height) return [-1, 0, p.width + 'x' + p.height];
    let beyond = 0, compared = 0;
    for (let y = 0; y < p.height; ++y) {
      for (let x = 0; x < p.width; ++x) {
        if (masks.some(([mx, my, mw, mh]) => x >= mx && x < mx + mw && y >= my && y < my + mh))
          continue;
        ++compared;
        const i = 4 * (y * p.width + x);
        let worst = 0;
        for (let c = 0; c < 3; ++c) worst = Math.max(worst, Math.abs(p.data[i + c] - q.data[i + c]));
        if (worst > 1) ++beyond;
      }
    }
    return [beyond, compared, ''];
  }, a, b, masks);
}

// The picture of frame `frame`, or with ahead, of the frame that many after the last
// drawn.
async function frameCapture(page, frame, ahead = 0) {
  if (ahead > 0)
    frame = await page.evaluate((k) => window.ardevon.captureAhead(k), ahead);
  else
    await page.evaluate((n) => window.ardevon.captureFrame(n), frame);
  try {
    await h.waitFor(page, (n) => window.ardevon.state.captures[n] !== undefined, frame);
  } catch (e) {
    const state = await page.evaluate(() => JSON.stringify({
      drawn: window.ardevon.framesDrawn(), ended: window.ardevon.state.ended,
      message: window.ardevon.state.message, last: window.ardevon.state.output.slice(-3)}));
    throw new Error('frame ' + frame + ' never drawn: ' + state);
  }
  return page.evaluate((n) => window.ardevon.state.captures[n], frame);
}

const groups = {
  // Every city the page offers starts and draws its first frame from the Free camera.
  async loads(browser) {
    const cities = JSON.parse(fs.readFileSync(path.join(webDir, 'cities.json'), 'utf8'));
    assert.deepStrictEqual(cities.slice(0, 3), ['small', 'medium', 'big']);
    for (const city of cities) {
      const {page, console: lines} = await openPage(browser, 'city=' + city + '&vehicles=20');
      const result = await started(page);
      assert.strictEqual(result.message, '', city + ': ' + result.message);
      assert.strictEqual(result.ended, false, city + ' ended');
      const hud = await hudAfter(page);
      assert.match(hud, /Camera : Free/, city);
      // The information block names the city and counts its cars.
      await page.keyboard.press('i');
      const info = await hudAfter(page);
      assert.match(info, new RegExp('City : ' + city));
      assert.match(info, /Display vehicles : \d+\/20/);
      console.log(city + ': first frame ' + result.firstFrameMs.toFixed(0) + ' ms after opening');
      // The log's lines reach the console as the run writes them.
      await h.waitFor(page, () => window.ardevon.state.frames.length > 31);
      const logged = lines.map(([, text]) => text);
      assert.ok(logged.includes('log.txt: Ardevon -- Log Init...'), city + ': no log lines');
      assert.deepStrictEqual(errorsIn(lines), [], city);
      await page.close();
    }
  },

  // The first frame, held before the second, against ardevon-render's frame 0.
  async pictures(browser) {
    const cases = [
      {city: 'small', camera: 'iso', seed: 3, vehicles: 50},
      {city: 'medium', camera: 'fixed1', seed: 7, vehicles: 300},
      {city: 'big', camera: 'fixed3', seed: 1, vehicles: 1000},
      {city: 'small', camera: 'free', seed: 0, vehicles: 1},
    ];
    const out = fs.mkdtempSync(path.join(os.tmpdir(), 'ardevon-web-'));
    try {
      for (const c of cases) {
        const cameraName = {iso: 'Iso', fixed1: 'Fixed 1', fixed3: 'Fixed 3', free: 'Free'}[c.camera];
        const folder = path.join(out, c.city + '-' + c.camera);
        childProcess.execFileSync(renderProgram, [c.city, '--camera', cameraName, '--seed',
          String(c.seed), '--vehicles', String(c.vehicles), '--frames', '1', '--out', folder],
          {cwd: sourceDir, stdio: ['ignore', 'ignore', 'inherit']});
        const rendered = 'data:image/png;base64,' +
            fs.readFileSync(path.join(folder, c.city + '-000000.png')).toString('base64');
        const {page, console: lines} = await openPage(browser,
          `city=${c.city}&camera=${c.camera}&seed=${c.seed}&vehicles=${c.vehicles}&hold=1`);
        const shot = await frameCapture(page, 1);
        // The camera line and its underline, bottom left: the only overlay at start.
        const masks = [[0, 480 - 36, 8 * 17 + 10, 36]];
        const [beyond, compared, size] = await comparePictures(page, shot, rendered, masks);
        assert.ok(beyond >= 0, 'picture size ' + size);
        console.log(`${c.city} ${cameraName} seed ${c.seed}: ${beyond} of ${compared} pixels beyond the tolerance`);
        assert.ok(beyond <= 0.01 * compared, `${c.city} ${cameraName}: ${beyond} pixels differ`);
        // The hold keeps the picture: nothing moved after the first frame.
        assert.strictEqual(await page.evaluate(() => window.ardevon.framesDrawn()), 1);
        // And a picture of another camera is not within the tolerance: the test can fail.
        if (c.camera === 'iso') {
          await page.evaluate(() => {
            window.ardevon.captureFrame(2);
            window.ardevon.setCamera('Fixed 2');
            window.ardevon.resume(2);
          });
          const other = await frameCapture(page, 2);
          const [otherBeyond] = await comparePictures(page, other, rendered, masks);
          assert.ok(otherBeyond > 0.01 * compared, 'Fixed 2 passes for Iso');
        }
        assert.deepStrictEqual(errorsIn(lines), [], c.city);
        await page.close();
      }
    } finally {
      fs.rmSync(out, {recursive: true, force: true});
    }
  },

  // Keys as on the desktop, read back from the overlay's text.
  async keys(browser) {
    const next = async (p) => frameCapture(p, 0, 2);
    // The overlay's blocks: information, camera line, statistics panel.
    const overlay = [[0, 0, 640, 110], [0, 440, 640, 40], [360, 150, 280, 330]];
    {
      // Paused, the cars stay where they are (only a lamp may change: time and lights go
      // on), and each n moves them by one step, here ten, over the whole small city.
      const run = await openPage(browser, 'city=small&vehicles=80&seed=2&camera=fixed1');
      await started(run.page);
      await run.page.keyboard.press('p');
      const pausedA = await next(run.page);
      const pausedB = await next(run.page);
      const [still] = await comparePictures(run.page, pausedA, pausedB, overlay);
      for (let i = 0; i < 10; ++i) {
        await run.page.keyboard.press('n');
        await next(run.page);
      }
      const stepped = await next(run.page);
      const [moved] = await comparePictures(run.page, pausedB, stepped, overlay);
      assert.ok(still <= 100, 'paused, ' + still + ' pixels changed');
      assert.ok(moved > 300 && moved > 3 * still, 'ten steps changed ' + moved + ' pixels');
      assert.deepStrictEqual(errorsIn(run.console), []);
      await run.page.close();
    }
    const {page, console: lines} = await openPage(browser, 'city=small&vehicles=3&seed=2');
    await started(page);
    // Each attribute push of the drawings below saves the page's shadow of the GL state:
    // it is compared with GL's own at every push.
    await page.evaluate(() => window.ardevon.checkGlState(true));
    const table = [
      // keys pressed, text the overlay then shows, text it no longer shows
      [['c'], /Camera : Third person/, /Camera : Free/],
      [['c'], /Camera : Iso/, /Camera : Third/],
      [['c', 'c', 'c', 'c', 'c'], /Camera : Free/, /Camera : Fixed/],
      [['i'], /Display vehicles : \d+\/3\n/, /v1\.0/],
      [['+', '=', '+'], /Display vehicles : \d+\/6\n/, /\/3\n/],
      [['-'], /Display vehicles : \d+\/5\n/, /\/6\n/],
      [['l'], /Speed : x2\n/, /Speed : x1\n/],
      [['j', 'j', 'j'], /Speed : x1\/4/, /Speed : x2/],
      [['l', 'l'], /Speed : x1\n/, /x1\/4/],
      [['h'], /m = fill or line mode/, /Informations/],
      [['g'], /Traffic, last second\nVehicles : \d+\n/, /Followed : none/],
      [['f'], /\d+ fps/, null],
    ];
    for (const [keys, shows, hides] of table) {
      for (const key of keys) await page.keyboard.press(key);
      const hud = await hudAfter(page, 3);
      assert.match(hud, shows, keys.join(' '));
      if (hides) assert.doesNotMatch(hud, hides, keys.join(' '));
    }
    await page.keyboard.press('c'); // Third person
    const stepped = await next(page);
    // m draws lines: far fewer pixels keep the ground's colour.
    await page.keyboard.press('m');
    const lined = await next(page);
    const [changed] = await comparePictures(page, stepped, lined, []);
    assert.ok(changed > 0.2 * 640 * 480, 'line mode changed ' + changed + ' pixels');
    await page.keyboard.press('m');
    // a smooths the edges: the same picture with edge pixels blended; a again, as before
    // (paused, so that the picture holds still).
    await page.keyboard.press('p');
    const sharp = await next(page);
    await page.keyboard.press('a');
    const smooth = await next(page);
    await page.keyboard.press('a');
    const sharpAgain = await next(page);
    const [smoothed] = await comparePictures(page, sharp, smooth, overlay);
    const [back] = await comparePictures(page, sharp, sharpAgain, overlay);
    assert.ok(smoothed > 300, 'antialiasing changed ' + smoothed + ' pixels');
    assert.ok(back <= 100, 'antialiasing off left ' + back + ' pixels changed');
    // o colours the cars by speed through the shader path: the car ridden behind turns from
    // orange to green (the legend masked), and three presses bring the usual look back.
    const legend = [0, 390, 400, 50];
    await page.keyboard.press('o');
    assert.match(await hudAfter(page), /Vehicle colour : speed/);
    const bySpeed = await next(page);
    await page.keyboard.press('o');
    assert.match(await hudAfter(page), /Vehicle colour : time standing/);
    await page.keyboard.press('o');
    assert.doesNotMatch(await hudAfter(page), /Vehicle colour/);
    const usual = await next(page);
    const [recoloured] = await comparePictures(page, sharpAgain, bySpeed, [...overlay, legend]);
    const [restored] = await comparePictures(page, sharpAgain, usual, overlay);
    assert.ok(recoloured > 2000, 'colouring by speed changed ' + recoloured + ' pixels');
    assert.ok(restored <= 100, 'the usual colours left ' + restored + ' pixels changed');
    await page.keyboard.press('p');
    // Dragging with the left button turns the Free camera.
    for (let i = 0; i < 6; ++i) await page.keyboard.press('c'); // Third person to Free
    assert.match(await hudAfter(page), /Camera : Free/);
    const before = await next(page);
    const box = await page.$eval('#canvas', (e) => { const r = e.getBoundingClientRect(); return [r.x, r.y]; });
    await page.mouse.move(box[0] + 300, box[1] + 240);
    await page.mouse.down();
    for (let x = 300; x <= 420; x += 20) await page.mouse.move(box[0] + x, box[1] + 250);
    await page.mouse.up();
    const after = await next(page);
    const [turned] = await comparePictures(page, before, after, overlay);
    assert.ok(turned > 10000, 'the drag changed ' + turned + ' pixels');
    // F12 downloads the frame as a PNG named after the city and the time.
    await page.evaluate(() => {
      window.downloads = [];
      HTMLAnchorElement.prototype.click = function () {
        window.downloads.push([this.download, this.href]);
      };
    });
    await page.keyboard.press('F12');
    await h.waitFor(page, () => window.downloads.length > 0);
    const [name, href] = await page.evaluate(() => window.downloads[0]);
    assert.match(name, /^ardevon-small-\d{8}-\d{6}\.png$/);
    const size = await page.evaluate(async (href) => {
      const image = new Image();
      image.src = href;
      await image.decode();
      return [image.width, image.height];
    }, href);
    assert.deepStrictEqual(size, [640, 480]);
    const [checked, differed] = await page.evaluate(() => window.ardevon.glStateChecked());
    assert.ok(checked > 100, 'only ' + checked + ' pushes checked');
    assert.strictEqual(differed, 0, 'the shadow of the GL state differed ' + differed + ' times');
    assert.deepStrictEqual(errorsIn(lines), []);
    await page.close();
  },

  // While the camera stands, frames restore the kept picture of the city and the sky and
  // draw the lamps and the cars over it: the picture a frame drawn whole makes. A camera
  // that moves, or a change of the drawing, is drawn anew and kept again once it stands.
  async kept(browser) {
    const {page, console: lines} =
        await openPage(browser, 'city=medium&vehicles=300&seed=7&camera=free');
    await started(page);
    await page.keyboard.press('p'); // the cars hold still; time and the lights go on
    const counts = () => page.evaluate(() => [window.ardevon.picturesKept(),
                                              window.ardevon.picturesRestored()]);
    const next = () => frameCapture(page, 0, 2);
    // The camera line and the pause notice.
    const overlay = [[0, 0, 640, 110], [0, 440, 640, 40]];
    const table = [
      // what changes before the pictures, the keys that change it
      ['the first view', []],
      ['a step forward', ['z', 'z']],
      ['a turn', ['ArrowLeft']],
      ['line mode', ['m']],
      ['outlines off', ['m', 't']],
      // Drawn into a multisampled framebuffer, which a copy cannot fill: the picture is
      // kept resolved and drawn back.
      ['antialiasing', ['t', 'a']],
    ];
    let previous = null;
    for (const [what, keys] of table) {
      const [keptBefore] = await counts();
      for (const key of keys) await page.keyboard.press(key);
      await hudAfter(page, 1);
      const [, restoredNow] = await counts();
      await h.waitFor(page, (r) => window.ardevon.picturesRestored() > r + 1, restoredNow);
      const [kept, restored] = await counts();
      const withPicture = await next();
      const [keptAfter, restoredAfter] = await counts();
      assert.ok(kept > (keys.length === 0 ? 0 : keptBefore), what + ': no picture kept');
      assert.strictEqual(keptAfter, kept, what + ': the view moved while it stood');
      assert.ok(restoredAfter >= restored + 2, what + ': the frame taken was not restored');
      // Switched and counted between two frames.
      const offAt = await page.evaluate(() => {
        window.ardevon.keepPicture(false);
        return window.ardevon.picturesRestored();
      });
      const whole = await next();
      const onAt = await page.evaluate(() => {
        window.ardevon.keepPicture(true);
        return window.ardevon.picturesRestored();
      });
      assert.strictEqual(onAt, offAt, what + ': restored while off');
      const [beyond, compared] = await comparePictures(page, withPicture, whole, overlay);
      console.log(`${what}: ${beyond} of ${compared} pixels beyond the tolerance`);
      assert.ok(beyond <= 0.01 * compared, `${what}: ${beyond} pixels differ`);
      // A picture kept of the view before would pass for it: each change shows.
      if (previous) {
        const [changed] = await comparePictures(page, previous, withPicture, overlay);
        assert.ok(changed > 0.01 * compared, `${what}: only ${changed} pixels changed`);
      }
      previous = withPicture;
    }
    assert.deepStrictEqual(errorsIn(lines), []);
    await page.close();
  },

  // The page says why it cannot run.
  async messages(browser) {
    const table = [
      ['city=nosuch', /There is no city "nosuch" here\. The cities are: small, medium, big/],
      ['city=..%2Fetc', /is not a city name/],
      ['city=small&vehicles=many', /vehicles=many is not a whole number/],
      ['city=small&camera=up', /There is no camera "up"/],
    ];
    for (const [query, text] of table) {
      const {page, console: lines} = await openPage(browser, query);
      await h.waitFor(page, () => window.ardevon.state.message !== '');
      const shown = await page.$eval('#message', (e) => [e.textContent, getComputedStyle(e).display]);
      assert.match(shown[0], text, query);
      assert.strictEqual(shown[1], 'block', query);
      assert.deepStrictEqual(errorsIn(lines), [], query);
      await page.close();
    }
    // A city the picker offers whose files do not load: the loader's reason in the page.
    {
      const page = await browser.newPage();
      const lines = [];
      page.on('console', (m) => lines.push([m.type(), m.text()]));
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        if (request.url().endsWith('/cities.json'))
          request.respond({contentType: 'application/json', body: '["small","gone"]'});
        else
          request.continue();
      });
      await page.goto(base + 'index.html?city=gone');
      await h.waitFor(page, () => window.ardevon.state.message !== '');
      const text = await page.$eval('#message', (e) => e.textContent);
      assert.match(text, /The city "gone" could not be started \(status 1\)/);
      assert.match(text, /gone/);
      assert.deepStrictEqual(errorsIn(lines), []);
      await page.close();
    }
    // A browser without WebGL 2.
    {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(() => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
        };
      });
      await page.goto(base + 'index.html?city=small');
      await h.waitFor(page, () => window.ardevon.state.message !== '');
      const text = await page.$eval('#message', (e) => e.textContent);
      assert.match(text, /needs WebGL 2/);
      assert.strictEqual(await page.evaluate(() => window.ardevon.state.started), false);
      await page.close();
    }
  },
};

let base;
(async () => {
  if (!groups[group]) {
    console.error('usage: node suite.js loads|pictures|keys|kept|messages --web DIR --render PROGRAM --source DIR');
    process.exit(2);
  }
  const server = await h.serve(webDir);
  base = h.baseUrl(server);
  // Pictures compared with ardevon-render's, or with each other pixel by pixel, are drawn
  // by Mesa's renderer, as ardevon-render's are; the others by the browser's own.
  const browser = await h.launch(puppeteer, ['pictures', 'keys', 'kept'].includes(group) ? 'mesa' : 'swiftshader');
  let status = 0;
  try {
    await groups[group](browser);
    console.log('web ' + group + ': passed');
  } catch (e) {
    console.error('web ' + group + ': FAILED: ' + (e && e.stack || e));
    status = 1;
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(status);
})();
