// Command dispatch: what each tool panel button does when it is pressed or
// released.
#include "editor/ToolPanel.h"

#include "editor/Editor.h"
#include "render/Notices.h"
#include "settings/DlgSetup.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

// The switch a Hide button sets.
int32_t& HideSwitch(CourseModel& design, int commandId)
{
    switch (commandId) {
    case CmdHidePaths: return design.m_bHidePaths;
    case CmdHideNumbers: return design.m_bHideNumbers;
    default: return design.m_bHideDistances;
    }
}

}  // namespace

void Editor::EndPlacement()
{
    if (design.m_bPlaceNumbers)
        EndNumberPlacement();
}

void Editor::MarkFieldStale()
{
    picture.backgroundStale = 1;
}

void Editor::SetPendingKind(int kind)
{
    if (EditSession* session = host.Session())
        session->m_nPendingKind = kind;
}

// The guide beside the program (the build folder), else in the data folder
// of an installed program; the first is named when neither is there.
QString Editor::UsersGuidePath()
{
    const QString name = QStringLiteral("Velmora Users Guide.pdf");
    const QString beside = programFolder + QLatin1Char('/') + name;
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/" VELMORA_DATA_FROM_BIN "/") +
                                              name);
    if (!QFileInfo(beside).isFile() && QFileInfo(installed).isFile())
        return installed;
    return beside;
}

namespace {

// Whether a desktop entry of this name is installed, in the folders where
// the desktop looks for them.
bool DesktopEntryInstalled(const QString& entry)
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    const QStringList folders = QStringList{home} + system.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& folder : folders)
        if (QFileInfo(folder + QStringLiteral("/applications/") + entry).isFile())
            return true;
    return false;
}

// Whether the desktop names a program for PDF documents that is installed.
// Asked of xdg-mime, which knows every desktop's associations; when it
// cannot be asked the desktop services are left to try.
bool PdfViewerSetUp()
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                            QStringLiteral("application/pdf")});
    if (!query.waitForStarted(5000) || !query.waitForFinished(10000))
        return true;
    const QString entry = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 && !entry.isEmpty() &&
           DesktopEntryInstalled(entry);
}

}  // namespace

void Editor::OpenUsersGuide()
{
    const QString path = UsersGuidePath();
    if (!QFileInfo(path).isFile()) {
        ShowWarning(QStringLiteral("The user's guide was not found:\n%1").arg(path));
        return;
    }
    const QString noViewer =
        QStringLiteral("No program for PDF documents is set up on this computer, so the user's guide cannot be "
                       "shown. Open it with a PDF viewer; it is the file:\n%1")
            .arg(QDir::toNativeSeparators(path));
    if (!PdfViewerSetUp()) {
        ShowWarning(noViewer);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        ShowWarning(QStringLiteral("The user's guide could not be opened. ") + noViewer);
}

void Editor::RunCommand(int commandId)
{
    switch (commandId) {
    case CmdSetup: {  // Setup: whatever the dialog returns, the field is drawn anew
        CDlgSetup dialog(design, host.DialogParent());
        dialog.exec();
        MarkFieldStale();
        host.InvalidateView();
        break;
    }
    case CmdGreenBackground:
        design.m_bGrassBackground = IsButtonChecked(CmdGreenBackground);
        MarkFieldStale();
        host.InvalidateView();
        break;
    case CmdNewDesign:
        EndPlacement();
        EditorCourseReplaced();
        ResetCourse(design);
        design.m_bHideDistances = 0;
        design.m_bHidePaths = 0;
        design.m_bHideNumbers = 0;
        UncheckButton(CmdHideDistances);
        UncheckButton(CmdHidePaths);
        UncheckButton(CmdHideNumbers);
        MarkFieldStale();
        // A new design has no file: Ctrl+S asks for one.
        documentPath.clear();
        MarkSaved();
        host.InvalidateView();
        break;
    case CmdDeletePath:
        EndPlacement();
        AbandonSegmentInProgress();
        ClearCurrentPath(design);
        MarkFieldStale();
        EditorClearSelection();
        host.InvalidateView();
        break;
    case CmdDeleteSelected:
        EditorDeleteSelection();
        host.InvalidateView();
        break;
    case CmdEditText:
        EndPlacement();
        if (CourseItem* item = picture.selectedElement)
            EditTextItem(*item);
        MarkFieldStale();
        host.InvalidateView();
        break;
    case CmdHidePaths:
    case CmdHideNumbers:
    case CmdHideDistances:
        HideSwitch(design, commandId) = IsButtonChecked(commandId);
        MarkFieldStale();
        EditorClearSelection();
        host.InvalidateView();
        break;
    case CmdOpen:  // Open: ends numbering, dialog, read, field stale, clears, redraws
        OpenDesignCommand();
        break;
    case CmdSave:  // Save: ends numbering, dialog, write, clears, redraws
        SaveDesignCommand();
        break;
    case CmdEksport:  // Eksport: ends numbering, clears, dialog, PDF or picture, redraws
        ExportCommand();
        break;
    case CmdPrint:  // Print: ends numbering, clears, prints, redraws
        PrintCommand();
        break;
    case CmdCourseCheck:
        host.ShowCourseCheck();
        break;
    case CmdCourseSheet:
        host.ShowCourseSheet();
        break;
    case CmdZoomIn:
    case CmdZoomOut:
    case CmdZoomFit:
        RunViewCommand(commandId);
        break;
    case CmdHelp:
        OpenUsersGuide();
        break;
    default:
        break;
    }
}

void Editor::RunTool(int commandId)
{
    switch (commandId) {
    case CmdObstacleDesign:
        EndPlacement();
        design.m_nDesignLayer = ObstacleDesign;
        EditorClearSelection();
        SetPendingKind(-1);
        ShowModeButtons();
        EditorClearSelection();
        break;
    case CmdPathDesign:
        EndPlacement();
        design.m_nDesignLayer = PathDesign;
        SetPendingKind(-1);
        ShowModeButtons();
        EditorClearSelection();
        break;
    case CmdPlaceNumbers:  // number placement
        design.m_bPlaceNumbers = IsButtonChecked(CmdPlaceNumbers);
        EditorClearSelection();
        MarkFieldStale();
        host.InvalidateView();
        break;
    case CmdUndo:
        UndoDesign();
        break;
    case CmdRedo:
        RedoDesign();
        break;
    case CmdBlackSolidPath:
    case CmdWhiteSolidPath:
    case CmdBlackDashPath:
    case CmdWhiteDashPath: {
        const int slot = PathSlotOfCommand(commandId);
        if (slot != design.m_nPathSlot)
            AbandonSegmentInProgress();  // an open segment belongs to the path it was started in
        design.m_nPathSlot = slot;
        EditorClearSelection();
        host.InvalidateView();
        break;
    }
    default:  // element buttons
        if (design.m_nDesignLayer == ObstacleDesign) {
            EditorClearSelection();
            SetPendingKind(commandId);
        }
        EditorClearSelection();
        break;
    }
}

void Editor::Dispatch(int commandId, int event)
{
    // A gesture under way ends first; its change is one step before the
    // command's own (Undo takes back that gesture).
    EndGesture();
    RecordUndoStep();
    if (event == CommandEvent)
        RunCommand(commandId);
    else if (event == ToolEvent)
        RunTool(commandId);
    // Setup, New Design, Delete Path, Delete Selected, Edit Text and Open
    // change the design; each such command is one undo step.
    RecordUndoStep();
}
