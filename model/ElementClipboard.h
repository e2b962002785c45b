// Copying elements: the bytes of our own clipboard type, the plain text of
// the same elements, and pasting them into a design. No Qt here; the editor
// puts the bytes on the clipboard.
#pragma once

#include "model/CourseModel.h"

#include <cstddef>
#include <string>
#include <vector>

// The selected elements of the design, in their order.
std::vector<CourseItem> SelectedElements(const CourseModel& design);

// The elements as the bytes of our clipboard type: a header line naming the
// format and the count, then each element's record as the design holds it.
std::vector<unsigned char> ElementsToBytes(const std::vector<CourseItem>& items);
// Reads what ElementsToBytes wrote; false (and nothing in `items`) for
// anything else: another header, a count that does not match the size, an
// unknown kind, an angle, size or bend out of range, a text without its end.
bool ElementsFromBytes(const unsigned char* data, size_t size, std::vector<CourseItem>& items);

// The elements as plain text, one line each: kind, position in meters (feet
// in feet designs) and what sets it apart (angle, size, bends, text):
//   Jump at 10.0, 15.0 m, angle 90
//   Text at 2.0, 1.0 m: "Start"
std::string ElementsAsText(const std::vector<CourseItem>& items, bool feet);

// Adds the elements moved by (dx, dy), selected, after clearing the
// selection. When the design has no room for all of them nothing is added
// and the result is false.
bool PasteElements(CourseModel& design, const std::vector<CourseItem>& items, float dx, float dy);

// The middle of the box around the elements' positions.
BendPoint ElementsMiddle(const std::vector<CourseItem>& items);
