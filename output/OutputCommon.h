// Pieces the picture, PDF and print outputs share: the texts of the page
// heading and size lines, the measured path lengths, and fitting the course
// surface to an output size.
#pragma once

#include "model/CourseModel.h"

#include <string>

// The maker's web address shown in the heading of printed and PDF pages.
constexpr const char kMakerWebAddress[] = "www.velmora.example";

// "Velmora. www.velmora.example"
std::string HeadingText();
// "40 x 30 m", or "40 x 30 f" in feet: whole meters (feet) of length and width.
std::string CourseSizeText(const CourseSettings& course);
// "25 m" or "25 f".
std::string PathLengthText(int wholeUnits, bool feet);

// Measures every path anew and gives its length in whole meters (feet),
// truncated; 0 for a path shorter than one unit.
void MeasurePathUnits(int wholeUnits[kPathCount]);

// Makes the course surface exactly width x height pixels. A new surface
// clears the selection and marks the field background stale.
void FitCourseSurface(int width, int height);

// Frees the cached field background after an output drew the course at
// its own size: the next picture on the screen has to rebuild it anyway,
// and a page-sized layer is a lot of memory to hold on to.
void FreeBackgroundLayer();

// Scale of an output picture: the smaller of a and b, b when they are equal.
inline float SmallerScale(float a, float b)
{
    return a < b ? a : b;
}
