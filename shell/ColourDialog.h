#pragma once

#include "platform/ColourRef.h"
#include "shell/ColourCommand.h"

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

// Edit Colours: the site's background, text, link and visited-link colours
// side by side, each with its swatch and a button that opens the colour
// chooser; a sample of text and links on the background; and how readable
// each is there, with the nearest readable colour offered for one that is
// not. Visited links keep the link colour while the two are the same.
class CColourDialog : public QDialog {
    Q_OBJECT

public:
    using Which = CColourCommand::Which;

    explicit CColourDialog(QWidget* parent);

    void SetColour(Which which, platform::ColourRef colour);
    // The colour given, or after OK the one chosen.
    platform::ColourRef GetColour(Which which) const { return colours_[Index(which)]; }
    // Opens with the keys on the button of the colour named; 1 after OK, 0
    // after Cancel.
    int DoModal(Which first);

private:
    struct Row {
        QLabel* caption = nullptr; // the change button's buddy
        QLabel* swatch = nullptr;
        QPushButton* change = nullptr;
        QLabel* contrast = nullptr;   // none for the background
        QLabel* warning = nullptr;    // the warning sign, shown under 4.5:1
        QPushButton* offer = nullptr; // the nearest readable colour, under 4.5:1
    };

    static std::size_t Index(Which which) { return static_cast<std::size_t>(which); }
    void AddRow(Which which, const QString& label, const QString& name);
    void Choose(Which which);
    void Offer(Which which);
    // Changes one colour, the visited links' with the links' when they match.
    void Change(Which which, platform::ColourRef colour);
    void ShowColours();

    std::array<platform::ColourRef, 4> colours_{};
    std::array<Row, 4> rows_;
    QLabel* sample_; // owned by the dialog
};
