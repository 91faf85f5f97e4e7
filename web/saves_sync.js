// The browser's fsync (a library of the page's own, linked after emscripten's): the saves folder
// lives in memory and reaches IndexedDB through the page's saver (pre.js), so a sync asks that
// saver to write it out and returns at once. The game never waits for IndexedDB; the saver
// follows one write with the next when one is asked for while another is under way.
mergeInto(LibraryManager.library, {
    fd_sync__sig: 'ii',
    fd_sync: function(fd) {
        if (Module.persistSaves) Module.persistSaves();
        return 0;
    },
});
