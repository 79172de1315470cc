// Put before the game's generated JavaScript (emcc --pre-js): two helpers that SDL 2.26's
// browser audio calls and that Debian's emscripten 3.1.6 does not provide by these names.

// Calls a function of the game's table (SDL's audio callback).
var dynCall = function (sig, ptr, args) {
  return wasmTable.get(ptr).apply(null, args || []);
};

// Newer emscripten resumes the audio context on the first gesture here; the page does that
// itself (on touchend and click, which browsers count as gestures; touchstart does not).
var autoResumeAudioContext = function () {};
