// The one view: draws the background, the tool panel and the course picture
// itself and routes the mouse and keys to the panel and the editor.
#pragma once

#include <QWidget>

#include <cstdint>

class CVelmoraView : public QWidget {
    Q_OBJECT
public:
    explicit CVelmoraView(QWidget* parent = nullptr);
    ~CVelmoraView() override;

    // Copies a rectangle of the window buffer to the screen at once; nothing
    // while a paint composes the window picture.
    void CopyToScreen(int x, int y, int cx, int cy);
    // Asks for a full paint (layout, surfaces, background, panel, course).
    void InvalidateView();

    int32_t m_bFirstPaint = 1;
    int32_t m_bPainting = 0;
    int32_t m_bNumberPreview = 0;
    int32_t m_nHoverButton = 0;
    int32_t m_nPendingKind = -1;
    bool m_bFullPaint = true;
};
