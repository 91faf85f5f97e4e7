// Runs before the game starts in the page: the command line, and the saves folder on IndexedDB,
// read back before main() and written out after the game changes it.
var Module = typeof Module !== 'undefined' ? Module : {};
// The address may name the start scene and level (busgame.html?scene=Gameplay&level=2), or have
// the autopilot play (busgame.html?autoplay=career&levels=3): only these options, passed as the
// command line's own, which checks them. The autopilot never plays on the player's saves.
(function() {
var query = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
Module.arguments = ['--content-dir', '/content'];
if (!query.get('autoplay')) Module.arguments.push('--data-dir', '/saves');
for (const name of ['scene', 'level', 'autoplay', 'levels'])
    if (query.get(name)) Module.arguments.push('--' + name, query.get(name));
})();
// What the game shows of itself after each frame, once asked for (the browser test reads it).
Module.probe = function() {
    Module.probeWanted = true;
    return Module.probeText ? JSON.parse(Module.probeText) : null;
};
// The game's main() starts (the page's timeline, shell.html).
Module.onRuntimeInitialized = function() {
    if (typeof performance !== 'undefined') performance.mark('busgame:main');
};
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
    FS.mkdir('/saves');
    FS.mount(IDBFS, {}, '/saves');
    addRunDependency('saves');
    FS.syncfs(true, function(error) {
        if (error) console.error('saves: cannot read the browser\'s stored saves: ' + error);
        if (typeof performance !== 'undefined') performance.mark('busgame:saves-read');
        removeRunDependency('saves');
    });
    // The store flushes its SQLite file on the game's own rules; what it wrote reaches IndexedDB
    // within a second, and at once when the page is hidden or closed (after the game's own flush
    // on going to the background: the platform asks for that through Module.persistSaves). A
    // write asked for while one is under way follows it.
    var syncing = false, again = false;
    function persist() {
        if (syncing) {
            again = true;
            return;
        }
        syncing = true;
        FS.syncfs(false, function(error) {
            syncing = false;
            if (error) console.error('saves: cannot write to the browser\'s storage: ' + error);
            if (again) {
                again = false;
                persist();
            }
        });
    }
    Module.persistSaves = persist;
    setInterval(persist, 1000);
    document.addEventListener('visibilitychange', function() {
        if (document.hidden) persist();
    });
    window.addEventListener('pagehide', persist);
    // Browsers start sound only after a gesture on the page: the first touch, click or key.
    function resume_sound() {
        if (typeof AL !== 'undefined' && AL.currentCtx) AL.currentCtx.audioCtx.resume();
    }
    for (const name of ['pointerdown', 'touchstart', 'keydown'])
        window.addEventListener(name, resume_sound, {capture: true});
});
