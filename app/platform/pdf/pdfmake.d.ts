// The generator's browser build has no type declarations: the worker states the part it uses.
declare module 'pdfmake/build/pdfmake' {
  const pdfMake: unknown;
  export default pdfMake;
}
