#include "app/VelmoraView.h"

#include "app/VelmoraApp.h"
#include "app/WorkingCopy.h"
#include "editor/Editor.h"
#include "editor/ToolPanel.h"
#include "model/DesignFile.h"
#include "render/CoursePicture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

constexpr uint32_t kVersionColour = 0x80FFFF;  // (255, 255, 128)
// How far a notch of the wheel scrolls a zoomed field, in pixels.
constexpr int kWheelPanPixels = 60;

// The static window background: shaded frame, field backdrop, logo and
// version text.
void RebuildBackground()
{
    CVelmoraApp& app = *theApp;
    PaintWindowBackground(app.m_pBackgroundBuffer, app.m_layout, app.m_crWindowEdge, app.m_crFieldEdge);
    BlitKeyedResource(app.m_bank, 426, app.m_pBackgroundBuffer, 25, 5, false, true);  // the logo
    DrawSurfaceText(app.m_pBackgroundBuffer, 13, false, kVersionColour, 85, 25, app.m_szVersion);
}

}  // namespace

bool ComputeViewLayout(int clientWidth, int clientHeight)
{
    CVelmoraApp& app = *theApp;
    ViewLayout& l = app.m_layout;
    l.clientWidth = clientWidth;
    l.clientHeight = clientHeight;
    l.fieldLeft = 150;
    l.fieldTop = 55;
    const int32_t length = app.m_course.length;
    const int32_t width = app.m_course.width;
    if (clientWidth <= 170 || clientHeight <= 70 || length <= 0 || width <= 0) {
        l.fieldWidth = 0;
        l.fieldHeight = 0;
        return false;
    }
    const ZoomFrame before = ViewZoomFrame(app, app);
    const float sx = static_cast<float>(static_cast<double>(clientWidth - 170) / length);
    const float sy = static_cast<float>(static_cast<double>(clientHeight - 70) / width);
    const float fitted = sx < sy ? sx : sy;
    app.m_fFittedScale = fitted;
    l.fieldWidth = static_cast<int32_t>(static_cast<float>(length * fitted));
    l.fieldHeight = static_cast<int32_t>(static_cast<float>(width * fitted));
    // The zoom stays; the pan keeps the course point at the field's corner
    // and is clamped to the new field.
    const ZoomFrame after = ViewZoomFrame(app, app);
    app.m_viewZoom = RefitZoomPan(app.m_viewZoom, before, after);
    app.m_fScale = ZoomedScale(after, app.m_viewZoom.zoom);
    return true;
}

CVelmoraView::CVelmoraView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    CVelmoraApp& app = *theApp;
    app.m_bHideDistances = 0;
    app.m_bHidePaths = 0;
    app.m_bHideNumbers = 0;
    app.m_bPlaceNumbers = 0;
    app.m_bPrinting = 0;
    app.m_pView = this;
    FillPanel(app.m_panel);
    ReadWorkingCopy(app);
    theApp->m_editor.ResetUndoHistory();
}

CVelmoraView::~CVelmoraView()
{
    if (theApp && theApp->m_pView == this)
        theApp->m_pView = nullptr;
}

void CVelmoraView::CopyToScreen(int x, int y, int cx, int cy)
{
    if (m_bPainting)
        return;
    update(QRect(x, y, cx, cy));
}

void CVelmoraView::InvalidateView()
{
    m_bFullPaint = true;
    update();
}

void CVelmoraView::OnDraw()
{
    CVelmoraApp& app = *theApp;
    m_bPainting = 1;
    const ViewLayout previous = app.m_layout;
    const bool fieldShown = ComputeViewLayout(width(), height());
    const ViewLayout& l = app.m_layout;

    if (fieldShown) {
        SmoothSurface* course = app.m_pCourseSurface;
        if (!course || course->width != l.fieldWidth || course->height != l.fieldHeight) {
            DestroySmoothSurface(course);
            app.m_pCourseSurface = CreateSmoothSurface(l.fieldWidth, l.fieldHeight);
            if (ClearSelection(app)) {
                theApp->m_editor.ShowNothingSelected();
                InvalidateView();
            }
            app.m_picture.backgroundStale = 1;
        }
    }
    if (m_bFirstPaint || l.fieldLeft != previous.fieldLeft || l.fieldTop != previous.fieldTop ||
        l.fieldWidth != previous.fieldWidth || l.fieldHeight != previous.fieldHeight)
        app.m_bRebuildBackground = 1;

    DibSurface* window = app.m_pWindowBuffer;
    if (!window || window->width != l.clientWidth || window->height != l.clientHeight) {
        DestroyDibSurface(app.m_pWindowBuffer);
        DestroyDibSurface(app.m_pBackgroundBuffer);
        app.m_pWindowBuffer = CreateDibSurface(l.clientWidth, l.clientHeight);
        app.m_pBackgroundBuffer = CreateDibSurface(l.clientWidth, l.clientHeight);
        app.m_bRebuildBackground = 1;
    }
    if (app.m_bRebuildBackground) {
        RebuildBackground();
        app.m_bRebuildBackground = 0;
    }
    CopySurface(app.m_pWindowBuffer, app.m_pBackgroundBuffer);

    // A client area too small for a field shows the background only; the
    // panel is set up at the first paint that has room for it.
    if (fieldShown) {
        if (m_bFirstPaint) {
            m_bFirstPaint = 0;
            theApp->m_editor.InitPanel();
        }
        theApp->m_editor.DrawPanel();
        // The name of the pointed button stays in the strip above the field.
        if (m_nHoverButton != 0 && app.m_panel.pointed != kNoButton) {
            const int hover = m_nHoverButton;
            int left, top, width, height;
            theApp->m_editor.ButtonRect(app.m_panel.pointed, left, top, width, height);
            m_nHoverButton = 0;
            theApp->m_editor.ShowHoverLabel(hover, left);
        }
        DrawCoursePicture(app.Picture(), true);
        DrawBevelBox(app.m_bank, app.m_pWindowBuffer, l.fieldLeft - 6, l.fieldTop - 6, l.fieldWidth + 12, l.fieldHeight + 12);
    }
    m_bFullPaint = false;
    m_bPainting = 0;
}

void CVelmoraView::paintEvent(QPaintEvent* event)
{
    QRect area = event->rect();
    if (m_bFullPaint || !theApp->m_pWindowBuffer || theApp->m_pWindowBuffer->width != width() ||
        theApp->m_pWindowBuffer->height != height()) {
        OnDraw();
        if (area != rect()) {
            update();  // the rest of the window shows the new picture at the next paint
        }
    }
    const DibSurface* window = theApp->m_pWindowBuffer;
    if (!window || window->image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(area, window->image, area);
}

void CVelmoraView::resizeEvent(QResizeEvent* event)
{
    m_bFullPaint = true;
    QWidget::resizeEvent(event);
}

void CVelmoraView::ApplyCursor(int cursorId)
{
    if (cursorId < 0 || cursorId >= kCursorCount || cursorId == m_nAppliedCursor)
        return;
    m_nAppliedCursor = cursorId;
    setCursor(theApp->m_cursors[cursorId]);
}

// Presses and keys begin and end with RecordUndoStep, releases end with it:
// a completed change to the design becomes one undo step (nothing while a
// gesture is under way), and a press starts from a recorded state, which
// Escape puts back. Pointer moves complete no change (see Editor::RecordUndoStep in editor/Editor.h).

void CVelmoraView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (m_bPanning) {
        // The picture follows the pointer.
        theApp->m_editor.PanView(m_panFrom.x() - p.x(), m_panFrom.y() - p.y());
        m_panFrom = p;
        return;
    }
    int cursor;
    if (theApp->m_editor.PanelPointerMove(p.x(), p.y()))
        cursor = CursorPointingHand;
    else {
        theApp->m_editor.SetSnap((event->modifiers() & Qt::ShiftModifier) != 0);
        cursor = theApp->m_editor.ViewPointerMove(p.x(), p.y());
    }
    ApplyCursor(cursor);
}

void CVelmoraView::mousePressEvent(QMouseEvent* event)
{
    // The middle button, or the left one with Space held, pans the field.
    if (event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && m_bSpaceHeld)) {
        if (!m_bPanning) {
            m_bPanning = true;
            m_panButton = event->button();
            m_panFrom = event->position().toPoint();
            ShowPanCursor(true);
        }
        return;
    }
    if (m_bPanning)
        return;
    theApp->m_editor.RecordUndoStep();
    if (event->button() == Qt::LeftButton) {
        if (!(theApp->m_panel.pointed != kNoButton && theApp->m_editor.PanelButtonDown()))
            theApp->m_editor.ViewLeftDown((event->modifiers() & Qt::ControlModifier) != 0);
    } else if (event->button() == Qt::RightButton) {
        theApp->m_editor.ViewRightDown();
    }
    theApp->m_editor.RecordUndoStep();
}

void CVelmoraView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bPanning) {
        if (event->button() == m_panButton) {
            m_bPanning = false;
            ShowPanCursor(m_bSpaceHeld);
        }
        return;
    }
    if (event->button() == Qt::MiddleButton)
        return;
    if (event->button() == Qt::LeftButton) {
        if (!(theApp->m_panel.pointed != kNoButton && theApp->m_editor.PanelButtonUp()))
            theApp->m_editor.ViewLeftUp();
    } else if (event->button() == Qt::RightButton) {
        theApp->m_editor.ViewRightUp();
    }
    theApp->m_editor.RecordUndoStep();
}

void CVelmoraView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Over the field, a double-click on a text item opens its dialog; any
    // other double-click is a second press.
    theApp->m_editor.RecordUndoStep();
    const bool overPanel = theApp->m_panel.pointed != kNoButton;
    if (event->button() == Qt::LeftButton && !overPanel && theApp->m_editor.ViewDoubleClick()) {
        theApp->m_editor.RecordUndoStep();
        return;
    }
    mousePressEvent(event);
}

void CVelmoraView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !(event->modifiers() & Qt::ControlModifier)) {
        // Held, Space makes a left drag pan the field.
        if (!event->isAutoRepeat() && !m_bSpaceHeld) {
            m_bSpaceHeld = true;
            ShowPanCursor(true);
        }
        event->accept();
        return;
    }
    theApp->m_editor.RecordUndoStep();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (theApp->m_editor.ViewKeyDown(event->key(), (mods & Qt::ControlModifier) != 0, (mods & Qt::ShiftModifier) != 0))
        event->accept();
    else
        QWidget::keyPressEvent(event);
    theApp->m_editor.RecordUndoStep();
}

void CVelmoraView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        if (!event->isAutoRepeat()) {
            m_bSpaceHeld = false;
            ShowPanCursor(m_bPanning);
        }
        event->accept();
        return;
    }
    if (!event->isAutoRepeat())
        theApp->m_editor.ViewKeyUp(event->key());
    QWidget::keyReleaseEvent(event);
    theApp->m_editor.RecordUndoStep();
}

void CVelmoraView::focusOutEvent(QFocusEvent* event)
{
    // A key let go elsewhere sends no release here; its move becomes a step
    // at the next event. (No step is recorded here: the focus also goes when
    // a dialog opens in the middle of a change.)
    theApp->m_editor.ViewKeyUp(m_nHeldArrowKey);
    m_bSpaceHeld = false;
    ShowPanCursor(m_bPanning);
    QWidget::focusOutEvent(event);
}

void CVelmoraView::wheelEvent(QWheelEvent* event)
{
    const QPoint p = event->position().toPoint();
    const QPoint angle = event->angleDelta();
    const Qt::KeyboardModifiers mods = event->modifiers();
    Editor& editor = theApp->m_editor;
    // Some platforms turn a Shift+wheel turn into a sideways one themselves.
    const bool sideways = (mods & Qt::ShiftModifier) || (angle.y() == 0 && angle.x() != 0);
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (mods & Qt::ControlModifier)
        editor.WheelZoomAt(delta, p.x(), p.y());
    else if (sideways)
        editor.PanView(-delta * kWheelPanPixels / 120, 0);
    else
        editor.PanView(0, -delta * kWheelPanPixels / 120);
    event->accept();
}

void CVelmoraView::ShowPanCursor(bool on)
{
    if (on) {
        setCursor(m_bPanning ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
        m_nAppliedCursor = -1;  // the editor's cursor is set anew afterwards
    } else if (m_nAppliedCursor == -1) {
        ApplyCursor(CursorArrow);
    }
}

void CopyToScreen(int x, int y, int cx, int cy)
{
    if (theApp && theApp->m_pView)
        theApp->m_pView->CopyToScreen(x, y, cx, cy);
}

void InvalidateView()
{
    if (theApp && theApp->m_pView)
        theApp->m_pView->InvalidateView();
}
