// The browser's side of FetchHttpClient (fetch_http_client.cpp).
mergeInto(LibraryManager.library, {
  // Starts a GET; its end comes back through kestrune_fetch_done. A redirect is an error (the
  // game follows none), the time limit aborts it, and reading stops as soon as the body is over
  // its limit.
  kestrune_fetch_start__deps: ["malloc", "free"],
  kestrune_fetch_start: function (client, id, url, maxBytes, timeoutMs) {
    const address = UTF8ToString(url);
    const controller = new AbortController();
    Module.kestruneFetches = Module.kestruneFetches || new Map();
    Module.kestruneFetches.set(id, controller);
    let why = "";
    const timer = setTimeout(() => { why = "timed out"; controller.abort(); }, timeoutMs);
    const finish = (status, bytes, error) => {
      clearTimeout(timer);
      if (!Module.kestruneFetches.delete(id)) return;  // cancelled by the game
      const size = bytes ? bytes.length : 0;
      const body = size > 0 ? _malloc(size) : 0;
      if (size > 0) HEAPU8.set(bytes, body);
      const length = lengthBytesUTF8(error) + 1;
      const text = _malloc(length);
      stringToUTF8(error, text, length);
      _kestrune_fetch_done(client, id, status, body, size, text);
      if (body) _free(body);
      _free(text);
    };
    const tooLarge = "the answer is larger than the limit";
    (async () => {
      let status = 0;
      try {
        const response = await fetch(address, {
          redirect: "error", credentials: "omit", cache: "no-store", signal: controller.signal});
        status = response.status;
        if (Number(response.headers.get("Content-Length")) > maxBytes) {
          controller.abort();
          finish(status, null, tooLarge);
          return;
        }
        const reader = response.body.getReader();
        const parts = [];
        let total = 0;
        for (;;) {
          const part = await reader.read();
          if (part.done) break;
          total += part.value.length;
          if (total > maxBytes) {
            controller.abort();
            finish(status, null, tooLarge);
            return;
          }
          parts.push(part.value);
        }
        const bytes = new Uint8Array(total);
        let at = 0;
        for (const part of parts) {
          bytes.set(part, at);
          at += part.length;
        }
        finish(status, bytes, response.ok ? "" : "HTTP status " + status);
      } catch (error) {
        finish(status, null, why || String((error && error.message) || error));
      }
    })();
  },

  kestrune_fetch_cancel: function (id) {
    const controller = Module.kestruneFetches && Module.kestruneFetches.get(id);
    if (!controller) return;
    Module.kestruneFetches.delete(id);
    controller.abort();
  },
});
