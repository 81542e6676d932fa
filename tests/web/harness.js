// What the web tests and the benchmark runner share: a static server on 127.0.0.1 for the
// web build's folder, headless Chromium through puppeteer-core (the system's browser), and
// a page opened with its console collected.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

// Serves root; overrides maps a URL path to [type, body] served instead of the file.
function serve(root, overrides = {}) {
  const server = http.createServer((request, response) => {
    const urlPath = decodeURIComponent(request.url.split('?')[0]);
    if (overrides[urlPath]) {
      const [type, body] = overrides[urlPath];
      response.writeHead(200, {'Content-Type': type});
      response.end(body);
      return;
    }
    // Absolute, so that a folder given relative to the working directory is served too.
    const base = path.resolve(root);
    const file = path.join(base, path.normalize(urlPath === '/' ? '/index.html' : urlPath));
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403);
      response.end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
      response.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function baseUrl(server) {
  return 'http://127.0.0.1:' + server.address().port + '/';
}

// WebGL's renderers: SwiftShader, the browser's own software renderer (what a machine
// without a GPU gets, and what the targets are measured on), or Mesa's llvmpipe through
// ANGLE, the renderer ardevon-render draws with, for pictures that must match its own.
const renderers = {
  swiftshader: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  mesa: ['--use-angle=gl-egl', '--ignore-gpu-blocklist'],
};

// The system's Chromium; the sandbox needs a user of its own, so root runs without it.
async function launch(puppeteer, renderer = 'swiftshader', extraArgs = []) {
  // Every page draws, in front or not: the tests keep a page open while they open another.
  const args = [...renderers[renderer], '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.ARDEVON_CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    args,
    protocolTimeout: 600000, // a loaded machine answers late, not never
  });
}

// Opens url in a new page of the given size; console lists every console message and
// uncaught error as [type, text].
async function open(browser, url, width = 640, height = 480) {
  const page = await browser.newPage();
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push([m.type(), m.text()]));
  page.on('pageerror', (e) => consoleLines.push(['pageerror', e.message]));
  await page.setViewport({width: width + 64, height: height + 160});
  await page.goto(url);
  return {page, console: consoleLines};
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Polls fn in the page until it returns a truthy value; fails after limitMs (a page that
// never gets there, not a slow one: the limit is generous).
async function waitFor(page, fn, arg, limitMs = 60000) {
  await page.waitForFunction(fn, {timeout: limitMs, polling: 50}, arg);
}

module.exports = {serve, baseUrl, launch, open, sleep, waitFor};
