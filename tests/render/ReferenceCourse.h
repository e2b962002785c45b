// The reference course of the picture tests: every kind at several angles,
// sizes and bends, text items of each style, four paths with bend points
// and numbers. tests/data/reference.vmx holds it; scripts/update-golden
// writes it anew from this code.
#pragma once

#include "model/CourseModel.h"

void BuildReferenceCourse(CourseModel& m, const TextDefaults& defaults);
