// The JavaScript lint that scripts/check-format runs: the page's modules, and the Node
// modules of the tests and the benchmarks. No rule of the recommended set is off.
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

// The linter and its rule sets are installed into the build tree, not beside this file
// (scripts/check-format runs npm ci there, as scripts/lint/package-lock.json pins them), so
// a bare import, which looks beside this file, would not find them.
const lintPackages = createRequire(new URL('build/lint/package.json', import.meta.url));
const Load = async (name) => (await import(pathToFileURL(lintPackages.resolve(name)))).default;
const js = await Load('@eslint/js');
const globals = await Load('globals');

// The C++ and the Python are wrapped at 100 columns, and so is the JavaScript.
const kLineLength = 100;

export default [
  js.configs.recommended,
  {
    rules: {
      // Deprecated in favour of a plugin whose releases need a newer Node than Debian 12's;
      // eslint 9 still runs it.
      'max-len': ['error', { code: kLineLength, ignoreUrls: true }],
    },
  },
  {
    // The page: ES modules in the browser, whatever the files are called.
    files: ['web/**/*.js', 'web/**/*.mjs'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'module',
      globals: globals.browser,
    },
  },
  {
    // The tests, the benchmarks and this file: ES modules in Node, in any syntax that the
    // Node which runs them reads.
    files: ['tests/**/*.mjs', 'bench/**/*.mjs', 'support/**/*.mjs', 'eslint.config.mjs'],
    languageOptions: {
      ecmaVersion: 'latest',
      sourceType: 'module',
      globals: globals.node,
    },
  },
];
