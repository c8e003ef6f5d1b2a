#pragma once

class CanvasWidget;
class Dialogs;
class QWidget;

// What a window does with the picture of its client area as it shows now, whatever the view:
// Ctrl+C and Ctrl+Shift+S call these.

// Puts the client area on the clipboard as an image.
void CopyClientArea(const CanvasWidget& canvas);
// Saves the client area `canvas` of `window` as a PNG file that the user names in a file dialog
// (in the pictures folder, or the home folder where there is none, after the window's caption);
// a write that fails is told in a warning over the window.
void SaveClientArea(QWidget& window, const CanvasWidget& canvas, Dialogs& dialogs);

// Ctrl+Plus, Ctrl+Minus and Ctrl+0 on any window: the views' scale one step up, one step down,
// or back to automatic, for every window (view_zoom.h).
enum class Zoom { In, Out, Automatic };
void ZoomKey(QWidget& window, Dialogs& dialogs, Zoom zoom);
