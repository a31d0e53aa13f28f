// The JavaScript lint that scripts/check-format runs: the page's modules, and the Node
// modules of the tests and the benchmarks.
//
// The linter and its rule sets are not installed beside this file but into the build tree
// (scripts/check-format runs npm ci there, as scripts/lint/package-lock.json pins them), so
// they are loaded from there and not by a bare import, which would look beside this file.
import { createRequire } from 'node:module';

const require = createRequire(new URL('build/lint/package.json', import.meta.url));
const js = require('@eslint/js');
const globals = require('globals');
const stylistic = require('@stylistic/eslint-plugin');

// The C++ and the Python are wrapped at 100 columns, and so is the JavaScript.
const kLineLength = 100;

export default [
  js.configs.recommended,
  {
    plugins: { '@stylistic': stylistic },
    rules: {
      '@stylistic/max-len': ['error', { code: kLineLength, ignoreUrls: true }],
      // A name that is left unused on purpose says so with a leading underscore.
      'no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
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
    // The tests, the benchmarks and this file: ES modules in Node, which parses the newest
    // syntax that Node itself runs.
    files: ['tests/**/*.mjs', 'bench/**/*.mjs', 'eslint.config.mjs'],
    languageOptions: {
      ecmaVersion: 'latest',
      sourceType: 'module',
      globals: globals.node,
    },
  },
];
