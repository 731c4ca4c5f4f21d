// The page's side of the app in the browser (browser_loop.cpp, page_script.cpp).
mergeInto(LibraryManager.library, {
  // Keeps what the SDL built from source calls in the page: its sound starts again at the
  // player's first touch (browsers start it no earlier).
  kestrune_page_library__deps: ["$autoResumeAudioContext", "$dynCall"],
  kestrune_page_library: function () {},

  // Each frame drawn: the page hides its loading screen at the first one and times it.
  kestrune_frame_drawn: function () {
    if (!Module.kestruneFrames) Module.kestruneFirstFrameMs = performance.now();
    Module.kestruneFrames = (Module.kestruneFrames || 0) + 1;
  },

  // The screen's safe-area insets (dist/web/page.js keeps them, in CSS pixels) in the canvas's
  // own pixels, top, right, bottom, left.
  kestrune_page_safe_insets: function (out) {
    const insets = Module.kestruneSafeInsets || [0, 0, 0, 0];
    const canvas = Module.canvas;
    const ratio = canvas && canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : 1;
    for (let i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = insets[i] * ratio;
  },

  // 1 once the whole asset set is in the page (dist/web/page.js fetches the pictures the lobby
  // does not draw after the first frame), else 0.
  kestrune_page_set_complete: function () {
    return Module.kestruneSetComplete ? 1 : 0;
  },

  kestrune_script_report: function (state, line, message, shot) {
    Module.kestruneScript = {
      state: UTF8ToString(state), line: line, message: UTF8ToString(message),
      shot: UTF8ToString(shot)};
  },

  kestrune_script_is_shot_taken: function () {
    return Module.kestruneScript && Module.kestruneScript.shot ? 0 : 1;
  },

  kestrune_script_keep_dump: function (name, json) {
    Module.kestruneDumps = Module.kestruneDumps || {};
    Module.kestruneDumps[UTF8ToString(name)] = UTF8ToString(json);
  },
});
