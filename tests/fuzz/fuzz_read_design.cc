// libFuzzer target: the design reader must survive any bytes. A refused
// input must leave the model exactly as it was; an accepted one must hold
// only counts and references that stay inside the arrays.
#include "model/DesignFile.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CourseModel* model = new CourseModel();
    static CourseModel* before = new CourseModel();
    *before = *model;
    const LOGFONT font = DefaultTextFont();

    const int result = ReadDesignFromBytes(*model, data, size, font);
    if (result == 0) {
        Check(std::memcmp(model, before, sizeof(CourseModel)) == 0);
        return 0;
    }
    Check(result == 1);
    Check(model->m_nItems >= 0 && model->m_nItems <= kMaxItems);
    for (int i = 0; i < model->m_nItems; ++i) {
        Check(model->m_items[i].selected == 0);
        Check(model->m_items[i].text[kTextBytes - 1] == '\0');
        Check(model->m_items[i].font.lfFaceName[kFaceNameBytes - 1] == '\0');
    }
    Check(model->m_course.name[kNameBytes - 1] == '\0');
    Check(model->m_course.designer[kNameBytes - 1] == '\0');
    for (const CoursePath& path : model->m_paths) {
        Check(path.segmentCount >= 0 && path.segmentCount <= kMaxSegments);
        for (int s = 0; s < path.segmentCount; ++s) {
            const PathSegment& g = path.segments[s];
            Check(g.fromItem == -1 || (g.fromItem >= 0 && g.fromItem < model->m_nItems));
            Check(g.toItem == -1 || (g.toItem >= 0 && g.toItem < model->m_nItems));
            Check(g.bendCount >= 0 && g.bendCount <= kMaxBends);
        }
    }
    // What was read writes back, and those bytes read to the same design.
    std::vector<unsigned char> first;
    Check(DesignToBytes(*model, first));
    static CourseModel* again = new CourseModel();
    Check(ReadDesignFromBytes(*again, first.data(), first.size(), font) == 1);
    std::vector<unsigned char> second;
    Check(DesignToBytes(*again, second));
    Check(first == second);
    return 0;
}
