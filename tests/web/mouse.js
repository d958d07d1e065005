// The player's mouse on the game's canvas inside the frame `game`, for the test pages:
// `type` at (fx, fy), in fractions of the canvas from its top-left corner, sent to `target`.
function mouse(game, canvas, type, target, fx, fy) {
  var r = canvas.getBoundingClientRect();
  var x = r.left + fx * r.width, y = r.top + fy * r.height;
  target.dispatchEvent(new game.contentWindow.MouseEvent(type, {
    bubbles: true, cancelable: true, clientX: x, clientY: y, screenX: x, screenY: y, button: 0,
    buttons: type === 'mouseup' ? 0 : 1 }));
}
// A report to the serving test.
function post(entry) { fetch('/report', { method: 'POST', body: JSON.stringify(entry) }); }
// Once the game in the frame is up, `scene(M, name, frame)` and `frame(M, frame)` hear of each
// scene and frame after the page's own handlers (M is the game's Module).
function hookGame(game, scene, frame) {
  var hook = setInterval(function () {
    var M = game.contentWindow && game.contentWindow.Module;
    if (!M || !M.onFrame || M.mouseHooked) return;
    M.mouseHooked = true;
    clearInterval(hook);
    var innerFrame = M.onFrame, innerScene = M.onScene;
    M.onScene = function (name, n) {
      innerScene(name, n);
      scene(M, name, n);
    };
    M.onFrame = function (n) {
      innerFrame(n);
      frame(M, n);
    };
  }, 5);
}
