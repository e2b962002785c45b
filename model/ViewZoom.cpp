#include "model/ViewZoom.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t MaxPan(int32_t courseSize, float scale, int32_t view)
{
    return std::max<int32_t>(0, ZoomedExtent(courseSize, scale) - view);
}

// The ladder's steps, each the square root of 2 beyond the last.
constexpr float kSteps[] = {1.0f, 1.41421356f, 2.0f, 2.82842712f, 4.0f, 5.65685425f, 8.0f};

}  // namespace

float ClampZoom(float zoom)
{
    if (!(zoom == zoom))
        return kMinZoom;
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

float ZoomedScale(const ZoomFrame& frame, float zoom)
{
    return frame.fittedScale * zoom;
}

int32_t ZoomedExtent(int32_t courseSize, float scale)
{
    return static_cast<int32_t>(static_cast<float>(courseSize * scale));
}

ZoomPan ClampZoomPan(ZoomPan view, const ZoomFrame& frame)
{
    view.zoom = ClampZoom(view.zoom);
    const float scale = ZoomedScale(frame, view.zoom);
    view.panX = std::clamp<int32_t>(view.panX, 0, MaxPan(frame.courseLength, scale, frame.viewWidth));
    view.panY = std::clamp<int32_t>(view.panY, 0, MaxPan(frame.courseWidth, scale, frame.viewHeight));
    return view;
}

ZoomPan ZoomAbout(ZoomPan view, float zoom, int32_t x, int32_t y, const ZoomFrame& frame)
{
    const ZoomPan from = ClampZoomPan(view, frame);
    ZoomPan to = from;
    to.zoom = ClampZoom(zoom);
    const double before = ZoomedScale(frame, from.zoom);
    const double after = ZoomedScale(frame, to.zoom);
    if (before > 0 && after > 0) {
        // The course point under (x, y), at the new scale, under (x, y).
        const double courseX = (x + from.panX) / before;
        const double courseY = (y + from.panY) / before;
        to.panX = static_cast<int32_t>(std::lround(courseX * after - x));
        to.panY = static_cast<int32_t>(std::lround(courseY * after - y));
    }
    return ClampZoomPan(to, frame);
}

ZoomPan PanBy(ZoomPan view, int32_t dx, int32_t dy, const ZoomFrame& frame)
{
    view.panX += dx;
    view.panY += dy;
    return ClampZoomPan(view, frame);
}

float ZoomStep(float zoom, int direction)
{
    zoom = ClampZoom(zoom);
    // A zoom within a thousandth of a step counts as that step.
    constexpr float kNear = 1.001f;
    if (direction > 0) {
        for (float step : kSteps)
            if (step > zoom * kNear)
                return step;
        return kMaxZoom;
    }
    if (direction < 0) {
        for (int i = static_cast<int>(sizeof kSteps / sizeof kSteps[0]) - 1; i >= 0; --i)
            if (kSteps[i] * kNear < zoom)
                return kSteps[i];
        return kMinZoom;
    }
    return zoom;
}

float WheelZoom(float zoom, int angleDelta)
{
    const float factor = static_cast<float>(std::pow(2.0, angleDelta / (120.0 * 4.0)));
    return ClampZoom(ClampZoom(zoom) * factor);
}

ZoomPan RefitZoomPan(ZoomPan view, const ZoomFrame& before, const ZoomFrame& after)
{
    const double from = ZoomedScale(before, ClampZoom(view.zoom));
    const double to = ZoomedScale(after, ClampZoom(view.zoom));
    if (from > 0 && to > 0 && from != to) {
        view.panX = static_cast<int32_t>(std::lround(view.panX / from * to));
        view.panY = static_cast<int32_t>(std::lround(view.panY / from * to));
    }
    return ClampZoomPan(view, after);
}
