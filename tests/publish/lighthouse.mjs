// Renders the tea shop fixture with the real program, its address being the
// local server's, serves it on 127.0.0.1 and runs Lighthouse in Debian's
// chromium on every page, as a phone (the default) and as a desktop
// (--preset=desktop). Every category must score 100; otherwise the audits
// that cost points are printed and the exit code is 1.
//
//   node lighthouse.mjs WEBLOOM SITE.qor LIGHTHOUSE_CLI [CHROMIUM]
import {spawnSync, spawn} from 'node:child_process';
import {createServer} from 'node:http';
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync, statSync, readdirSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {basename, dirname, extname, join, normalize, sep} from 'node:path';

const [webloom, index, cli, chromium = '/usr/bin/chromium'] = process.argv.slice(2);
if (!webloom || !index || !cli) {
  console.error('usage: node lighthouse.mjs WEBLOOM SITE.qor LIGHTHOUSE_CLI [CHROMIUM]');
  process.exit(2);
}
try {
  statSync(cli);
} catch {
  console.error(`no Lighthouse at ${cli}: run scripts/install-test-tools`);
  process.exit(1);
}

const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const presets = [
  {name: 'mobile', flags: []},
  {name: 'desktop', flags: ['--preset=desktop']},
];
const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.jpg': 'image/jpeg',
  '.png': 'image/png',
  '.gif': 'image/gif',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.xml': 'application/xml',
};

const scratch = mkdtempSync(join(tmpdir(), 'webloom-lighthouse-'));
let server;
try {
  process.exitCode = await main();
} finally {
  server?.close();
  rmSync(scratch, {recursive: true, force: true});
}

async function main() {
  const out = join(scratch, 'site');
  server = createServer((request, response) => serve(out, request, response));
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  const address = `http://127.0.0.1:${server.address().port}/`;

  // The site's address is the server's, so that canonical links, og:url and
  // the structured data point at the pages as they are served.
  const siteCopy = join(scratch, 'source');
  cpSync(dirname(index), siteCopy, {recursive: true});
  writeFileSync(join(siteCopy, 'site.ini'), `[Hosting]\nSiteAddress=${address}\n`);
  const render = spawnSync(webloom, ['--render', join(siteCopy, basename(index)), out], {
    env: withoutDisplay({
      WEBLOOM_SETTINGS: join(scratch, 'none.ini'),
      WEBLOOM_LOG: join(scratch, 'log.txt'),
    }),
    encoding: 'utf8',
  });
  if (render.status !== 0 || render.stderr) {
    console.error(`webloom --render failed (exit ${render.status}):\n${render.stderr}`);
    return 1;
  }
  const pages = readdirSync(out).filter(name => name.endsWith('.html')).sort();
  if (pages.length === 0) {
    console.error('no pages rendered');
    return 1;
  }

  let failed = 0;
  let passed = 0;
  for (const preset of presets) {
    for (const page of pages) {
      const problems = await audit(address + page, preset);
      if (problems.length === 0) {
        passed += 1;
        console.log(`${page} (${preset.name}): 100 in every category`);
      } else {
        failed += 1;
        console.log(`${page} (${preset.name}):\n  ${problems.join('\n  ')}`);
      }
    }
  }
  console.log(`lighthouse: ${passed} passed, ${failed} failed`);
  return failed ? 1 : 0;
}

// What keeps a page below 100, one line an audit; nothing when it scores 100.
async function audit(url, preset) {
  const report = join(scratch, 'report.json');
  const chromeFlags = [
    '--headless=new', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${join(scratch, 'profile')}`,
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0)
    chromeFlags.push('--no-sandbox');
  const args = [
    cli, url, ...preset.flags, '--quiet', '--output=json', `--output-path=${report}`,
    `--only-categories=${categories.join(',')}`, `--chrome-flags=${chromeFlags.join(' ')}`,
  ];
  const status = await new Promise(resolve => {
    const child = spawn(process.execPath, args, {
      env: {...process.env, CHROME_PATH: chromium},
      stdio: ['ignore', 'inherit', 'inherit'],
    });
    child.on('exit', code => resolve(code));
  });
  if (status !== 0)
    return [`Lighthouse itself failed (exit ${status})`];
  const result = JSON.parse(readFileSync(report, 'utf8'));
  rmSync(join(scratch, 'profile'), {recursive: true, force: true});
  if (result.runtimeError)
    return [`Lighthouse could not load the page: ${result.runtimeError.message}`];
  const problems = [];
  for (const id of categories) {
    const category = result.categories[id];
    if (category.score === 1)
      continue;
    problems.push(`${category.title}: ${Math.round(category.score * 100)}`);
    for (const ref of category.auditRefs) {
      const found = result.audits[ref.id];
      if (ref.weight > 0 && found.score !== null && found.score < 1)
        problems.push(`  ${ref.id}: ${found.title}` +
                      (found.displayValue ? ` (${found.displayValue})` : '') + details(found));
    }
  }
  return problems;
}

// The first few items an audit names, so that a failure says where.
function details(found) {
  const items = found.details?.items ?? [];
  return items.slice(0, 5).map(item => {
    const what = [item.node?.snippet ?? item.url ?? item.sourceLocation?.url, item.description]
      .filter(Boolean).join(': ');
    const extra = item.displayedSize ? ` shown ${item.displayedSize}, is ${item.actualSize}` : '';
    return `\n      ${String(what).slice(0, 200)}${extra}`;
  }).join('');
}

function serve(root, request, response) {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  const file = join(root, path.endsWith('/') ? path + 'index.html' : path);
  if (!file.startsWith(root + sep)) {
    response.writeHead(403).end();
    return;
  }
  let body;
  try {
    body = readFileSync(file);
  } catch {
    response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
    return;
  }
  response.writeHead(200, {'Content-Type': types[extname(file)] ?? 'application/octet-stream'});
  response.end(body);
}

function withoutDisplay(extra) {
  const env = {...process.env, ...extra};
  delete env.QT_QPA_PLATFORM;
  return env;
}
