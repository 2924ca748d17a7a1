#pragma once

namespace engine {

class Application;
class ViewSystem;

// The driver's tap, drag, press, move, release, type, key and screenshot commands. They queue
// synthesised events on the view system (the same path as SDL's) and run frames:
//   tap       press, a frame, release, a frame; "node", "text" (the nearest button or toggle at
//             or above the label) or "x","y" in reference units
//   drag      "from" and "to": a node path, [x, y] or {"text": T}; "frames" (default 10) moves;
//             the target is looked up again at every step, so it may appear during the drag
//   press / move / release   one event and a frame
//   type      taps the text input at "node" (or below it) and types "text"
//   key       "key": an SDL key name ("Escape", "Backspace", "Return", "Ctrl+V")
//   screenshot "path", optional "rect": [x, y, w, h] in reference units
void RegisterDriverViewCommands(Application& app, ViewSystem& view);

} // namespace engine
