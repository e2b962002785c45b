// The main window: no menu, toolbar or status bar; the view is its only
// child. It keeps the window placement and writes the working copy when it
// is closed.
#pragma once

#include <QDockWidget>
#include <QMainWindow>

class CVelmoraView;

// The dock that holds the Course Check beside the field (it can float). The
// editor's keys (Ctrl+Z, Ctrl+Y, Ctrl+S, F5 and the others) pressed in the
// Check go to the view, so they work whichever of the two has the focus; the
// Check keeps its Ctrl+C, and a text field its editing keys.
class CCheckDock : public QDockWidget {
    Q_OBJECT
public:
    explicit CCheckDock(QWidget* parent);
    // The editor's keys pressed in the widget or its children go to the view.
    void WatchKeysOf(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The width the Course Check is docked at.
constexpr int kCheckDockWidth = 520;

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
    // The title: the design's file name (or "Untitled") and the product
    // name, with Qt's mark while there are changes not saved to the file.
    void UpdateTitle();
    // Opens the Course Check docked at the right (or where the user left it,
    // floating or docked) and brings it to the front: the "Course Check"
    // button and F5.
    void ShowCheckDock();
    CCheckDock* CheckDock() const { return m_pCheckDock; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CVelmoraView* m_pViewWidget = nullptr;
    bool m_bPlacementStored = false;
    int m_nTitleListener = 0;
    CCheckDock* m_pCheckDock = nullptr;
};

// The window title for a design file (empty: untitled), with the [*]
// placeholder where Qt shows the unsaved mark: "course.vmx[*] — Velmora".
QString WindowTitleFor(const QString& path, const QString& product);

// The close request of the main window: writes the working copy
// (<documents>/Korvath/Current.vmq) unless Ctrl is held, and ends the
// recovery copy (FinishRun).
void WriteWorkingCopyOnClose(bool ctrlHeld);
