// Drives the program's modal dialogs from a test the way a user would: waits
// until the dialog shows, then types and clicks in it.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

// Runs `act` once a visible modal widget of type T is the active one.
template <typename T>
void WhenModalShows(std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!widget || !widget->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(widget);
    });
    timer->start();
}

// Chooses the file type at `index` with the keyboard in the type box.
inline void ChooseFileType(QFileDialog* dialog, int index)
{
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (!combo)
        return;
    while (combo->currentIndex() < index)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index)
        QTest::keyClick(combo, Qt::Key_Up);
}

// Enters a file name and presses Enter.
inline void TypeNameAndEnter(QFileDialog* dialog, const QString& name)
{
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit)
        return;
    // The name is put in as a whole: typed key by key, the dialog's
    // completer would offer names of files already in the folder.
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

inline void PressEscape(QWidget* dialog)
{
    QTest::keyClick(dialog, Qt::Key_Escape);
}

// What a dialog showed.
struct SeenDialog {
    QString title;
    QStringList filters;
    QString selectedFilter;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    bool shown = false;
};

inline void Record(QFileDialog* dialog, SeenDialog& seen)
{
    seen.shown = true;
    seen.title = dialog->windowTitle();
    seen.filters = dialog->nameFilters();
    seen.selectedFilter = dialog->selectedNameFilter();
    seen.acceptMode = dialog->acceptMode();
    seen.fileMode = dialog->fileMode();
}

// The next file dialog: record it, choose a type (when index >= 0), type a
// name and press Enter; an empty name presses Escape instead.
inline void AnswerNextFileDialog(SeenDialog& seen, int typeIndex, const QString& name)
{
    WhenModalShows<QFileDialog>([&seen, typeIndex, name](QFileDialog* dialog) {
        Record(dialog, seen);
        if (typeIndex >= 0)
            ChooseFileType(dialog, typeIndex);
        if (name.isEmpty())
            PressEscape(dialog);
        else
            TypeNameAndEnter(dialog, name);
    });
}
