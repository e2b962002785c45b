// The command line: `velmora [FILE]` opens the window; --export,
// --export-dir, --info, --help and --version do their work without a window,
// on the offscreen platform, and end with an exit status.
#pragma once

#include <QString>
#include <QStringList>

// True when the arguments ask for a run without a window: an output option,
// --info, --help or --version, or arguments that cannot be understood (their error
// is reported without a display). Called before the application object
// exists, with the program's arguments as given (the platform's own options,
// such as -platform or -display, included).
bool RunsWithoutWindow(const QStringList& arguments);

// Sets up a run without a window, before the application object exists:
// the offscreen platform, so no display is needed, and only critical
// messages of the toolkit on stderr, which carries one line per failure.
void PrepareRunWithoutWindow();

// Carries out the command line once the QApplication exists, with the
// arguments it leaves (QCoreApplication::arguments()). Returns the exit
// status of a run without a window: 0 when every file succeeded, 1
// otherwise, with one line per failure on stderr. Returns -1 when the window
// is to open; `designPath` then holds the FILE to open, or is empty.
int RunCommandLine(const QStringList& arguments, QString* designPath);
