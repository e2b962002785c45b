// The course sheet's preview: a window with the two pages as they will
// print, the choice of paper, orientation, paths and grass (kept as
// preferences), and "Save PDF…" and "Print…".
#pragma once

#include "model/CourseCheck.h"
#include "output/CourseSheet.h"

#include <QDialog>
#include <QPointer>

class Editor;
struct PictureContext;

class QCheckBox;
class QComboBox;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

// The figures of the sheet as the Course Check window has them: the paths
// measured and checked with `settings`, and today's date.
SheetFigures CourseSheetFigures(PictureContext& pic, const CheckSettings& settings);

class CCourseSheetPreview : public QDialog {
    Q_OBJECT
public:
    CCourseSheetPreview(Editor& editor, const CheckSettings& settings, SheetOptions& options,
                        QWidget* parent = nullptr);

    // Asks for a file name and writes the sheet there; true when written.
    bool SavePdf();
    // Writes the sheet to `path` without asking; true when written.
    bool SavePdfTo(const QString& path);
    // The system's print dialog, then the sheet on the printer chosen.
    void Print();
    // The sheet on `printer` as set up (no dialog).
    void PrintOn(QPrinter& printer);

    // For tests.
    QComboBox* PaperBox() const { return m_paper; }
    QComboBox* OrientationBox() const { return m_orientation; }
    QCheckBox* PathBox(int slot) const { return m_pathBoxes[slot]; }
    QCheckBox* GrassBox() const { return m_grass; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* PrintButton() const { return m_print; }
    QPrintPreviewWidget* Preview() const { return m_preview; }
    const SheetOptions& Options() const { return m_options; }

private:
    void ChoicesChanged();
    void Paint(QPrinter* printer);

    Editor& m_editor;
    const CheckSettings& m_settings;
    SheetOptions& m_options;
    SheetFigures m_figures;
    QComboBox* m_paper = nullptr;
    QComboBox* m_orientation = nullptr;
    QCheckBox* m_pathBoxes[kPathCount] = {};
    QCheckBox* m_grass = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_print = nullptr;
    QPrintPreviewWidget* m_preview = nullptr;
};

// Opens the preview (or raises the one open) over the editor's window.
void ShowCourseSheetPreview(QPointer<CCourseSheetPreview>& window, Editor& editor, const CheckSettings& settings,
                            SheetOptions& options);
