// The Course Setup dialog: course name and designer, field length and
// width, grid size and units of the design it is given.
#pragma once

#include "model/CourseModel.h"
#include "model/TextField.h"

#include <QDialog>
#include <QString>

#include <cstdint>

class QLabel;
class QLineEdit;
class QRadioButton;

// Reads a size box: an optional leading minus sign, then the digits up to
// the first other character (none: 0). Returns the value times 100 in course
// units, at least `minimum`; a value whose hundredfold would not fit in 32
// bits is limited to the largest that does.
int32_t CourseUnitsFromText(const QString& text, int32_t minimum);

class CDlgSetup : public QDialog {
    Q_OBJECT
public:
    // Builds the controls and fills them from the design's course settings;
    // the name and designer may take the bytes the design's other texts
    // leave them.
    explicit CDlgSetup(CourseModel& design, QWidget* parent = nullptr);

    // exec() runs it modally. OK stores the entries into the course settings;
    // Cancel, Esc and the close box change nothing. The caller redraws the
    // view in either case.
    void accept() override;

    int32_t m_nFeet = 0;  // units chosen in the dialog: 0 meters, 1 feet

private:
    void OnInitDialog();
    void ShowUnitLabels();
    bool NamesFit(const QString& designer, const QString& name) const;
    // When elements would lie outside a field of that size: says how many
    // and asks whether to go on (true) or back to the dialog.
    bool GoOnWithElementsOutside(int32_t length, int32_t width);

    TextRoom m_room;  // what the elements' texts leave the name and designer

    const CourseModel& m_design;
    CourseSettings& m_course;

    QLineEdit* m_pDesigner = nullptr;
    QLineEdit* m_pName = nullptr;
    QRadioButton* m_pMeters = nullptr;
    QRadioButton* m_pFeet = nullptr;
    QLineEdit* m_pLength = nullptr;
    QLineEdit* m_pWidth = nullptr;
    QLineEdit* m_pGrid = nullptr;
    QLabel* m_pLengthUnit = nullptr;
    QLabel* m_pWidthUnit = nullptr;
    QLabel* m_pGridUnit = nullptr;
};
