// Stand-ins for two window and editor functions the course picture calls,
// until the tool panel and the editor are linked in: their own definitions
// replace these. Remove this file once both are part of the program.
#include "editor/Editor.h"
#include "editor/ToolPanel.h"

__attribute__((weak)) void EnableButton(int, bool) {}
__attribute__((weak)) void ShowPathLength() {}
