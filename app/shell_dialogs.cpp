#include "shell_dialogs.h"

#include "command_ids.h"
#include "dialogs.h"
#include "resources.h"

#include <QDialog>
#include <QMessageBox>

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

Dialogs& ProgramDialogs()
{
    static ModalDialogs dialogs;
    return dialogs;
}
