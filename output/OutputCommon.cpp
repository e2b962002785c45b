#include "output/OutputCommon.h"

#include "output/OutputContext.h"
#include "output/PdfExport.h"
#include "output/PictureExport.h"
#include "render/CourseMeasure.h"
#include "render/CoursePicture.h"

#include <cstdio>

std::string HeadingText(const QString& productName)
{
    return productName.toStdString() + ". " + kMakerWebAddress;
}

std::string CourseSizeText(const CourseSettings& course)
{
    char text[64];
    std::snprintf(text, sizeof text, course.feet ? "%d x %d f" : "%d x %d m", course.length / 100,
                  course.width / 100);
    return text;
}

std::string PathLengthText(int wholeUnits, bool feet)
{
    char text[32];
    std::snprintf(text, sizeof text, feet ? "%d f" : "%d m", wholeUnits);
    return text;
}

bool ExportCourseTo(const OutputContext& out, const QString& path, bool pdf, int* error)
{
    return pdf ? ExportPdf(out, path, error) : ExportPicture(out, path, error);
}

void MeasurePathUnits(PictureContext& ctx, int wholeUnits[kPathCount])
{
    for (int slot = 0; slot < kPathCount; ++slot) {
        UpdatePathLength(ctx, slot);
        wholeUnits[slot] = WholeUnits(ctx.design.m_paths[slot].length);
    }
}

OutputPicture::OutputPicture(const OutputContext& out)
    : m_out(out),
      m_view(out.view),
      m_context{out.design, m_view,  m_pointer,  m_picture, out.bank, m_surface,
                m_window,   out.points, out.spline, m_cache, m_events}
{
}

OutputPicture::~OutputPicture()
{
    DestroySmoothSurface(m_surface);
    DestroySmoothSurface(m_picture.backgroundLayer);
}

void OutputPicture::Draw(float scale, bool printing)
{
    const int width = static_cast<int>(static_cast<float>(m_out.design.m_course.length) * scale);
    const int height = static_cast<int>(static_cast<float>(m_out.design.m_course.width) * scale);
    if (!m_surface || m_surface->width != width || m_surface->height != height) {
        DestroySmoothSurface(m_surface);
        m_surface = CreateSmoothSurface(width, height);
    }
    // Outputs show no selection; in the window the command cleared it already.
    ClearSelection(m_out.design);
    m_view.m_fScale = scale;
    m_view.m_bPrinting = printing ? 1 : 0;
    // The whole course, whatever the window's zoom and pan.
    m_view.m_viewZoom = ZoomPan{};
    m_picture.backgroundStale = 1;
    DrawOutputPicture(m_context);
}
