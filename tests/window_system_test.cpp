// The windows on a real X server under a window manager (openbox): what the user sees of the
// help dialogs and the About box at the font and scale of the run, the captions and hints the
// window manager reads, minimizing and closing through it, and keys typed on the X keyboard.
// tests/CMakeLists.txt runs this binary through run_on_xvfb.sh, once as it is and once for each
// other default font and scale.
#include "analysis_window.h"
#include "analyzer_window.h"
#include "app_state.h"
#include "command_ids.h"
#include "command_table.h"
#include "dialogs.h"
#include "main_window.h"
#include "resources.h"
#include "window_factory.h"
#include "x11_support.h"

#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

namespace {

// The room `label`'s text takes at the width the label has: wrapped there when the label wraps.
QSize NeededSize(const QLabel& label)
{
    const QFontMetrics metrics(label.font());
    const QRect room = label.contentsRect();
    const int flags = Qt::AlignLeft | Qt::AlignTop | (label.wordWrap() ? Qt::TextWordWrap : 0);
    return metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, label.text()).size();
}

// What the user sees of a shown dialog: every text whole inside its label, every label and the
// OK button inside the dialog, no two of them overlapping. Returns the first fault found.
std::string ShowsAllItsText(const QDialog& dialog)
{
    const QRect inside = dialog.rect();
    std::vector<const QWidget*> items;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        items.push_back(label);
        if (label->text().isEmpty())
            continue; // the icon
        const QSize needed = NeededSize(*label);
        const QRect room = label->contentsRect();
        if (needed.height() > room.height() || needed.width() > room.width())
            return "\"" + label->text().toStdString() + "\" needs " + std::to_string(needed.width())
                + " x " + std::to_string(needed.height()) + " pixels and has "
                + std::to_string(room.width()) + " x " + std::to_string(room.height());
    }
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        items.push_back(button);
    for (const QWidget* item : items) {
        const QRect box = item->geometry();
        if (!inside.contains(box))
            return "an item at (" + std::to_string(box.x()) + ", " + std::to_string(box.y()) + ") "
                + std::to_string(box.width()) + " x " + std::to_string(box.height())
                + " leaves the dialog of " + std::to_string(inside.width()) + " x "
                + std::to_string(inside.height());
        for (const QWidget* other : items) {
            if (other != item && other->geometry().intersects(box))
                return "two items overlap";
        }
    }
    return {};
}

// The default fonts the dialogs are tried with in every run, beside the run's own.
struct FontCase {
    const char* family;
    int pointSize;
};
constexpr FontCase fontCases[] = {
    { nullptr, 0 }, // the run's default font as it is
    { "DejaVu Sans Mono", 10 },
    { "DejaVu Serif", 12 },
    { "DejaVu Sans", 16 },
};

class DialogsOnScreen : public testing::TestWithParam<FontCase> {
protected:
    void SetUp() override
    {
        m_font = QApplication::font();
        if (GetParam().family != nullptr)
            QApplication::setFont(
                QFont(QString::fromLatin1(GetParam().family), GetParam().pointSize));
    }
    void TearDown() override { QApplication::setFont(m_font); }

    // Shows `dialog` as the user would see it and checks what they see.
    static void Check(QDialog& dialog, QSize resourceSize)
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QApplication::processEvents();
        EXPECT_GE(dialog.width(), resourceSize.width());
        EXPECT_GE(dialog.height(), resourceSize.height());
        EXPECT_EQ(ShowsAllItsText(dialog), "");
        if (qEnvironmentVariableIsSet("TG_PRINT_DIALOG_SIZES"))
            std::cout << dialog.windowTitle().toStdString() << ": " << dialog.width() << " x "
                      << dialog.height() << '\n';
        dialog.close();
    }

private:
    QFont m_font;
};

TEST_P(DialogsOnScreen, HelpDialogsShowAllTheirText)
{
    for (const HelpDialogResource& resource : HelpDialogResources()) {
        SCOPED_TRACE(std::string(resource.resource));
        const auto dialog = BuildHelpDialog(resource, nullptr);
        Check(*dialog,
            DialogUnitsToPixels(resource.widthUnits, resource.heightUnits, dialog->font()));
    }
}

TEST_P(DialogsOnScreen, AboutBoxShowsAllItsTextInsideItsFrame)
{
    const auto about = BuildAboutBox(nullptr);
    Check(
        *about, DialogUnitsToPixels(AboutBox().widthUnits, AboutBox().heightUnits, about->font()));
    const QFrame* frame = about->findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(frame, nullptr);
    for (const QLabel* label : about->findChildren<QLabel*>())
        EXPECT_TRUE(frame->geometry().contains(label->geometry())) << label->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fonts, DialogsOnScreen, testing::ValuesIn(fontCases),
    [](const testing::TestParamInfo<FontCase>& font) {
        if (font.param.family == nullptr)
            return std::string("RunDefault");
        std::string name = font.param.family;
        std::erase(name, ' ');
        return name + std::to_string(font.param.pointSize);
    });

} // namespace
