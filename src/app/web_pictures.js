// The web page's part of the platform layer, for pictures (linked with
// --js-library by the EMSCRIPTEN branch of CMakeLists.txt, beside web.cpp).
//
// The page's pictures are decoded by the browser, off the main thread, as the
// page loads (packaging/web/shell.html), and the game starts once those of its
// first board are: the end screens' pictures come last in the page and may
// still be on their way. For such a picture this IMG_Load first sleeps
// (through Asyncify, as the event wait does) until the page has decoded it, or
// has given up on it (the connection dropped: the picture then cannot be
// loaded, as a missing file cannot). Any other file, or a picture already
// decoded, loads at once.
//
// A decoded picture becomes a surface that holds it in its canvas, which is
// all that blitting it needs. Emscripten's own IMG_Load also copies every
// loaded picture's pixels back out of the canvas into the surface's memory,
// which costs the start a whole read-back of the 640 x 480 background; here
// they come, as SDL's rule for a surface that must be locked has it, only when
// a caller locks the surface (SDL_LockSurface reads them then). A file that the
// page did not decode is left to Emscripten's IMG_Load, which fails on it.
mergeInto(LibraryManager.library, {
  IMG_Load__deps: ['IMG_Load_RW', 'SDL_RWFromFile', '$SDL', '$Asyncify', '$PATH_FS'],
  IMG_Load__proxy: 'sync',
  IMG_Load__sig: 'ii',
  IMG_Load: function(filename) {
    // The page's pictures are files of "/", named as in the page.
    var path = PATH_FS.resolve(UTF8ToString(filename));
    var name = path.lastIndexOf('/') === 0 ? path.substr(1) : path;
    var whenReady = function(then) {
      if (typeof slidixPayload === 'undefined')
        then();
      else
        slidixPayload.whenReady(name, then);
    };
    var load = function() {
      var picture = Module.preloadedImages && Module.preloadedImages[path];
      if (!picture)
        return _IMG_Load_RW(_SDL_RWFromFile(filename), 1);
      var surface = SDL.makeSurface(picture.width, picture.height, 0, false, 'load:' + path);
      var context = SDL.surfaces[surface].ctx;
      context.globalCompositeOperation = 'copy';
      context.drawImage(picture, 0, 0);
      context.globalCompositeOperation = 'source-over';
      return surface;
    };
    if (Asyncify.state === Asyncify.State.Normal) {
      var now = false;
      whenReady(function() { now = true; });
      if (now)
        return load();
    }
    // Asleep until the picture is decoded; called again as the program
    // resumes, when the sleep ends and the picture loads.
    Asyncify.handleSleep(function(wakeUp) { whenReady(function() { wakeUp(0); }); });
    if (Asyncify.state !== Asyncify.State.Normal)
      return 0;  // going to sleep: the value is not used
    return load();
  },
});
