// Obstacle shape tables and the geometry that places a table row on the
// course: feet conversion, the tunnel rebuilt from its size and bends, and
// the turn by the element's angle.
#pragma once

#include "model/CourseModel.h"
#include "model/TunnelShape.h"

#include <cstdint>

// Element types of a shape table row.
enum ShapeType : int32_t {
    ShapeLine = 0,
    ShapeOutlineLine = 1,
    ShapeFill = 2,
    ShapeBoard = 3,
    ShapeArrow = 4,
    ShapeTunnel = 5,
    ShapeRing = 6,
    ShapeDisc = 7,
    ShapeTurnHandle = 8,
    ShapeSizeHandle = 9,
    ShapeHitArea = 10,
    ShapeAnchor = 11,
    ShapeEntryAnchor = 12,
    ShapeExitAnchor = 13,
    ShapeTunnelStartAnchor = 14,
    ShapeTunnelEndAnchor = 15,
};

// One row of a shape table: centimetres around the obstacle's centre, x
// along its length, y across it (downwards), before turning.
struct ShapeElement {
    int32_t type;
    int32_t slot;   // colour slot 0..4, or the anchor identifier for types 11..15
    float x1, y1, x2, y2, x3, y3, x4, y4;
};

// The table of a kind; the Long Jump and the Weaving Poles choose their
// variant by size. Returns null (count 0) for a kind without a table.
const ShapeElement* ShapeTable(int32_t kind, int32_t size, int& count);

// The points of one row, placed at the element and turned by its angle, in
// course units. Ordinary rows give up to four points (P0..P3); the tunnel
// row gives five (both ends, two inner points and the centre in between).
// Returns the number of points written to xy (pairs).
int PlaceShapeRow(const CourseItem& item, const ShapeElement& row, bool feet, float xy[10]);

// Tube width, base radius and end disc radius of the tunnel, course units.
float TunnelTubeWidth(bool feet);
float TunnelEndRadius(bool feet);   // base radius r: 25 or 82
float TunnelDiscRadius(bool feet);  // r + 2

// The tunnel's length in meters or feet as its readout shows it.
double TunnelLengthValue(int32_t size, bool feet);
