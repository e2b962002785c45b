// Whether the elements of a design fit a field of another size.
#pragma once

#include "model/CourseModel.h"

#include <cstdint>

// How many elements would lie outside a field of `length` x `width` course
// units: an obstacle whose centre, a text item whose top left corner, is not
// on the field (the field is drawn clipped, so such an element is not seen).
int ElementsOutsideField(const CourseModel& design, int32_t length, int32_t width);
