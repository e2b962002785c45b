// Copy, cut, paste and duplicate of the selected elements through the
// clipboard: our own type (model/ElementClipboard) for Velmora windows, the
// plain text of the element list for everything else.
#include "editor/Editor.h"

#include "model/ElementClipboard.h"
#include "render/Notices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QString kElementsType = QStringLiteral("application/x-velmora-elements");

// One grid step, or a meter (foot) without a grid.
float GridStep(const CourseModel& design)
{
    return design.m_course.grid > 0 ? static_cast<float>(design.m_course.grid) : 100.0f;
}

}  // namespace

bool Editor::CopySelection()
{
    const std::vector<CourseItem> items = SelectedElements(design);
    if (items.empty())
        return false;
    const std::vector<unsigned char> bytes = ElementsToBytes(items);
    auto* data = new QMimeData;
    data->setData(kElementsType, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    data->setText(QString::fromStdString(ElementsAsText(items, CourseInFeet(design.m_course))));
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

bool Editor::CutSelection()
{
    if (picture.dragging || picture.newElement || !CopySelection())
        return false;
    EditorDeleteSelection();
    host.InvalidateView();
    return true;
}

bool Editor::PasteClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(kElementsType))
        return false;
    const QByteArray bytes = data->data(kElementsType);
    std::vector<CourseItem> items;
    if (!ElementsFromBytes(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size()),
                           items))
        return false;
    return PasteElementsAt(items, true);
}

bool Editor::DuplicateSelection()
{
    return PasteElementsAt(SelectedElements(design), false);
}

bool Editor::PasteElementsAt(const std::vector<CourseItem>& items, bool underPointer)
{
    CoursePicture& p = picture;
    if (items.empty() || p.dragging || p.newElement || design.m_nDesignLayer != ObstacleDesign ||
        design.m_bPlaceNumbers)
        return false;
    float dx = GridStep(design), dy = dx;
    const float x = pointer.m_fPointerCourseX, y = pointer.m_fPointerCourseY;
    if (underPointer && x >= 0 && x < design.m_course.length && y >= 0 && y < design.m_course.width) {
        const BendPoint middle = ElementsMiddle(items);
        dx = x - middle.x;
        dy = y - middle.y;
    }
    if (!PasteElements(design, items, dx, dy)) {
        const int room = kMaxItems - design.m_nItems;
        ShowWarning(QStringLiteral("The design holds at most %1 elements: there is room for %2, so the %3 "
                                   "elements are not added.")
                        .arg(kMaxItems)
                        .arg(room)
                        .arg(items.size()));
        return false;
    }
    p.selectedElement = &design.m_items[design.m_nItems - 1];
    ShowSelectionButtons();
    RedrawField();
    return true;
}
