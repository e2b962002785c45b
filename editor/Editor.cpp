// The editor's entry points that the view and the commands call.
//
// This file holds only what the view's routing and the tool panel's
// commands need: ending number placement, clearing and deleting the
// selection, and the Delete key. The mouse editing of elements, paths and
// numbers is not here yet: pointer moves over the field only record the
// pointer, and presses and releases that the panel does not take change
// nothing.
#include "editor/Editor.h"

#include "app/VelmoraApp.h"
#include "app/VelmoraView.h"
#include "editor/ToolPanel.h"
#include "render/CoursePicture.h"

void EndNumberPlacement()
{
    theApp->m_bPlaceNumbers = 0;
    UncheckButton(429);
}

void EditorClearSelection()
{
    CoursePicture& p = theApp->m_picture;
    p.ctrlMulti = 0;
    if (ClearSelection(*theApp)) {
        EnableButton(33, false);
        EnableButton(50, false);
        InvalidateView();
    }
    p.cursor = CursorArrow;
    p.dragging = 0;
}

void EditorDeleteSelection()
{
    CoursePicture& p = theApp->m_picture;
    p.dragging = 0;
    p.newElement = 0;
    DeleteSelection(*theApp);
    p.hitMode = HitNone;
    EnableButton(33, false);
    EnableButton(50, false);
}

void ViewDeleteKey()
{
    EditorDeleteSelection();
    InvalidateView();
}

int ViewPointerMove(int clientX, int clientY)
{
    CVelmoraApp& app = *theApp;
    app.m_fPointerX = static_cast<float>(clientX - app.m_layout.fieldLeft);
    app.m_fPointerY = static_cast<float>(clientY - app.m_layout.fieldTop);
    app.m_fPointerCourseX = app.m_fPointerX / app.m_fScale;
    app.m_fPointerCourseY = app.m_fPointerY / app.m_fScale;
    return CursorArrow;
}

void ViewLeftDown(bool)
{
}

void ViewLeftUp()
{
}

void ViewRightDown()
{
}

void ViewRightUp()
{
    theApp->m_picture.dragging = 0;
}

void EditTextItem(CourseItem&)
{
}
