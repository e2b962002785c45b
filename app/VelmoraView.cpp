#include "app/VelmoraView.h"

#include "app/VelmoraApp.h"

CVelmoraView::CVelmoraView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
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
