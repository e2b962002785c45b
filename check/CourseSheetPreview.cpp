#include "check/CourseSheetPreview.h"

#include "editor/Editor.h"
#include "model/TextField.h"
#include "output/FileDialogs.h"
#include "output/OutputContext.h"
#include "render/CourseMeasure.h"
#include "render/CoursePicture.h"
#include "render/Notices.h"
#include "render/Surface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cstring>

SheetFigures CourseSheetFigures(PictureContext& pic, const CheckSettings& settings)
{
    // Measured and checked as the Course Check window does.
    SheetFigures figures;
    figures.settings = settings;
    figures.check = CheckMeasuredCourse(pic.design, settings, &pic.cache);
    figures.date = SheetDate();
    return figures;
}

CCourseSheetPreview::CCourseSheetPreview(Editor& editor, const CheckSettings& settings, SheetOptions& options,
                                         QWidget* parent)
    : QDialog(parent), m_editor(editor), m_settings(settings), m_options(options)
{
    setWindowTitle(QStringLiteral("Course Sheet"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_paper = new QComboBox(this);
    m_paper->addItem(QStringLiteral("A4"), static_cast<int>(SheetPaper::A4));
    m_paper->addItem(QStringLiteral("Letter"), static_cast<int>(SheetPaper::Letter));
    m_paper->addItem(QStringLiteral("A3"), static_cast<int>(SheetPaper::A3));
    m_paper->setCurrentIndex(m_paper->findData(static_cast<int>(options.paper)));
    m_orientation = new QComboBox(this);
    m_orientation->addItem(QStringLiteral("Portrait"));
    m_orientation->addItem(QStringLiteral("Landscape"));
    m_orientation->setCurrentIndex(options.landscape ? 1 : 0);
    auto* pathsRow = new QVBoxLayout;
    for (int k = 0; k < kPathCount; ++k) {
        m_pathBoxes[k] = new QCheckBox(QString::fromLatin1(PathName(k)), this);
        m_pathBoxes[k]->setChecked(options.paths[k]);
        pathsRow->addWidget(m_pathBoxes[k]);
    }
    m_grass = new QCheckBox(QStringLiteral("Grass"), this);
    m_grass->setChecked(options.grass);
    m_grass->setToolTip(QStringLiteral("The grass under the course; off for printing in black and white"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Paper:"), m_paper);
    form->addRow(QStringLiteral("Orientation:"), m_orientation);
    form->addRow(QStringLiteral("Paths:"), pathsRow);
    form->addRow(QString(), m_grass);
    m_save = new QPushButton(QStringLiteral("&Save PDF…"), this);
    m_print = new QPushButton(QStringLiteral("&Print…"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    auto* side = new QVBoxLayout;
    side->addLayout(form);
    side->addStretch(1);
    side->addWidget(m_save);
    side->addWidget(m_print);
    side->addWidget(close);

    m_preview = new QPrintPreviewWidget(this);
    m_preview->setViewMode(QPrintPreviewWidget::AllPagesView);
    m_preview->setZoomMode(QPrintPreviewWidget::FitInView);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &CCourseSheetPreview::Paint);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addWidget(m_preview, 1);
    resize(1000, 700);

    connect(m_paper, qOverload<int>(&QComboBox::currentIndexChanged), this, &CCourseSheetPreview::ChoicesChanged);
    connect(m_orientation, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CCourseSheetPreview::ChoicesChanged);
    for (QCheckBox* box : m_pathBoxes)
        connect(box, &QCheckBox::toggled, this, &CCourseSheetPreview::ChoicesChanged);
    connect(m_grass, &QCheckBox::toggled, this, &CCourseSheetPreview::ChoicesChanged);
    connect(m_save, &QPushButton::clicked, this, [this] { SavePdf(); });
    connect(m_print, &QPushButton::clicked, this, &CCourseSheetPreview::Print);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // The design changes while the preview is open: show it as it is now.
    const int listener = m_editor.listeners.Add([this] { m_preview->updatePreview(); });
    connect(this, &QObject::destroyed, [&editor = m_editor, listener] { editor.listeners.Remove(listener); });
}

void CCourseSheetPreview::ChoicesChanged()
{
    m_options.paper = static_cast<SheetPaper>(m_paper->currentData().toInt());
    m_options.landscape = m_orientation->currentIndex() == 1;
    for (int k = 0; k < kPathCount; ++k)
        m_options.paths[k] = m_pathBoxes[k]->isChecked();
    m_options.grass = m_grass->isChecked();
    m_preview->updatePreview();
}

void CCourseSheetPreview::Paint(QPrinter* printer)
{
    PrintOn(*printer);
}

void CCourseSheetPreview::PrintOn(QPrinter& printer)
{
    printer.setFullPage(true);
    m_figures = CourseSheetFigures(m_editor.pic, m_settings);
    PaintCourseSheet(printer, m_editor.design, m_editor.output.bank, m_figures, m_options,
                     m_editor.output.productName);
}

bool CCourseSheetPreview::SavePdfTo(const QString& path)
{
    m_figures = CourseSheetFigures(m_editor.pic, m_settings);
    int error = 0;
    if (!WriteCourseSheet(m_editor.output, m_figures, m_options, path, &error)) {
        ShowWarning(QStringLiteral("Unable to create the PDF file %1: %2")
                        .arg(Shown(path), QString::fromLocal8Bit(std::strerror(error))));
        return false;
    }
    return true;
}

bool CCourseSheetPreview::SavePdf()
{
    // Beside the last output, named after the course.
    const std::string_view held = HeldText(m_editor.design.m_course.name, sizeof m_editor.design.m_course.name);
    QString name = QString::fromUtf8(held.data(), static_cast<qsizetype>(held.size())).trimmed();
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    if (name.isEmpty())
        name = QStringLiteral("Course");
    const QString lastOutput = m_editor.output.bank.m_szOutputPath;
    const QFileInfo last(lastOutput);
    const QString folder = last.isDir() ? lastOutput : last.absolutePath();
    QFileDialog dialog(this, QStringLiteral("Save Course Sheet"), QDir(folder).filePath(name + QStringLiteral(" sheet.pdf")));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF documents (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return SavePdfTo(dialog.selectedFiles().first());
}

void CCourseSheetPreview::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(m_options.paper == SheetPaper::Letter ? QPageSize::Letter
                                                : m_options.paper == SheetPaper::A3   ? QPageSize::A3
                                                                                      : QPageSize::A4),
                                      m_options.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    const std::string_view held = HeldText(m_editor.design.m_course.name, sizeof m_editor.design.m_course.name);
    printer.setDocName(QString::fromUtf8(held.data(), static_cast<qsizetype>(held.size())).left(60));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print Course Sheet"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintOn(printer);
}

void ShowCourseSheetPreview(QPointer<CCourseSheetPreview>& window, Editor& editor, const CheckSettings& settings,
                            SheetOptions& options)
{
    if (!window) {
        QWidget* view = editor.host.DialogParent();
        window = new CCourseSheetPreview(editor, settings, options, view ? view->window() : nullptr);
    }
    window->show();
    window->raise();
    window->activateWindow();
}
