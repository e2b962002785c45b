// What drawing the course reads and writes, named: the view (scale, layout,
// printing), the pointer, the canvas the course-unit primitives draw on,
// the events drawing fires, and the picture context that bundles them with
// the design for the picture functions. The application owns one of each
// for the window; an export or a printout makes its own view, picture and
// surface and shares only the design and the bank.
#pragma once

#include "model/CourseModel.h"
#include "model/ViewZoom.h"

#include <QRect>

#include <cstdint>
#include <functional>

struct CoursePicture;
struct DogLineOverlay;
struct DibSurface;
struct PictureCache;
struct PointBuffer;
struct SmoothSurface;
struct SplineBuffer;
class ImageBank;

// Where the field sits in the window, in client pixels.
struct ViewLayout {
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    int32_t fieldLeft = 150;
    int32_t fieldTop = 55;
    int32_t fieldWidth = 0;
    int32_t fieldHeight = 0;
};

// How the course is shown: course units to surface pixels, the window's
// layout (line widths and label sizes scale with the surface against the
// field width) and whether the picture goes to a printer. In the window the
// field may be zoomed: m_fScale is then the fitted scale (the field fits the
// window) times the zoom, the layout's field keeps its fitted size, and the
// pan says which part of the zoomed picture it shows. Outputs draw at zoom 1
// without a pan.
struct ViewState {
    ViewLayout m_layout;
    float m_fScale = 1.0f;
    int32_t m_bPrinting = 0;
    float m_fFittedScale = 1.0f;
    ZoomPan m_viewZoom;
};

// What the view's zoom and pan are worked out against.
inline ZoomFrame ViewZoomFrame(const ViewState& view, const CourseModel& design)
{
    return ZoomFrame{design.m_course.length, design.m_course.width, view.m_fFittedScale, view.m_layout.fieldWidth,
                     view.m_layout.fieldHeight};
}

// The part of the picture (picture pixels) that the field shows.
inline QRect VisibleFieldPart(const ViewState& view)
{
    return QRect(view.m_viewZoom.panX, view.m_viewZoom.panY, view.m_layout.fieldWidth, view.m_layout.fieldHeight);
}

// The pointer as the editor left it: picture pixels (the zoomed picture's,
// the pan added to the pixels from the field's corner) and course units.
struct PointerState {
    float m_fPointerX = 0, m_fPointerY = 0;
    float m_fPointerCourseX = 0, m_fPointerCourseY = 0;
};

// What the course-unit primitives draw on: the surface, its scale, whether
// the picture is printed (arrow heads differ), and while part of a picture
// is drawn again, that part (surface pixels; null for the whole picture).
struct CourseCanvas {
    SmoothSurface* surface = nullptr;
    float scale = 1.0f;
    bool printing = false;
    const QRect* drawArea = nullptr;
};

// Whether `bounds` (surface pixels) reaches into the part being drawn again;
// always true while the whole picture is drawn.
inline bool Reaches(const CourseCanvas& canvas, const QRect& bounds)
{
    return !canvas.drawArea || bounds.intersects(*canvas.drawArea);
}

// What drawing tells the window. Each may be empty (exports, tests).
struct RenderEvents {
    // The current path was measured (the "Path Length:" readout shows it).
    std::function<void()> pathMeasured;
    // A segment being drawn is shown (its Delete button can act on it).
    std::function<void()> openSegmentShown;
    // Part of the window buffer changed: show it on the screen.
    std::function<void(int x, int y, int width, int height)> present;
};

// The first parameter of the picture functions.
struct PictureContext {
    CourseModel& design;
    ViewState& view;
    PointerState& pointer;
    CoursePicture& picture;
    ImageBank& bank;
    SmoothSurface*& course;   // the surface the picture is drawn on
    DibSurface*& window;      // the window buffer a whole picture is copied to, or null
    PointBuffer& points;
    SplineBuffer& spline;
    PictureCache& cache;
    RenderEvents& events;
    // The dog's line over the field, or null (exports, printouts, tests).
    DogLineOverlay* dogLine = nullptr;

    CourseCanvas Canvas() const;
};
