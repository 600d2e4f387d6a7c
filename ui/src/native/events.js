// Native events: one EventSource on /events per page, each message {event, payload}. listen()
// answers a promise of the function that stops listening. onReconnect() hears when the stream
// opens again after it was lost (events may have been missed meanwhile).
const handlers = new Map();
const reconnectHandlers = new Set();
let source = null;

function connect() {
  if (source || typeof EventSource === 'undefined') return;
  let lost = false;
  source = new EventSource('/events');
  source.onmessage = (message) => {
    let event;
    try {
      event = JSON.parse(message.data);
    } catch {
      return;
    }
    for (const handler of [...(handlers.get(event.event) ?? [])]) handler(event.payload);
  };
  source.onerror = () => {
    lost = true;
  };
  source.onopen = () => {
    if (!lost) return;
    lost = false;
    for (const handler of [...reconnectHandlers]) handler();
  };
}

export function listen(name, handler) {
  connect();
  if (!handlers.has(name)) handlers.set(name, new Set());
  handlers.get(name).add(handler);
  return Promise.resolve(() => handlers.get(name)?.delete(handler));
}

export function onReconnect(handler) {
  connect();
  reconnectHandlers.add(handler);
  return () => reconnectHandlers.delete(handler);
}

// Stops listening when the promise of listen() resolves, even after the caller went away.
export function unlistenLater(promise) {
  promise.then((stop) => stop()).catch(() => {});
}
