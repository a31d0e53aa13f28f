// The page's offline copy. A build's files are kept together, in a cache named by the
// build's identity (build.json, which wasm/offline_files.py writes with a hash of every
// file), and a page runs the files of one build only, from the page itself to the module
// that the lane switch loads later:
// - a load asks the server for its build list first, past every cache, and runs that build
//   whole, fetched and checked file by file the first time; a page left open keeps the
//   build it loaded, whatever the loads after it run;
// - where the server cannot be reached, or its files are not one build (half copied), the
//   load runs the newest build kept whole here, and tells the page so;
// - a page this worker did not open (the first visit) is left to the network.
// Each build writes its identity into this file: the browser, which compares the worker's
// bytes at each load, then installs a new worker, which takes over once no page runs under
// the old one (the old one serves every build meanwhile, from the same records). It never
// takes over a page that is open: Firefox sends the requests that a page makes while its
// worker changes past both workers, to its own cache or the server, which would bring a
// page's files from another build. What no open page runs goes as a worker starts and as
// each page asks where its load came from.
'use strict';

const kBuild = 'unbuilt';
const kBuildList = 'build.json';
const kBuildCachePrefix = 'editor-build-';
// Which build each page runs and where its load came from, and the newest whole build:
// kept in storage, since the browser stops an idle worker and starts it again as needed.
const kStateCache = 'editor-state';
const kNewestKey = 'state/newest';
// The last entry written into a build's cache: a cache without it is incomplete.
const kCompleteKey = 'state/complete';

// A page is among the browser's clients only once its load is done, and says so when its
// script asks where its load came from. Until then its build is kept, by whichever worker
// runs then, for this long at most: a load that has not reached the page's script by then
// has ended without it.
const kLoadingMs = 60 * 1000;
// Storage changes one at a time, so that a tidy never drops a build being kept.
let storageQueue = Promise.resolve();
function Serialized(task) {
  const result = storageQueue.then(task);
  storageQueue = result.catch(() => {});
  return result;
}

function ScopeUrl(name) { return new URL(name, self.registration.scope).href; }

// The file of the site that a URL names, or null outside the site.
function SiteFile(url) {
  const scope = self.registration.scope;
  const bare = url.split(/[?#]/)[0];
  if (!bare.startsWith(scope)) return null;
  return bare.slice(scope.length) || 'index.html';
}

async function Hex(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

class Unreachable extends Error {}

// A file as the server has it now, past every cache; Unreachable where the network fails.
async function FetchFresh(name) {
  try {
    return await fetch(ScopeUrl(name), { cache: 'no-store' });
  } catch (error) {
    throw new Unreachable(`${name}: ${error.message}`);
  }
}

// The build the server has now: its list, checked against the identity it claims.
async function ServerBuildList() {
  const response = await FetchFresh(kBuildList);
  if (!response.ok) throw new Error(`${kBuildList}: the server answered ${response.status}`);
  const list = await response.json();
  const lines = Object.keys(list.files).sort().map((name) => `${list.files[name]}  ${name}\n`);
  if (await Hex(new TextEncoder().encode(lines.join(''))) !== list.build) {
    throw new Error(`${kBuildList} does not hash to its build`);
  }
  return list;
}

async function BuildCache(build) { return caches.open(kBuildCachePrefix + build); }

async function KeptWhole(build) {
  if (!build || !(await caches.has(kBuildCachePrefix + build))) return false;
  return Boolean(await (await BuildCache(build)).match(ScopeUrl(kCompleteKey)));
}

// Every file of the list, each checked against its hash before any is kept.
async function FetchBuild(list) {
  return Promise.all(Object.entries(list.files).map(async ([name, hash]) => {
    const response = await FetchFresh(name);
    const bytes = await response.arrayBuffer();
    if (!response.ok || await Hex(bytes) !== hash) {
      throw new Error(`${name} is not the file of build ${list.build}`);
    }
    const type = response.headers.get('Content-Type');
    return [name, new Response(bytes, { headers: type ? { 'Content-Type': type } : {} })];
  }));
}

// The server's build, kept whole; throws where the network fails or the files the server
// has are not that build.
async function KeepServerBuild() {
  const list = await ServerBuildList();
  if (await KeptWhole(list.build)) {
    await Serialized(() => SetNewest(list.build));
    return list.build;
  }
  const files = await FetchBuild(list);
  await Serialized(async () => {
    const cache = await BuildCache(list.build);
    await Promise.all(files.map(([name, response]) => cache.put(ScopeUrl(name), response)));
    await cache.put(ScopeUrl(kCompleteKey), new Response(list.build));
    await SetNewest(list.build);
  });
  return list.build;
}

async function StateGet(key) {
  const response = await (await caches.open(kStateCache)).match(ScopeUrl(key));
  return response ? response.json() : null;
}
async function StatePut(key, value) {
  await (await caches.open(kStateCache)).put(ScopeUrl(key), Response.json(value));
}
async function SetNewest(build) { await StatePut(kNewestKey, build); }
function PageKey(clientId) { return `state/page/${encodeURIComponent(clientId)}`; }

// The page of a load: the server's build where it has one whole, else the newest kept.
async function OpenPage(event) {
  let build = null;
  let source = 'server';
  try {
    build = await KeepServerBuild();
  } catch (error) {
    source = error instanceof Unreachable ? 'offline' : 'mixed';
    const newest = await StateGet(kNewestKey);
    if (await KeptWhole(newest)) build = newest;
  }
  if (!build) return fetch(event.request);
  const opened = Date.now();
  await Serialized(() => StatePut(PageKey(event.resultingClientId), { build, source, opened }));
  return (await BuildCache(build)).match(ScopeUrl('index.html'));
}

// A file for a page this worker opened comes from its build, never from another.
async function PageFile(event, name) {
  const page = event.clientId && await StateGet(PageKey(event.clientId));
  if (!page) return fetch(event.request);
  const kept = await (await BuildCache(page.build)).match(ScopeUrl(name));
  if (kept) return kept;
  // A name outside the build's list goes to the network; one inside it, whose build is
  // gone, fails rather than bring a file of another build.
  return (await KeptWhole(page.build)) ? fetch(event.request) : Response.error();
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  const name = SiteFile(request.url);
  if (request.method !== 'GET' || name === null) return;
  if (request.mode === 'navigate') {
    // Without the new page's id its files could not be told to come from its build.
    if (name === 'index.html' && event.resultingClientId) event.respondWith(OpenPage(event));
    return;
  }
  event.respondWith(PageFile(event, name));
});

// Drops the builds that no open page runs and that are not the newest, and what is known
// of pages that have closed.
async function Tidy() {
  const windows = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  const open = new Set(windows.map((client) => client.id));
  const state = await caches.open(kStateCache);
  const keep = new Set([await StateGet(kNewestKey)]);
  for (const request of await state.keys()) {
    const key = request.url.slice(self.registration.scope.length);
    if (!key.startsWith('state/page/')) continue;
    const id = decodeURIComponent(key.slice('state/page/'.length));
    const page = await (await state.match(request)).json();
    if (open.has(id) || (!page.running && Date.now() - page.opened < kLoadingMs)) {
      keep.add(page.build);
    } else {
      await state.delete(request);
    }
  }
  for (const name of await caches.keys()) {
    if (name.startsWith(kBuildCachePrefix) && !keep.has(name.slice(kBuildCachePrefix.length))) {
      await caches.delete(name);
    }
  }
}

// A page asks where its load came from; it is open then, and whatever the page it
// replaced ran may go.
self.addEventListener('message', (event) => {
  if (!event.data || event.data.type !== 'where-from' || !event.source) return;
  event.waitUntil((async () => {
    const key = PageKey(event.source.id);
    const page = await StateGet(key);
    await Serialized(async () => {
      if (page) await StatePut(key, { ...page, running: true });
      await Tidy();
    });
    event.source.postMessage({ type: 'where-from', worker: kBuild, page });
  })());
});

// The first visit keeps the build at once, so that the next load finds it offline too.
self.addEventListener('install', (event) => event.waitUntil(KeepServerBuild()));
self.addEventListener('activate', (event) => event.waitUntil(Serialized(Tidy)));
