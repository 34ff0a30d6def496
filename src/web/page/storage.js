// The data folder comes in from the browser's storage (IndexedDB) before the
// program starts: the program's start waits on it as on its packed files.
Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
  var storage = Module['playnestStorage'] = {loaded: false, syncing: false, again: false};
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('playnest-storage');
  FS.syncfs(true, function (error) {
    if (error) console.log('Stored data cannot be read: ' + error);
    storage.loaded = true;
    removeRunDependency('playnest-storage');
  });
  // So the browser does not evict a child's paintings when space runs short.
  if (navigator.storage && navigator.storage.persist)
    navigator.storage.persist().then(function (kept) { console.log('Persistent storage ' + (kept ? 'granted' : 'not granted')); });
}]);
