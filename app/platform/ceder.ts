// Giving the page's thread back between two slices of a long job, so it paints and takes input. A
// message to itself rather than a timer: timers of a window in the background wait a second each.
export function cederAuNavigateur(): Promise<void> {
  return new Promise((reprendre) => {
    const canal = new MessageChannel();
    canal.port1.onmessage = () => {
      canal.port1.close();
      reprendre();
    };
    canal.port2.postMessage(null);
  });
}
