// How the page reaches the native side: POST /invoke/<command> with a JSON object; a 2xx answer
// gives the JSON result, anything else rejects with the answer's text (a plain sentence).
// Shell operations (home folder, window theme, dialogs) go the same way under /shell/.

async function post(path, args) {
  const response = await fetch(path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(args ?? {}),
    credentials: 'same-origin',
  });
  const text = await response.text();
  if (!response.ok) throw text;
  return text === '' ? null : JSON.parse(text);
}

export function invoke(command, args) {
  return post(`/invoke/${command}`, args);
}

export function shellCall(operation, args) {
  return post(`/shell/${operation}`, args);
}
