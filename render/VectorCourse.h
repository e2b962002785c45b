// The course drawn as vectors on any QPainter (a PDF writer, a printer, a
// preview): the same shape tables, path curves, lengths and number markers
// as the window's picture, in course units. The painter's transform maps
// course units to the device; line widths and labels are given in "dots",
// a length in course units the caller chooses.
#pragma once

#include "model/CourseModel.h"

#include <vector>

class ImageBank;
class QPainter;
struct CoursePicture;
struct SplineBuffer;

struct VectorCourseStyle {
    float dot = 5.0f;              // course units per dot (one screen pixel's worth)
    bool grass = false;            // grass texture under the field, paths and labels in its colours
    bool paths[kPathCount] = {true, true, true, true};   // which paths (segments and numbers)
    bool segments = true;          // the chosen paths' lines; off: their numbers only
    bool distances = true;         // the length label of each segment
    bool gridLabels = true;        // the grid's figures along the top and the left edge
    float gridLabelSize = 0;       // their height in course units; 0: as the other labels
};

// Draws field, grid, elements, then each chosen path's numbers and segments,
// in the order the window draws them; all but the grid's figures inside the
// field, as the window shows it. `design` is read only: path ends are
// put on their obstacles in a copy. `picture` and `spline` are work space.
void DrawVectorCourse(QPainter& painter, const CourseModel& design, ImageBank& bank, CoursePicture& picture,
                      SplineBuffer& spline, const VectorCourseStyle& style);

// The grid lines of the field as drawn: positions in course units along x
// (vertical lines) and along y (horizontal lines), the field's edges left
// out. Empty for a field without a grid.
void GridLinePositions(const CourseSettings& course, std::vector<int>* alongX, std::vector<int>* alongY);
