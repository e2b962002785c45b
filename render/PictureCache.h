// What the course picture keeps between draws, owned by whoever draws
// (the window keeps one for the run; an export makes one for itself): the
// inputs of the background layer, the layers of elements and of paths kept
// from recent whole pictures, the spare surface a part of the picture is
// drawn on, the part being drawn again, and the sampled curves of the path
// segments.
#pragma once

#include "model/CourseModel.h"
#include "render/CoursePicture.h"

#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>

struct SmoothSurface;

// What the background layer was last drawn from. Compared byte for byte.
struct BackgroundInputs {
    int32_t width, height, fieldWidth, grass;
    int32_t length, courseWidth, grid;
    float scale;
    int32_t thinWidth, headSize, labelSize, gridLabelLift, labelPad, lineWidth;
    int32_t originX, originY;
};
static_assert(sizeof(BackgroundInputs) == 16 * 4, "BackgroundInputs has no padding");

// A copy of the course surface with the bytes of everything it was drawn
// from.
struct KeptLayer {
    SmoothSurface* surface = nullptr;
    bool valid = false;
    std::vector<unsigned char> inputs;
};

// Two kept layers of one kind, and the inputs of the last two drawn anew: a
// layer is kept only when one of the last two pictures was drawn from the
// same inputs.
struct KeptLayers {
    KeptLayer entries[2];
    int newest = 0;
    std::vector<unsigned char> seen[2];
    int seenNext = 0;
};

// The control points a segment's curve was sampled from.
struct CurveKey {
    float fromX, fromY, toX, toY;
    int32_t bendCount;
    BendPoint bends[kMaxBends];
};

struct CachedCurve {
    bool valid = false;
    CurveKey key;
    float length = 0;
    int32_t count = 0;
    PolyPoint points[kMaxPolyline];
};

struct PictureCache {
    PictureCache();
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    uint64_t backgroundGeneration = 0;
    bool backgroundKnown = false;
    BackgroundInputs backgroundInputs{};
    KeptLayers itemsLayers;
    KeptLayers pathsLayers;
    // A surface of the course surface's size that a part of the picture is
    // drawn on, so that nothing outside the part is drawn twice.
    SmoothSurface* partSurface = nullptr;
    // While part of the picture is drawn again: the part, in course surface
    // pixels; what does not reach into it is left out.
    const QRect* drawArea = nullptr;
    // The sampled curve of every segment record of the design, kept until its
    // control points change: each drag step, hit test and path measurement
    // asks again for the curves of all segments, and most have not moved.
    // Made at the first curve asked for.
    std::unique_ptr<CachedCurve[]> curves;   // kPathCount x kMaxSegments
};
