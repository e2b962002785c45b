// The one view: draws the background, the tool panel and the course picture
// itself and routes the mouse and keys to the panel and the editor.
#pragma once

#include "editor/Editor.h"

#include <QPoint>
#include <QWidget>

#include <cstdint>

// The editing gestures' window state (EditSession) lives with the view.
class CVelmoraView : public QWidget, public EditSession {
    Q_OBJECT
public:
    // Records itself as the application's view, fills the tool panel and
    // reads the working copy.
    explicit CVelmoraView(QWidget* parent = nullptr);
    ~CVelmoraView() override;

    // Copies a rectangle of the window buffer to the screen at once; nothing
    // while a paint composes the window picture.
    void CopyToScreen(int x, int y, int cx, int cy);
    // Asks for a full paint (layout, surfaces, background, panel, course).
    void InvalidateView();
    // Composes the whole window picture in m_pWindowBuffer for the current
    // client size: layout and scale, surfaces, background, panel, course
    // picture, frame around the field.
    void OnDraw();
    // Shows one of the cursors of the application's cursor set (CursorId),
    // when it differs from the one shown last.
    void ApplyCursor(int cursorId);

    int32_t m_bFirstPaint = 1;
    int32_t m_bPainting = 0;
    bool m_bFullPaint = true;
    int32_t m_nAppliedCursor = -1;
    // Panning: Space is held (a left drag pans), a pan drag is under way
    // with this button from this pointer position.
    bool m_bSpaceHeld = false;
    bool m_bPanning = false;
    Qt::MouseButton m_panButton = Qt::NoButton;
    QPoint m_panFrom;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Ctrl+wheel zooms about the pointer; the wheel scrolls a zoomed field
    // up and down, Shift+wheel sideways.
    void wheelEvent(QWheelEvent* event) override;

private:
    // The open (Space held) or closed (dragging) hand while panning; the
    // arrow when neither.
    void ShowPanCursor(bool on);
};

// Layout and scale of the view for a client area (fills m_layout and
// m_fScale). False when the client area is too small for a field (170 x 70
// or less, or an empty course): the field then has no size and the scale
// keeps its previous value.
bool ComputeViewLayout(int clientWidth, int clientHeight);
