#include "shell_dialogs.h"

#include "command_ids.h"
#include "dialogs.h"
#include "resources.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

void ModalDialogs::ShowCommandDialog(std::uint16_t command, QWidget& parent)
{
    if (command == cmAbout) {
        BuildAboutBox(&parent)->exec();
        return;
    }
    if (const HelpDialogResource* resource = FindHelpDialog(command))
        BuildHelpDialog(*resource, &parent)->exec();
}

void ModalDialogs::ShowWarning(QWidget& parent, const QString& caption, const QString& text)
{
    QMessageBox::warning(&parent, caption, text);
}

void ModalDialogs::ShowNote(QWidget& parent, const QString& caption, const QString& text)
{
    QMessageBox::information(&parent, caption, text);
}

std::optional<QString> ModalDialogs::AskDate(QWidget& parent, const DateRefusal& refusal)
{
    QDialog dialog(&parent);
    dialog.setWindowTitle(QStringLiteral("Go to Date"));
    auto* label = new QLabel(QStringLiteral("&Date (YYYY-MM-DD):"), &dialog);
    auto* field = new QLineEdit(&dialog);
    field->setPlaceholderText(QStringLiteral("1997-03-01"));
    label->setBuddy(field);
    // Why the last date confirmed was refused; empty until one was.
    auto* problem = new QLabel(&dialog);
    problem->setWordWrap(true);
    problem->setMinimumWidth(360);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // Enter presses OK; Esc cancels, as in any dialog.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const QString refused = refusal(field->text());
        problem->setText(refused);
        if (refused.isEmpty())
            dialog.accept();
        else
            field->selectAll();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(field);
    layout->addWidget(problem);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return field->text();
}

Dialogs& ProgramDialogs()
{
    static ModalDialogs dialogs;
    return dialogs;
}
