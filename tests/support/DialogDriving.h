#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// Driving a real dialog in a test, as the user would: its buttons found by
// the text they show or by their object name, its boxes by object name.

inline void Press(QDialog& dialog, const QString& text) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString() << " in "
                  << dialog.windowTitle().toStdString();
}

inline void ClickNamed(QDialog& dialog, const char* objectName) {
    auto* widget = dialog.findChild<QAbstractButton*>(objectName);
    ASSERT_NE(widget, nullptr) << objectName;
    QTest::mouseClick(widget, Qt::LeftButton);
}

inline QLineEdit* Box(QDialog& dialog, const char* objectName) {
    auto* box = dialog.findChild<QLineEdit*>(objectName);
    EXPECT_NE(box, nullptr) << objectName;
    return box;
}

// QTest::keyClicks knows only ASCII keys; other letters go as key events
// carrying their text, as an input method would send them.
inline void Type(QWidget* edit, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Puts text into the dialog's box at once, as pasted.
inline void Fill(QDialog& dialog, const char* name, const QString& text) {
    QLineEdit* box = Box(dialog, name);
    ASSERT_NE(box, nullptr);
    box->setText(text);
}

// Replaces the box's text as the user would: select all, delete, type.
inline void Retype(QDialog& dialog, const char* box, const QString& text) {
    QLineEdit* edit = Box(dialog, box);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    Type(edit, text);
}

inline void CancelIfOpen(QDialog& dialog) {
    if (dialog.isVisible())
        QTest::keyClick(&dialog, Qt::Key_Escape);
}
