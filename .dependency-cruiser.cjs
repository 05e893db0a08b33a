// Import rules of the UI (app/) and of the benchmarks: four layers, one direction. Run by ./test.sh;
// a violation fails the run and names the rule. See docs/architecture.md.
const LAYERS = 'platform, domain, ui, features, shell';
module.exports = {
  forbidden: [
    {
      name: 'platform-imports-nothing-of-app',
      comment: `platform/ holds adapters only: it imports nothing else of app/ (layers: ${LAYERS}).`,
      severity: 'error',
      from: { path: '^app/platform/' },
      to: { path: '^app/(domain|ui|features|shell)/' },
    },
    {
      name: 'domain-imports-only-platform',
      comment: 'domain/ (catalogue, store, formatting, rights, identity) imports only platform/.',
      severity: 'error',
      from: { path: '^app/domain/' },
      to: { path: '^app/(ui|features|shell)/' },
    },
    {
      name: 'domain-has-no-components',
      comment: 'domain/ has no DOM and no components: it never imports Preact.',
      severity: 'error',
      from: { path: '^app/domain/' },
      to: { path: '(^|/)node_modules/preact/' },
    },
    {
      name: 'ui-imports-no-feature-nor-shell',
      comment: 'ui/ (shared components, design tokens) imports nothing of features/ or shell/.',
      severity: 'error',
      from: { path: '^app/ui/' },
      to: { path: '^app/(features|shell)/' },
    },
    {
      name: 'features-never-import-shell',
      comment: 'A feature never imports the shell: the shell composes the features, not the reverse.',
      severity: 'error',
      from: { path: '^app/features/' },
      to: { path: '^app/shell/' },
    },
    {
      name: 'feature-views-stay-in-their-feature',
      comment: "A feature may import another feature's logic (.ts), never its views (.tsx) or its CSS.",
      severity: 'error',
      from: { path: '^app/features/([^/]+)/' },
      to: { path: '^app/features/[^/]+/.+\\.(tsx|css)$', pathNot: '^app/features/$1/' },
    },
    {
      name: 'nothing-imports-shell',
      comment: 'Only the shell imports the shell (its main.tsx is the entry of the page).',
      severity: 'error',
      from: { path: '^app/', pathNot: '^app/shell/' },
      to: { path: '^app/shell/' },
    },
    {
      name: 'no-folder-cycle',
      comment: 'No two folders of app/ import each other, directly or through others.',
      severity: 'error',
      scope: 'folder',
      from: { path: '^app/' },
      to: { circular: true },
    },
    {
      name: 'bench-uses-only-shared-test-support',
      comment: 'bench/ shares helpers with the tests through tests/support/ only.',
      severity: 'error',
      from: { path: '^bench/' },
      to: { path: '^tests/', pathNot: '^tests/support/' },
    },
  ],
  options: {
    doNotFollow: { path: 'node_modules' },
    exclude: { path: '^(dist|build|node_modules)/' },
    tsPreCompilationDeps: true,
    tsConfig: { fileName: 'tsconfig.json' },
    enhancedResolveOptions: { exportsFields: ['exports'], conditionNames: ['import', 'require', 'node', 'default'] },
  },
};
