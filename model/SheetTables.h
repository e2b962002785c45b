// The ring crew's tables of the course sheet: what equipment the course
// needs and where each element stands. Pure functions over a design and the
// running orders of its paths.
#pragma once

#include "model/CourseModel.h"
#include "model/ObstaclePassage.h"

#include <string>
#include <vector>

// WeavePoleCount (model/ObstaclePassage.h) gives the poles of a weave.
// Boards of a long jump, as its shape shows them: 2, 3 or 5 by the size.
int LongJumpBoardCount(int32_t size);
// A tunnel's length in meters (feet for feet designs), as its readout
// shows it.
double TunnelLength(int32_t size, bool feet);

// A figure in tenths as text: 123 -> "12.3", -5 -> "-0.5".
std::string TenthsText(long tenths);

// What sets one element of a kind apart from another for the crew: "12
// poles", "4.5 m" (tunnel length), "3 boards"; empty for kinds that come in
// one size.
std::string ElementSizeText(const CourseItem& item, bool feet);

// One line of the equipment list: how many elements of a kind (and size
// where that matters) the course needs.
struct EquipmentLine {
    int32_t kind = 0;
    std::string name;    // the judges' kind name
    std::string size;    // ElementSizeText; empty when all are alike
    int count = 0;
};
// The obstacles of the design (text items left out), by kind in the order
// of the kind codes, then by size; each kind and size once with its count.
std::vector<EquipmentLine> EquipmentList(const CourseModel& design);

// The running order of one path as the sheet shows it.
struct SheetOrder {
    int slot = 0;
    std::vector<int> order;   // indexes in m_items, first obstacle first
};

// One row of the build table.
struct BuildRow {
    int item = 0;             // index in m_items
    std::vector<std::string> numbers;   // per order given, its running numbers: "3, 11"; "" when not in it
    std::string kind;         // the judges' kind name
    long xTenths = 0;         // centre from the field's left edge, tenths of a meter (foot)
    long yTenths = 0;         // from the top edge
    int angle = 0;            // degrees clockwise, 0..359
    std::string size;         // ElementSizeText
};
// A row for every obstacle of the design (text items left out), those with
// a running number first in the order of their first number (by the first
// path given, then the next), then the others in the order of the design.
// Each row has one entry of numbers per order given.
std::vector<BuildRow> BuildTable(const CourseModel& design, const std::vector<SheetOrder>& orders);
