#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

// How the shell shows the modal dialogs that commands and saves ask for. The program shows them
// (ModalDialogs); the command-line tool and the tests, where nobody could answer them, record
// them instead (RecordedDialogs).
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The About box (cmAbout) or the help dialog of help item `command`, modal over `parent`;
    // a command without a dialog shows nothing.
    virtual void ShowCommandDialog(std::uint16_t command, QWidget& parent) = 0;
    // A warning captioned `caption` saying `text`, modal over `parent`.
    virtual void ShowWarning(QWidget& parent, const QString& caption, const QString& text) = 0;
    // A note captioned `caption` saying `text`, modal over `parent`.
    virtual void ShowNote(QWidget& parent, const QString& caption, const QString& text) = 0;
    // The "Go to Date" dialog, modal over `parent`: the text typed, once `refusal` (called on
    // each text the user confirms) answered it with an empty string; nothing when cancelled.
    // While `refusal` answers with words, the dialog shows them and stays open.
    using DateRefusal = std::function<QString(const QString& typed)>;
    virtual std::optional<QString> AskDate(QWidget& parent, const DateRefusal& refusal) = 0;
};

// Shows every dialog and waits until the user closes it.
class ModalDialogs final : public Dialogs {
public:
    void ShowCommandDialog(std::uint16_t command, QWidget& parent) override;
    void ShowWarning(QWidget& parent, const QString& caption, const QString& text) override;
    void ShowNote(QWidget& parent, const QString& caption, const QString& text) override;
    std::optional<QString> AskDate(QWidget& parent, const DateRefusal& refusal) override;
};

// The program's dialogs, shown modally: the shell's default.
Dialogs& ProgramDialogs();

// Shows nothing; keeps the command of the last command dialog and the text of the last warning
// and note. The "Go to Date" dialog is answered with `dateToType` (cancelled when it is empty),
// and keeps what `refusal` said of it.
class RecordedDialogs final : public Dialogs {
public:
    void ShowCommandDialog(std::uint16_t command, QWidget&) override { lastCommand = command; }
    void ShowWarning(QWidget&, const QString&, const QString& text) override { lastWarning = text; }
    void ShowNote(QWidget&, const QString&, const QString& text) override { lastNote = text; }
    std::optional<QString> AskDate(QWidget&, const DateRefusal& refusal) override
    {
        if (!dateToType)
            return std::nullopt;
        lastRefusal = refusal(*dateToType);
        return lastRefusal.isEmpty() ? dateToType : std::nullopt;
    }

    std::uint16_t lastCommand = 0; // 0 until a command dialog was asked for
    QString lastWarning;
    QString lastNote;
    std::optional<QString> dateToType;
    QString lastRefusal;
};
