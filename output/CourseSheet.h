// The course sheet: a two-page vector document for judges, handlers and the
// ring crew. Page 1 is the course map at a stated scale with its title
// block and the figures of each path; page 2 lists the equipment and where
// every element stands, beside a small map with the grid labelled. Drawn
// onto any paged device: a PDF writer, a printer, a print preview.
#pragma once

#include "model/CourseCheck.h"
#include "model/CourseModel.h"

#include <QString>

#include <string>

class ImageBank;
class QPagedPaintDevice;
struct OutputContext;

enum class SheetPaper { A4, Letter, A3 };

struct SheetOptions {
    SheetPaper paper = SheetPaper::A4;
    bool landscape = false;
    bool paths[kPathCount] = {true, true, true, true};
    bool grass = false;   // judges print in black and white
};

// What the sheet says beside the drawing: the Course Check of the design
// with the settings it was made with, and the date printed in the title
// block.
struct SheetFigures {
    CourseCheck check;
    CheckSettings settings;
    QString date;   // e.g. "2026-05-14"
};

// Today's date as the title block shows it (2026-05-14); the date of
// SOURCE_DATE_EPOCH when that is set, so that a build of the same design
// gives the same document.
QString SheetDate();

// The paper a locale prints on by default: Letter where it measures in
// inches, A4 elsewhere.
SheetPaper DefaultSheetPaper();
// "a4", "letter", "a3" and back; false for another name.
const char* SheetPaperName(SheetPaper paper);
bool SheetPaperFromName(const QString& name, SheetPaper* paper);

// The scale of the map: the denominator N of "1:N", the smallest of the
// usual scales at which the field (course units; meters or feet by `feet`)
// fits a box of widthPt x heightPt points. The largest usual scale when
// none fits.
int SheetScale(int32_t length, int32_t width, bool feet, double widthPt, double heightPt);
// Points on paper per course unit at scale 1:N.
double PointsPerCourseUnit(int scale, bool feet);

// Draws the two pages on `device`, which is set to the paper and
// orientation of `options` first. False when no painter could be started
// on it.
bool PaintCourseSheet(QPagedPaintDevice& device, const CourseModel& design, ImageBank& bank,
                      const SheetFigures& figures, const SheetOptions& options, const QString& productName);

// Writes the sheet as a PDF document to `path`; the file appears only when
// it is complete. False with `error` (errno) set when it could not be
// written.
bool WriteCourseSheet(const OutputContext& out, const SheetFigures& figures, const SheetOptions& options,
                      const QString& path, int* error = nullptr);
