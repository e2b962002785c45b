// The one measurement behind every figure users read of a design's paths:
// the Course Check window, the "Path Length:" readout, the path lines of
// PDF pages and printouts, and --info. Each path is measured in course
// units with every segment end on its obstacle's anchor line, where drawing
// the course puts it, whatever the file stored and whatever the window
// shows: the figures depend on the design alone, not on the window's size
// or scale, nor on whether the course was drawn yet.
#pragma once

#include "model/CourseCheck.h"
#include "model/CourseModel.h"

struct PictureCache;

// Measures the four paths into measures[0..kPathCount-1]: the whole path
// (each complete segment's curve plus the passage of the element it leads
// to) and each segment's curve. The design is not changed. `cache`, when
// given, keeps the sampled curves between calls.
void MeasureCourse(const CourseModel& design, PathMeasure (&measures)[kPathCount], PictureCache* cache = nullptr);
// The length of path `slot` alone, as MeasureCourse gives it; 0 for a slot
// out of range.
float MeasureCoursePath(const CourseModel& design, int slot, PictureCache* cache = nullptr);
// The Course Check on that measurement: lengths, distances, SCT and MCT as
// every place shows them.
CourseCheck CheckMeasuredCourse(const CourseModel& design, const CheckSettings& settings,
                                PictureCache* cache = nullptr);
// A measured length in whole meters (feet in feet designs), truncated: the
// figure of the readout and of the PDF and printed path lines.
int WholeUnits(float courseUnits);
