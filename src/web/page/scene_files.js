// A site whose generated pictures, sounds and cartoons are files of their own
// (assets/ beside the program, listed per scene in offline.json) delivers each
// into the program's file system where the program reads them. The first
// scene's files, and for a replay every file, are in before the program starts;
// any other scene's before its load goes ahead (playnestSceneReady, asked by
// the platform's scene readiness hook at every frame while the load waits).
(function () {
  var state = Module['playnestSceneFiles'] = {};

  function place(path, bytes) {
    var m = /^assets\/(.+)$/.exec(path);
    if (!m) return;
    var target = "/generated/" + m[1];
    try {
      FS.mkdirTree(target.substring(0, target.lastIndexOf('/')));
      FS.writeFile(target, bytes);
    } catch (e) {
      console.log('A delivered file cannot be written: ' + target + ' (' + e + ')');
    }
  }

  function ensure(name) {
    state[name] = 'waiting';
    // A scene whose files could not come loads anyway (a picture or a sound
    // short); the page has told the child kindly.
    var done = function () { state[name] = 'ready'; };
    return window.playnestPwa.ensureScene(name).then(done, done);
  }

  Module['playnestSceneReady'] = function (name) {
    if (!window.playnestPwa) return true;
    if (state[name] === 'ready') return true;
    if (!state[name]) ensure(name);
    return false;
  };

  function startScenes(args) {
    if (args[0] === 'replay') return null;
    var i = args.indexOf('--scene');
    return i >= 0 && i + 1 < args.length ? args[i + 1] : null;
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
    var pwa = window.playnestPwa;
    if (!pwa) return;
    pwa.setFileSink(place);
    addRunDependency('playnest-scene-files');
    var args = Module['arguments'] || [];
    pwa.list.then(function (list) {
      var names = [];
      if (list && list.scenes && Object.keys(list.scenes).length) {
        names = args[0] === 'replay' ? Object.keys(list.scenes) : [startScenes(args) || list.first];
      }
      // One scene after another: a browser refuses a thousand fetches at once.
      return names.reduce(function (before, name) {
        return before.then(function () { return ensure(name); });
      }, Promise.resolve());
    }).catch(function (e) {
      console.log('The first scene\'s files did not come: ' + e);
    }).then(function () {
      removeRunDependency('playnest-scene-files');
    });
  }]);
})();
