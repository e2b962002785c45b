// Stand-in for the editor's path length readout, which the course picture
// calls after measuring the current path, until the editor's own definition
// is linked in and replaces it. Remove this file then.
#include "editor/Editor.h"

__attribute__((weak)) void ShowPathLength() {}
