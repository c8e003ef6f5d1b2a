#pragma once

class CommandWindow;

// Ctrl+U in the main window while no analysis window is open (viewMain), as Ctrl+V and Ctrl+O
// are taken there: "Update from the Web", a dialog (a child of the window named "updateDialog",
// opened without blocking) with the address of the results (the one remembered by the last
// update filled in, in "updateAddress"), "Update" (the default) and "Cancel". Update fetches the
// address on a worker thread (web_fetch.h: bounded and checked as history update fetches), so
// the window stays responsive; meanwhile a progress bar shows the bytes read, and Cancel stops
// the fetch at once and closes the dialog. A fetch that fails says why in the dialog, which
// stays for another try; a page that holds no table of draws says to look on it for a download
// link. A page fetched has its address remembered (update_settings.h) and goes to the same
// merge dialog a file gets, named by the address.
void AcceptWebUpdate(CommandWindow& mainWindow);
