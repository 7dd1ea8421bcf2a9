// The browser build played in headless Chromium at phone sizes, with emulated touch:
//   node page-test.js <page url> [screenshot.png]
// Each check prints "ok" or "FAIL" with what it saw; the exit code is the failures' count.
'use strict';
const fs = require('fs');
const { Browser, sleep } = require('./cdp');
const png = require('./png');

const url = process.argv[2];
const screenshotPath = process.argv[3];
const chromium = process.env.CHROMIUM || 'chromium';
const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
// Chromium's sandbox refuses to start as root; the project's users are not root.
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');

let failures = 0;
function check(ok, what, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail === undefined ? '' : ': ' + detail}`);
  if (!ok) failures++;
  return ok;
}

const dump = (page) => page.eval("Module.skyDump('test')");
const command = (page, line) => page.eval(`Module.skyCommand(${JSON.stringify(line)})`);

// The page and the game are up: the loading screen is gone and frames run.
async function waitForGame(page) {
  await page.waitFor("window.Module && Module.skyDump && document.getElementById('loading').style.display === 'none'",
    'the game to start', 120000);
  await page.waitFor("Module.skyDump('wait').frame > 20", 'the first frames', 60000);
  // The save manager's start-up load settles before wins are read.
  await page.waitFor("Module.skyDump('wait').save.manager.awaitingStartupLoad === false", 'the start-up load', 30000);
}

// A tap of one finger on a UI element given by its full path.
async function tapPath(page, path) {
  const r = await uiRectOfPath(page, path);
  await page.touch('touchStart', r.cx, r.cy);
  await sleep(120);
  await page.touch('touchEnd', r.cx, r.cy);
}

// The start screens, answered with taps as a player would: the first model on a first
// start's character selection, then the first location (the one open to a new player).
async function passStartScreens(page) {
  const end = Date.now() + 30000;
  let tapped = [];
  while (Date.now() < end) {
    const buttons = (await dump(page)).buttons;
    const pick = buttons.find((b) => b.endsWith('CharacterSelect/Screen/Panel/ApplyModel1Button')) ||
      buttons.find((b) => b.endsWith('LocationSelect/Screen/Panel/Map1Button'));
    if (!pick) {
      if (buttons.some((b) => b.startsWith('CharacterSelect/') || b.startsWith('LocationSelect/'))) {
        await sleep(100);
        continue;
      }
      return tapped;
    }
    await tapPath(page, pick);
    tapped.push(pick.split('/')[0]);
    await sleep(500);
  }
  throw new Error('the start screens did not close');
}

// A UI element by name, in CSS pixels from the top left: {x0, y0, x1, y1, cx, cy}.
async function uiRect(page, name) {
  const found = JSON.parse((await command(page, JSON.stringify({ find: name }))).out.trim());
  const hit = found.objects.find((o) => o.active && o.path.endsWith('/' + name) && o.components.includes('RectTransform'));
  if (!hit) throw new Error(`no active UI element "${name}"`);
  return uiRectOfPath(page, hit.path);
}

async function uiRectOfPath(page, path) {
  const r = await page.eval(`Module.skyUiRect(${JSON.stringify(path)})`);
  if (!r) throw new Error(`no UI element "${path}"`);
  const hit = { path: r.path };
  const ratio = await page.eval('window.devicePixelRatio');
  const h = r.screen[1];
  const rect = { path: hit.path, x0: r.min[0] / ratio, x1: r.max[0] / ratio, y0: (h - r.max[1]) / ratio, y1: (h - r.min[1]) / ratio };
  rect.screen = r.screen;
  rect.cx = (rect.x0 + rect.x1) / 2;
  rect.cy = (rect.y0 + rect.y1) / 2;
  return rect;
}

async function setViewport(page, width, height) {
  await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: true });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
}

// The canvas fills the window, the city and the HUD are drawn, the counters sit where
// the layout puts them (the top left) and the touch controls are up.
async function checkScreen(page, width, height, shotPath) {
  const label = `${width}x${height}`;
  const laidOut = async () => {
    const s = (await uiRect(page, 'WinsCounter')).screen;
    return s[0] === width && s[1] === height ? s : null;
  };
  for (let i = 0; i < 100 && !(await laidOut()); i++) await sleep(100);
  const screen = (await uiRect(page, 'WinsCounter')).screen;
  check(screen[0] === width && screen[1] === height, `${label}: the game draws at the window's size`, screen.join('x'));
  const d = await dump(page);
  check(d.player.isMobilePlatform === true, `${label}: a touch screen gets the touch layout`);
  await sleep(500);
  const img = png.decode(await page.screenshot());
  if (shotPath) fs.writeFileSync(shotPath, await page.screenshot());
  check(png.colours(img, 0, 0, img.width, img.height) > 200, `${label}: the screenshot is not blank`,
    `${png.colours(img, 0, 0, img.width, img.height)} colours`);
  for (const name of ['WinsCounter', 'JumpsCounter', 'HeightCounter']) {
    const r = await uiRect(page, name);
    const inside = r.x0 >= 0 && r.y0 >= 0 && r.x1 <= width && r.y1 <= height;
    check(inside && r.cx < width / 2 && r.cy < height / 2, `${label}: ${name} is on screen at the top left`,
      `${r.x0.toFixed(0)},${r.y0.toFixed(0)} to ${r.x1.toFixed(0)},${r.y1.toFixed(0)}`);
    check(png.colours(img, r.x0, r.y0, r.x1, r.y1) > 8, `${label}: ${name} is drawn`);
    const text = Object.entries(d.ui).find(([path]) => path.startsWith(r.path + '/'));
    check(text !== undefined, `${label}: ${name} has its label`, text && JSON.stringify(text[1]));
  }
  const stick = await uiRect(page, 'Joystick');
  const jump = await uiRect(page, 'JumpButton');
  check(stick.cx < width / 2 && stick.cy > height / 2, `${label}: the joystick is at the bottom left`);
  check(jump.cx > width / 2 && jump.cy > height / 2, `${label}: JUMP is at the bottom right`);
  return { stick, jump };
}

function distance2d(a, b) { return Math.hypot(a[0] - b[0], a[2] - b[2]); }

// A held joystick walks the player; a tap on JUMP jumps, with its sound.
async function checkPlay(page, label, controls) {
  const start = (await dump(page)).player.position;
  const { stick, jump } = controls;
  const reach = (stick.x1 - stick.x0) * 0.35;
  await page.touch('touchStart', stick.cx, stick.cy);
  for (let i = 1; i <= 5; i++) {
    await page.touch('touchMove', stick.cx, stick.cy - (reach * i) / 5);
    await sleep(30);
  }
  // Short: a longer walk reaches the portal's gate, whose offer covers the controls.
  await sleep(600);
  const held = (await dump(page)).player.position;
  await page.touch('touchEnd', stick.cx, stick.cy - reach);
  const walked = distance2d(start, held);
  check(walked > 1, `${label}: holding the joystick walks the player`, `${walked.toFixed(2)} m`);

  await page.waitFor("Module.skyDump('g').player.grounded", 'the player to stand', 10000).catch(() => {});
  const before = await dump(page);
  await page.touch('touchStart', jump.cx, jump.cy);
  await sleep(120);
  await page.touch('touchEnd', jump.cx, jump.cy);
  let highest = before.player.position[1];
  let jumped = false;
  for (let i = 0; i < 30; i++) {
    const d = await dump(page);
    highest = Math.max(highest, d.player.position[1]);
    if (d.player.velocityY > 1 || highest > before.player.position[1] + 0.5) jumped = true;
    if (jumped && highest > before.player.position[1] + 0.5) break;
    await sleep(50);
  }
  const was = before.player;
  check(jumped, `${label}: a tap on JUMP jumps`, `rose ${(highest - was.position[1]).toFixed(2)} m` +
    (jumped ? '' : ` from ${JSON.stringify(was.position)}, grounded ${was.grounded}, canJump ${was.canJump}, ` +
      `jumps left ${before.game.JumpsLeft}`));
  const after = await dump(page);
  const sounds = after.audio.recentSounds || [];
  const audioState = await page.eval("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
  check(audioState === 'running', `${label}: the sound is on after the first touch`, audioState);
  check(JSON.stringify(sounds).includes('"Jump"'), `${label}: the jump's sound was played`,
    JSON.stringify(sounds.slice(-3)));
}

async function main() {
  const browser = await Browser.launch(chromium, flags);
  try {
    const page = await browser.newPage();
    await setViewport(page, 915, 412);
    await page.send('Page.navigate', { url });
    await waitForGame(page);
    check(await page.eval("document.getElementById('canvas').width") === 915, '915x412: the canvas follows the window');
    check(await page.eval('document.fullscreenElement === null'), 'the page is not fullscreen before a tap');
    const screens = await passStartScreens(page);
    check(await page.eval('document.fullscreenElement === document.documentElement'), 'the first tap turns the page fullscreen');
    check(screens.length > 0, 'the start screens take taps', screens.join(', '));
    const bar = await page.eval("document.getElementById('fill').style.width + ' ' + document.getElementById('detail').textContent");
    check(/^100(\.0)?% Loading… (\d+\.\d) of \2 MB$/.test(bar), 'the loading bar counted the whole download', bar);
    const wins0 = (await dump(page)).game.Wins;
    check(wins0 === 0, 'a new browser starts with no wins', wins0);
    await checkPlay(page, '915x412', await checkScreen(page, 915, 412, screenshotPath));

    // A rooftop's win zone: the win is saved, and the save reaches the browser database.
    const synced = await page.eval('Module.skySavesSynced');
    const r = await command(page, JSON.stringify({ teleport: [-8, 11.6, -42] }));
    check(r.code === 0, 'the page runs an automation command', r.err);
    await page.waitFor(`Module.skyDump('w').game.Wins > ${wins0}`, 'a win', 20000).catch(() => {});
    const wins = (await dump(page)).game.Wins;
    check(wins > wins0, 'a rooftop win counts', wins);
    await page.waitFor(`Module.skySavesSynced > ${synced} && !Module.skySyncPending()`, 'the save to reach IndexedDB', 10000)
      .catch(() => {});
    check(await page.eval(`Module.skySavesSynced > ${synced} && !Module.skySyncPending()`), 'the save is copied to IndexedDB');
    const saved = (await dump(page)).save.saveFile;
    check(saved.exists && saved.valid, 'the save file is written', JSON.stringify(saved).slice(0, 160));

    // The win's keep-height offer, answered No with a tap: the controls come back.
    const offer = await page.waitFor("Module.skyDump('o').buttons.find((b) => b.endsWith('KeepHeightOffer/NoButton'))",
      'the keep-height offer', 20000).catch(() => null);
    if (check(!!offer, 'the win asks whether to keep the height', offer)) {
      const no = await uiRect(page, 'NoButton');
      await page.touch('touchStart', no.cx, no.cy);
      await sleep(120);
      await page.touch('touchEnd', no.cx, no.cy);
      const closed = await page.waitFor("!Module.skyDump('o').buttons.some((b) => b.endsWith('KeepHeightOffer/NoButton'))",
        'the offer to close', 10000).catch(() => false);
      check(closed, 'a tap on No closes the offer');
    }

    // Turned to portrait without a reload: the game lays out again.
    await setViewport(page, 412, 915);
    await checkScreen(page, 412, 915);

    // A reload in portrait: the wins are still there, and the game plays.
    await page.send('Page.reload', {});
    await sleep(500);
    await waitForGame(page);
    await passStartScreens(page);
    const reloaded = (await dump(page)).game.Wins;
    check(reloaded === wins, 'after a reload the wins are still there', `${reloaded} of ${wins}`);
    await checkPlay(page, '412x915', await checkScreen(page, 412, 915));
  } finally {
    await browser.close();
  }
  console.log(failures === 0 ? 'test-web: every check passed' : `test-web: ${failures} checks failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((e) => {
  console.error(`test-web: ${e.stack || e}`);
  process.exit(2);
});
