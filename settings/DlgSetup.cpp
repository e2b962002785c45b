#include "settings/DlgSetup.h"

#include "settings/DialogText.h"
#include "settings/DialogUnits.h"
#include "model/FieldFit.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <limits>

namespace {

constexpr int kSizeDigits = 6;  // 999999 m is far beyond any field

QLabel* AddLabel(QWidget* parent, const DialogUnits& du, const QString& text, int x, int y, int w, int h)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(du.Rect(x, y, w, h));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QLineEdit* AddNameBox(QWidget* parent, const DialogUnits& du, const char* objectName, int x, int y)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(objectName));
    box->setGeometry(du.Rect(x, y, 183, 14));
    box->setMaxLength(kNameBytes - 1);
    return box;
}

QLineEdit* AddSizeBox(QWidget* parent, const DialogUnits& du, const char* objectName, int y)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(objectName));
    box->setGeometry(du.Rect(72, y, 34, 14));
    box->setMaxLength(kSizeDigits);
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kSizeDigits)), box));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

}  // namespace

int32_t CourseUnitsFromText(const QString& text, int32_t minimum)
{
    constexpr int64_t largest = std::numeric_limits<int32_t>::max() / 100;
    int position = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        position = 1;
    int64_t value = 0;
    for (; position < text.size(); ++position) {
        const QChar c = text.at(position);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
        if (value > largest)
            value = largest + 1;  // keeps growing no further; limited below
    }
    if (value > largest)
        value = largest;
    const int64_t units = (negative ? -value : value) * 100;
    return units < minimum ? minimum : static_cast<int32_t>(units);
}

CDlgSetup::CDlgSetup(CourseModel& design, QWidget* parent)
    : QDialog(parent), m_design(design), m_course(design.m_course)
{
    setWindowTitle(QStringLiteral("Course Setup"));
    const DialogUnits du(font());
    setFixedSize(du.Size(263, 157));

    AddLabel(this, du, QStringLiteral("Course Designer:"), 7, 7, 64, 14);
    m_pDesigner = AddNameBox(this, du, "designerEdit", 72, 7);
    AddLabel(this, du, QStringLiteral("Course Name:"), 7, 28, 64, 14);
    m_pName = AddNameBox(this, du, "nameEdit", 72, 28);

    // Name and designer take what their file fields hold beside each other
    // and the elements' texts (bytes, not characters: model/TextField.h).
    m_pDesigner->setValidator(new FittingTextValidator(
        [this](const QString& designer) { return NamesFit(designer, m_pName->text()); }, m_pDesigner));
    m_pName->setValidator(new FittingTextValidator(
        [this](const QString& name) { return NamesFit(m_pDesigner->text(), name); }, m_pName));

    AddLabel(this, du, QStringLiteral("Measurements"), 7, 49, 64, 14);
    m_pMeters = new QRadioButton(QStringLiteral("Meters"), this);
    m_pMeters->setObjectName(QStringLiteral("metersRadio"));
    m_pMeters->setGeometry(du.Rect(73, 49, 50, 14));
    m_pFeet = new QRadioButton(QStringLiteral("Feet"), this);
    m_pFeet->setObjectName(QStringLiteral("feetRadio"));
    m_pFeet->setGeometry(du.Rect(131, 49, 40, 14));
    auto* units = new QButtonGroup(this);
    units->addButton(m_pMeters, 0);
    units->addButton(m_pFeet, 1);
    connect(units, &QButtonGroup::idClicked, this, [this](int id) {
        m_nFeet = id;
        ShowUnitLabels();
    });

    AddLabel(this, du, QStringLiteral("Course Length:"), 7, 70, 64, 14);
    m_pLength = AddSizeBox(this, du, "lengthEdit", 70);
    m_pLengthUnit = AddLabel(this, du, QString(), 112, 70, 51, 14);
    m_pLengthUnit->setObjectName(QStringLiteral("lengthUnit"));
    AddLabel(this, du, QStringLiteral("Course Width:"), 7, 91, 64, 14);
    m_pWidth = AddSizeBox(this, du, "widthEdit", 91);
    m_pWidthUnit = AddLabel(this, du, QString(), 112, 91, 51, 14);
    m_pWidthUnit->setObjectName(QStringLiteral("widthUnit"));
    AddLabel(this, du, QStringLiteral("Grid Size:"), 7, 112, 64, 14);
    m_pGrid = AddSizeBox(this, du, "gridEdit", 112);
    m_pGridUnit = AddLabel(this, du, QString(), 112, 112, 51, 14);
    m_pGridUnit->setObjectName(QStringLiteral("gridUnit"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(du.Rect(41, 136, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CDlgSetup::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setGeometry(du.Rect(150, 136, 50, 14));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &CDlgSetup::reject);

    OnInitDialog();
}

bool CDlgSetup::NamesFit(const QString& designer, const QString& name) const
{
    const std::string d = designer.toStdString();
    const std::string n = name.toStdString();
    return TextsFit(m_room, {{d, kNameBytes}, {n, kNameBytes}});
}

void CDlgSetup::OnInitDialog()
{
    m_room = RoomBesideNames(m_design);
    const CourseSettings& course = m_course;
    m_pDesigner->setText(TextFromModel(course.designer, sizeof course.designer));
    m_pName->setText(TextFromModel(course.name, sizeof course.name));
    m_pDesigner->setCursorPosition(0);
    m_pName->setCursorPosition(0);
    m_pLength->setText(QString::number(course.length / 100));
    m_pWidth->setText(QString::number(course.width / 100));
    m_pGrid->setText(QString::number(course.grid / 100));
    m_nFeet = course.feet != 0 ? 1 : 0;
    (m_nFeet ? m_pFeet : m_pMeters)->setChecked(true);
    ShowUnitLabels();
    m_pDesigner->setFocus();
}

// The three unit labels follow the units chosen; the numbers typed into the
// boxes stay as they are.
void CDlgSetup::ShowUnitLabels()
{
    const QString unit = m_nFeet ? QStringLiteral("Feet") : QStringLiteral("Meters");
    m_pLengthUnit->setText(unit);
    m_pWidthUnit->setText(unit);
    m_pGridUnit->setText(unit);
}

bool CDlgSetup::GoOnWithElementsOutside(int32_t length, int32_t width)
{
    const int outside = ElementsOutsideField(m_design, length, width);
    if (outside == 0)
        return true;
    QMessageBox question(QMessageBox::Warning, windowTitle(),
                         outside == 1 ? QStringLiteral("1 element would lie outside the new field and not be shown.")
                                      : QStringLiteral("%1 elements would lie outside the new field and not be shown.")
                                            .arg(outside),
                         QMessageBox::NoButton, this);
    question.setObjectName(QStringLiteral("outsideQuestion"));
    question.setInformativeText(QStringLiteral("Go back to change the size, or go on with it?"));
    QPushButton* back = question.addButton(QStringLiteral("Go Back"), QMessageBox::RejectRole);
    back->setObjectName(QStringLiteral("goBackButton"));
    QPushButton* on = question.addButton(QStringLiteral("Go On"), QMessageBox::AcceptRole);
    on->setObjectName(QStringLiteral("goOnButton"));
    question.setDefaultButton(back);
    question.setEscapeButton(back);
    question.exec();
    return question.clickedButton() == on;
}

void CDlgSetup::accept()
{
    CourseSettings& course = m_course;
    const int32_t length = CourseUnitsFromText(m_pLength->text(), 1000);
    const int32_t width = CourseUnitsFromText(m_pWidth->text(), 1000);
    // A smaller field would hide elements: the user says whether to go on.
    if ((length < course.length || width < course.width) && !GoOnWithElementsOutside(length, width))
        return;
    TextToModel(m_pDesigner->text(), course.designer, sizeof course.designer);
    TextToModel(m_pName->text(), course.name, sizeof course.name);
    course.length = length;
    course.width = width;
    course.grid = CourseUnitsFromText(m_pGrid->text(), 100);
    course.feet = m_nFeet;
    QDialog::accept();
}
