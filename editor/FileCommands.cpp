// The file commands of the tool panel: Open, Save, Eksport and Print.
#include "editor/Editor.h"
#include "render/Notices.h"
#include "model/DesignFile.h"
#include "output/FileDialogs.h"
#include "output/OutputCommon.h"
#include "output/PdfExport.h"
#include "output/PictureExport.h"
#include "output/Printing.h"

#include <QDir>
#include <QFile>
#include <QPrinter>

#include <memory>

// Lets the file and output commands end number placement without checking first. When it is off,
// nothing happens.
void Editor::EndNumberPlacementIfOn()
{
    if (design.m_bPlaceNumbers)
        EndNumberPlacement();
}

// Outputs show the course, never editing marks: number placement ends, the
// selection is cleared and a segment being drawn is given up, as a right
// click does.
void Editor::LeaveEditingForOutput()
{
    EndNumberPlacementIfOn();
    EditorClearSelection();
    AbandonSegmentInProgress();
}

// Reads the file into the live design with the default text font. On failure it warns with the
// shown path and returns false, and documentPath and the saved bytes are not touched here.
bool Editor::OpenDesignFile(const QString& path)
{
    if (ReadDesign(design, LocalPath(path), textDefaults.font))
        return true;
    ShowWarning(QStringLiteral("The file \"%1\" could not be opened: it is not a Velmora design, "
                               "it comes from a version too old to read, or it is damaged.")
                    .arg(Shown(path)));
    return false;
}

// Only a successful read makes the path the document path and marks the new design saved, so
// HasUnsavedChanges starts out false. The background redraw and the cleared selection happen
// either way.
bool Editor::OpenDesignAsCourse(const QString& path)
{
    const bool read = OpenDesignFile(path);
    if (read) {
        EditorCourseReplaced();
        documentPath = path;
        MarkSaved();
    }
    picture.backgroundStale = 1;
    EditorClearSelection();
    return read;
}

void Editor::OpenDesignCommand()
{
    EndNumberPlacementIfOn();
    if (ChooseOpenPath(host.DialogParent(), bank)) {
        OpenDesignAsCourse(bank.m_szOpenPath);
    } else {
        // Nothing read; the field is drawn anew all the same.
        picture.backgroundStale = 1;
        EditorClearSelection();
    }
    host.InvalidateView();
}

bool Editor::WriteDesignTo(const QString& path)
{
    // Said once a file: when it first becomes version 12.
    const bool newFormat =
        DesignVersion(design) == kUtf8Version && FileDesignVersion(LocalPath(path)) != kUtf8Version;
    // A failed write returns before documentPath and the saved bytes change, so the design still
    // counts as unsaved.
    if (!WriteDesign(design, LocalPath(path))) {
        ShowWarning(QStringLiteral("The design could not be saved to the file \"%1\".").arg(Shown(path)));
        return false;
    }
    if (newFormat)
        ShowWarning(QStringLiteral("The design has letters beyond the Western European ones, so \"%1\" is "
                                   "saved in the newer file format of this version. Earlier versions of "
                                   "Velmora open it with those letters garbled.")
                        .arg(Shown(path)));
    documentPath = path;
    MarkSaved();
    return true;
}

void Editor::SaveDesignCommand()
{
    EndNumberPlacementIfOn();
    if (ChooseOutputPath(host.DialogParent(), bank, SaveDesignMode))
        WriteDesignTo(bank.m_szOutputPath);
    EditorClearSelection();
    host.InvalidateView();
}

void Editor::SaveInPlaceCommand()
{
    // With no document path yet, it goes through the Save dialog, so a first save asks for a name.
    if (documentPath.isEmpty()) {
        SaveDesignCommand();
        return;
    }
    EndNumberPlacementIfOn();
    WriteDesignTo(documentPath);
    EditorClearSelection();
    host.InvalidateView();
}

// A design that cannot be turned into bytes counts as changed. Otherwise its bytes are compared
// with those taken at the last save, open or history reset.
bool Editor::HasUnsavedChanges()
{
    UndoState bytes;
    return !PresentDesign(bytes) || bytes != savedBytes;
}

void Editor::MarkSaved()
{
    // If the design cannot be turned into bytes, savedBytes is emptied. The host is told in either
    // case.
    if (!PresentDesign(savedBytes))
        savedBytes.clear();
    host.DocumentStateChanged();
}

void Editor::ExportCommand()
{
    LeaveEditingForOutput();
    if (ChooseOutputPath(host.DialogParent(), bank, ExportMode))
        ExportCourseTo(output, bank.m_szOutputPath, bank.m_bExportPdf != 0);
    host.InvalidateView();
}

void Editor::PrintCommand()
{
    LeaveEditingForOutput();
    // The unique_ptr owns the printer until the command returns. A null printer gives the warning
    // instead of printing.
    const std::unique_ptr<QPrinter> printer(OpenDefaultPrinter(bank));
    if (printer)
        PrintCourse(output, *printer);
    else
        ShowWarning(QStringLiteral("No Printer Device"));
    host.InvalidateView();
}
