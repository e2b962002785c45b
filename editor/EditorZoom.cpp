// Zoom and pan of the field: the view's zoom and pan change, the field is
// drawn anew, and the pointer is run again where it was so that the hit
// test and a drag under way follow the picture under it.
#include "editor/Editor.h"

#include "editor/Commands.h"
#include "model/ViewZoom.h"

namespace {

bool FieldShown(const ViewState& view)
{
    return view.m_layout.fieldWidth > 0 && view.m_layout.fieldHeight > 0 && view.m_fFittedScale > 0;
}

}  // namespace

void Editor::ApplyZoomPan(const ZoomPan& next)
{
    const ZoomPan& now = view.m_viewZoom;
    if (next.zoom == now.zoom && next.panX == now.panX && next.panY == now.panY)
        return;
    view.m_viewZoom = next;
    view.m_fScale = ZoomedScale(ViewZoomFrame(view, design), next.zoom);
    picture.backgroundStale = 1;
    host.InvalidateView();
    if (lastClientX >= 0 && lastClientY >= 0)
        ViewPointerMove(lastClientX, lastClientY);
}

void Editor::ZoomAt(float zoom, int clientX, int clientY)
{
    if (!FieldShown(view))
        return;
    const ViewLayout& l = view.m_layout;
    ApplyZoomPan(ZoomAbout(view.m_viewZoom, zoom, clientX - l.fieldLeft, clientY - l.fieldTop,
                           ViewZoomFrame(view, design)));
}

void Editor::WheelZoomAt(int angleDelta, int clientX, int clientY)
{
    ZoomAt(WheelZoom(view.m_viewZoom.zoom, angleDelta), clientX, clientY);
}

bool Editor::RunViewCommand(int commandId)
{
    const ViewLayout& l = view.m_layout;
    const int middleX = l.fieldLeft + l.fieldWidth / 2;
    const int middleY = l.fieldTop + l.fieldHeight / 2;
    switch (commandId) {
    case CmdZoomIn:
        ZoomAt(ZoomStep(view.m_viewZoom.zoom, 1), middleX, middleY);
        return true;
    case CmdZoomOut:
        ZoomAt(ZoomStep(view.m_viewZoom.zoom, -1), middleX, middleY);
        return true;
    case CmdZoomFit:
        ZoomAt(kMinZoom, middleX, middleY);
        return true;
    default:
        return false;
    }
}

void Editor::PanView(int dx, int dy)
{
    if (!FieldShown(view))
        return;
    ApplyZoomPan(PanBy(view.m_viewZoom, dx, dy, ViewZoomFrame(view, design)));
}

void Editor::ResetZoom()
{
    if (view.m_viewZoom.zoom == 1.0f && view.m_viewZoom.panX == 0 && view.m_viewZoom.panY == 0)
        return;
    view.m_viewZoom = ZoomPan{};
    view.m_fScale = view.m_fFittedScale;
    picture.backgroundStale = 1;
}
