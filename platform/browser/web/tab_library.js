// The browser's side of NewTabUrlOpener (new_tab_opener.cpp): a new tab that cannot reach back
// into the game's page. 0 when the browser would block it: a tab opens only shortly after the
// player's tap (and with "noopener" no window comes back to tell).
mergeInto(LibraryManager.library, {
  kestrune_open_tab: function (url) {
    if (navigator.userActivation && !navigator.userActivation.isActive) return 0;
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
  },
});
