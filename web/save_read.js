// Runs inside kaveli.js, before its runtime starts (--pre-js). The saved
// progress is read back from IndexedDB as soon as the runtime's script is in,
// while the code itself is still downloading, and main() waits for that read:
// the read holds a run dependency, so the game never opens a fresh save store
// before the stored one is on the file system (nor writes one over it).
Module['preInit'] = [].concat(Module['preInit'] || [], function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('kaveli-save');
  FS.syncfs(true, function (err) {
    if (err) console.warn('kaveli: no saved progress could be read from the browser', err);
    if (self.performance && performance.mark) performance.mark('kaveli:save-read');
    removeRunDependency('kaveli-save');
  });
});
