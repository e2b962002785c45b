// Zoom and pan of the field in the window: which part of the course shows,
// as plain arithmetic on pixels and scales (no drawing, no Qt).
//
// The field shown at zoom 1 fits the window (its "fitted" scale). At zoom z
// the course is drawn at fitted * z and the picture grows to the zoomed
// extent; the view shows the field's size of it, starting `pan` pixels
// right of and below the zoomed picture's corner.
#pragma once

#include <cstdint>

constexpr float kMinZoom = 1.0f;
constexpr float kMaxZoom = 8.0f;

struct ZoomPan {
    float zoom = 1.0f;
    int32_t panX = 0;
    int32_t panY = 0;
};

// What zoom and pan are worked out against: the course (course units), the
// fitted scale (pixels per course unit at zoom 1) and the size of the view
// onto the field (pixels; the field's size at zoom 1).
struct ZoomFrame {
    int32_t courseLength = 0;
    int32_t courseWidth = 0;
    float fittedScale = 0;
    int32_t viewWidth = 0;
    int32_t viewHeight = 0;
};

// The zoom within kMinZoom..kMaxZoom (anything not a number: 1).
float ClampZoom(float zoom);
// Pixels per course unit at a zoom.
float ZoomedScale(const ZoomFrame& frame, float zoom);
// The zoomed picture's width and height in pixels, as the field's size is
// worked out at zoom 1 (course size times scale, cut to whole pixels).
int32_t ZoomedExtent(int32_t courseSize, float scale);
// The zoom clamped and the pan kept where the zoomed picture covers the view
// (0 up to the extent less the view).
ZoomPan ClampZoomPan(ZoomPan view, const ZoomFrame& frame);
// Zooms to `zoom` keeping the course point under the view pixel (x, y)
// (pixels from the view's top left) where it is, as far as the clamping of
// the pan allows.
ZoomPan ZoomAbout(ZoomPan view, float zoom, int32_t x, int32_t y, const ZoomFrame& frame);
// Moves the view by (dx, dy) pixels of the zoomed picture, clamped.
ZoomPan PanBy(ZoomPan view, int32_t dx, int32_t dy, const ZoomFrame& frame);
// The next zoom step in or out (direction > 0: in) on the ladder of steps
// 1, 1.41, 2, 2.83, 4, 5.66, 8 (each the square root of 2 beyond the last);
// from between two steps, the next one in that direction.
float ZoomStep(float zoom, int direction);
// The zoom after a wheel turn of `angleDelta` eighths of a degree (one
// notch is 120): a notch zooms by the fourth root of 2, clamped.
float WheelZoom(float zoom, int angleDelta);
// The pan at a new frame (the window was resized): the course point at the
// view's top left stays there, then clamped.
ZoomPan RefitZoomPan(ZoomPan view, const ZoomFrame& before, const ZoomFrame& after);
