// The "Path Length:" readout above the field in Path Design: window
// drawing, beside the Undo and Redo buttons of the panel's strip.
#include "editor/Editor.h"

#include "render/CourseMeasure.h"
#include "render/Surface.h"

#include <QString>

void Editor::ShowPathLength()
{
    if (design.m_nDesignLayer == ObstacleDesign)
        return;
    const ViewLayout& l = view.m_layout;
    const int x = l.fieldLeft + 660;
    const int width = l.clientWidth - x;
    if (background && window)
        CopyRegion(background, window, x, 22, width, 15, x, 22);
    const int slot = design.m_nPathSlot;
    const float length = slot >= 0 && slot < kPathCount ? design.m_paths[slot].length : 0.0f;
    const int n = WholeUnits(length);
    const char* format = design.m_course.feet ? "%s %d f" : "%s %d m";
    const QString text = QString::asprintf(format, "Path Length:", n);
    DrawSurfaceText(window, 13, true, 0x00FFFF, x, 22, text);
    host.CopyToScreen(x, 22, width, 15);
    // Undo and Redo sit at the right end of this strip.
    for (int i = 0; i < panel.count; ++i) {
        const int id = panel.buttons[i].commandId;
        if (id == CmdUndo || id == CmdRedo)
            DrawButton(i, true);
    }
}
