// Runs before the game starts in the page: the command line, and the saves folder on IndexedDB,
// read back before main() and written out after the game changes it.
var Module = typeof Module !== "undefined" ? Module : {};
Module.arguments = Module.arguments || ["--content-dir", "/content", "--data-dir", "/saves"];
// The address may name the start scene and level (busgame.html?scene=Gameplay&level=2): only
// these two, passed as the command line's own options, which check them.
if (typeof location !== "undefined") {
  var query = new URLSearchParams(location.search);
  for (const name of ["scene", "level"])
    if (query.get(name)) Module.arguments.push("--" + name, query.get(name));
}
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/saves");
  FS.mount(IDBFS, {}, "/saves");
  addRunDependency("saves");
  FS.syncfs(true, function (error) {
    if (error) console.error("saves: cannot read the browser's stored saves: " + error);
    removeRunDependency("saves");
  });
  // The store flushes its SQLite file on the game's own rules; what it wrote reaches IndexedDB
  // within a second, and at once when the page is hidden or closed.
  var syncing = false;
  function persist() {
    if (syncing) return;
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error("saves: cannot write to the browser's storage: " + error);
    });
  }
  setInterval(persist, 1000);
  document.addEventListener("visibilitychange", function () {
    if (document.hidden) persist();
  });
  window.addEventListener("pagehide", persist);
  // Browsers start sound only after a gesture on the page: the first touch, click or key.
  function resume_sound() {
    if (typeof AL !== "undefined" && AL.currentCtx) AL.currentCtx.audioCtx.resume();
  }
  for (const name of ["pointerdown", "touchstart", "keydown"])
    window.addEventListener(name, resume_sound, { capture: true });
});
