// How a dog passes each kind of obstacle, as plain data: the passage's
// shape in meters around the obstacle's centre (x along the obstacle, y
// across it, before the element's turn), the way the path's anchors say it
// is taken, and where an element of a design puts the passage on the field.
// The dimensions are those the obstacles are drawn with.
#pragma once

#include "model/CourseModel.h"

#include <vector>

enum class PassageType {
    Bar,        // Jump, Wall Jump: crossed along y over a bar or wall
    Spread,     // Oxer Jump: two bars `depth` apart
    Tyre,       // Wheel Jump: through the middle of the tyre
    LongJump,   // along x, one way
    Tunnel,     // along its tube, either way
    Chute,      // Collapsible Tunnel, along x, one way
    Weave,      // Weaving Poles, along x, either way
    Contact,    // Walk, Ramp (either way), See-Saw (one way), along x
    Table,      // onto the table and off it, any side
};

// A kind's passage in meters, local to the obstacle.
struct PassageShape {
    PassageType type;
    double halfWidth;    // jumps: half the bar's width (m)
    double margin;       // jumps: how far from the wings the dog's line stays (m)
    double depth;        // jumps: from the front to the back of what is jumped (m)
    double maxAngle;     // jumps: largest angle between the line and the crossing direction (degrees)
    double entryX;       // fixed passages: entry and exit along x, taken towards +x (m)
    double exitX;
    bool oneWay;         // taken from -x to +x only
};

// The shape of a kind (the weave's length follows its size, as drawn);
// nullptr for a kind without a passage (text).
const PassageShape* PassageShapeOf(int32_t kind);

// Course units per meter of a design (100, or 100 / 0.3048 in feet).
double UnitsPerMeter(const CourseModel& design);

struct Point2 {
    double x = 0;
    double y = 0;
};

// A passage placed on the field, in meters.
struct PlacedPassage {
    int item = -1;
    int32_t kind = 0;
    PassageType type = PassageType::Bar;
    Point2 centre;
    Point2 axis;             // unit: the way the dog passes (jumps: across the bar)
    Point2 across;           // unit: jumps: along the bar
    double halfWidth = 0;
    double margin = 0;
    double depth = 0;
    double maxAngle = 0;     // radians
    int poles = 0;           // weave poles
    std::vector<Point2> route;  // tunnels and fixed passages: entry first, exit last; table: its centre
};

// Which way the path takes element `e`, from the anchor its arriving
// segment ends at and the anchor its leaving segment starts at (-1 when
// there is none): +1 along the passage's local axis (jumps: towards +y),
// -1 against it, 0 when the anchors do not say (and for the table).
int PassageDirection(const CourseItem& e, int entryAnchor, int exitAnchor);

// The passage of element `item` taken in `direction` (+1 or -1).
PlacedPassage PlacePassage(const CourseModel& design, int item, int direction);

// The length in course units that a path counts for passing element
// `itemIndex` (from the anchor line a segment arrives at to the one the
// next leaves from), by kind and size; 0 for text items, unknown kinds and
// indexes outside the design. The middle of the passage is half-way along.
int PassageLength(const CourseModel& design, int itemIndex);

// Weave poles of a Weaving Poles element of this size, as drawn: 12, 10, 6 or 4.
int WeavePoleCount(int32_t size);
