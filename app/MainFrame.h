// The main window: no menu, toolbar or status bar; the view is its only
// child. It keeps the window placement and writes the working copy when it
// is closed.
#pragma once

#include <QMainWindow>

class CVelmoraView;

// The smallest inside area of the main window.
constexpr int kFrameMinimumWidth = 980;
constexpr int kFrameMinimumHeight = 720;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Created at the placement of theApp->m_windowPlacement with a new view.
    CMainFrame();
    ~CMainFrame() override;

    CVelmoraView* View() const { return m_pViewWidget; }

    // Records the normal position (outer corner) and size (inside area) and
    // the maximised state in theApp->m_windowPlacement.
    void StorePlacement();
    // A size change after start-up: the maximised flag follows the window,
    // and the background and the panel layout are marked for the next paint.
    void OnSizeChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CVelmoraView* m_pViewWidget = nullptr;
    bool m_bPlacementStored = false;
};

// The close request of the main window: writes the working copy
// (<documents>/Korvath/Current.vmq) unless Ctrl is held, and ends the
// recovery copy (FinishRun).
void WriteWorkingCopyOnClose(bool ctrlHeld);
