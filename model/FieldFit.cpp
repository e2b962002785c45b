#include "model/FieldFit.h"

int ElementsOutsideField(const CourseModel& design, int32_t length, int32_t width)
{
    int outside = 0;
    for (int i = 0; i < design.m_nItems && i < kMaxItems; ++i) {
        const CourseItem& e = design.m_items[i];
        if (!(e.x >= 0 && e.x < static_cast<float>(length) && e.y >= 0 && e.y < static_cast<float>(width)))
            ++outside;
    }
    return outside;
}
