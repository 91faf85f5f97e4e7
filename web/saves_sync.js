// The browser's fsync (a library of the page's own, linked after emscripten's): the saves folder
// lives in memory and reaches IndexedDB through the page's saver (pre.js). A sync asks for that
// write at the game's next wait for a frame, when the store is between transactions (its files
// are whole), and returns at once: the game never waits for IndexedDB.
mergeInto(LibraryManager.library, {
    fd_sync__sig: 'ii',
    fd_sync: function(fd) {
        Module.persistSoon = true;
        return 0;
    },
});
