// The web page's part of the platform layer, for text (linked with --js-library
// by the EMSCRIPTEN branch of CMakeLists.txt, beside web.cpp).
//
// Emscripten's SDL_ttf writes with the browser's canvas, in the CSS font named
// after the font file ("times.ttf", which the page loads). Its own
// TTF_RenderText_Solid makes a surface as tall as the point size and hangs the
// text from its bottom edge, a few pixels above where the desktop's labels and
// score stand. This one makes the surface that SDL_ttf makes: as wide as the
// text, as tall as the font's line (ascent + descent + 1, rounded as FreeType
// rounds them), with the baseline at the ascent. The glyphs stay the canvas's:
// antialiased, where SDL_ttf's solid glyphs have one bit a pixel.
mergeInto(LibraryManager.library, {
  TTF_RenderText_Solid__deps: ['$SDL'],
  TTF_RenderText_Solid__proxy: 'sync',
  TTF_RenderText_Solid__sig: 'iiii',
  TTF_RenderText_Solid: function(font, text, color) {
    text = UTF8ToString(text) || ' ';  // an empty text still makes a surface
    var fontData = SDL.fonts[font];
    var fontString = SDL.makeFontString(fontData.size, fontData.name);
    var measure = SDL.ttfContext;
    measure.font = fontString;
    var metrics = measure.measureText(text);
    var ascent = Math.ceil(metrics.fontBoundingBoxAscent);
    var descent = Math.floor(metrics.fontBoundingBoxDescent);
    var surface = SDL.makeSurface(metrics.width | 0, ascent + descent + 1, 0, false, 'text:' + text);
    var fill = SDL.loadColorToCSSRGB(color);  // read now: the colour lives on the caller's stack
    // The glyphs are drawn when the surface is first used, by whatever reads
    // its canvas or its context (a blit, a lock, a drawing on it): the game
    // makes a label for every number as it starts, and its first board shows
    // one or two of them.
    var info = SDL.surfaces[surface];
    var canvas = info.canvas;
    var context = info.ctx;
    var draw = function() {
      delete info.canvas;
      delete info.ctx;
      info.canvas = canvas;
      info.ctx = context;
      context.save();
      context.fillStyle = fill;
      context.font = fontString;
      context.textBaseline = 'alphabetic';
      context.fillText(text, 0, ascent);
      context.restore();
    };
    ['canvas', 'ctx'].forEach(function(key) {
      Object.defineProperty(info, key, {
        configurable: true,
        enumerable: true,
        get: function() { draw(); return info[key]; },
        set: function(value) { draw(); info[key] = value; },
      });
    });
    return surface;
  },
});
