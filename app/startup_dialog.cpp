/*
 * Offers the last good version of the history when start-up could not use the history file.
 * BuildStartupDialog decides whether there is an offer at all and hands the version to the dialog,
 * which either closes without a change or commits that version through the session. A save with
 * something to tell turns the same window into a message with one button.
 */
#include "startup_dialog.h"

#include "dialog_size.h"
#include "dialogs.h"
#include "history_session.h"
#include "history_store.h"
#include "history_versions.h"
#include "store_messages.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

class StartupDialog final : public QDialog {
public:
    // The text of m_offer reads m_good, not the moved-from parameter, so m_good has to stay
    // declared before m_offer: members are initialised in the order of their declaration.
    StartupDialog(
        QWidget& parent, const QString& problem, VersionToPutBack good, HistorySession& session)
        : QDialog(&parent,
            Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
        , m_session(session)
        , m_good(std::move(good))
        , m_problem(new QLabel(problem, this))
        , m_offer(new QLabel(
              LastGoodVersionOffer(m_good.version, m_good.history, QDate::currentDate()), this))
        , m_buttons(new QDialogButtonBox(this))
    {
        setObjectName(QStringLiteral("startupDialog"));
        setWindowTitle(StartupDialogCaption());
        setModal(true);
        m_offer->setObjectName(QStringLiteral("lastGoodVersion"));
        for (QLabel* label : { m_problem, m_offer }) {
            label->setWordWrap(true);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        // ActionRole sends neither accepted nor rejected, so a click leaves the dialog open until
        // Use has the outcome of the save.
        QPushButton* use = m_buttons->addButton(
            QStringLiteral("Use the Last Good Version"), QDialogButtonBox::ActionRole);
        QPushButton* goOn = m_buttons->addButton(
            QStringLiteral("Go On with the Built-in History"), QDialogButtonBox::RejectRole);
        // Putting the version back writes the history file: Enter must change nothing.
        use->setDefault(false);
        goOn->setDefault(true);
        connect(use, &QPushButton::clicked, this, [this] { Use(); });
        connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* layout = new QVBoxLayout(this);
        // Sized in Fit from the wrapped texts, as the merge dialog is.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        layout->addWidget(m_problem);
        layout->addWidget(m_offer);
        layout->addStretch(1);
        layout->addWidget(m_buttons);
        Fit();
        goOn->setFocus();
    }

private:
    void Use()
    {
        const Outcome save = m_session.Commit(m_good.history, LastGoodVersionChange());
        const QString message = LastGoodVersionSaveMessage(save);
        if (message.isEmpty()) {
            accept();
            return;
        }
        // What became of it, with only "OK" to close the dialog.
        for (QAbstractButton* button : m_buttons->buttons()) {
            // removeButton takes the button out without deleting it. The deletion waits for the
            // event loop because this runs inside the clicked signal of one of these buttons.
            m_buttons->removeButton(button);
            button->deleteLater();
        }
        m_problem->setText(message);
        m_offer->hide();
        QPushButton* ok = m_buttons->addButton(QDialogButtonBox::Ok);
        ok->setDefault(true);
        // OK ends with Accepted too, even after a save that failed, so the dialog's result alone
        // does not tell that the version is back.
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        Fit();
        ok->setFocus();
    }

    // The size is fixed, so each change of the texts has to be followed by another call.
    void Fit() { setFixedSize(WrappedDialogSize(*this, 300)); }

    HistorySession& m_session;
    VersionToPutBack m_good;
    QLabel* m_problem;
    QLabel* m_offer;
    QDialogButtonBox* m_buttons;
};

} // namespace

QString StartupDialogCaption()
{
    return QStringLiteral("The History File Could Not Be Used");
}

std::unique_ptr<QDialog> BuildStartupDialog(
    QWidget& parent, const ProgramHistory& opened, HistorySession& session)
{
    // Where saves are refused the version could not be written back, so there is nothing to offer.
    if (opened.start.found != StartupHistory::Found::Invalid || opened.refusesSaves())
        return nullptr;
    std::optional<VersionToPutBack> good = LastGoodVersion(opened.path);
    if (!good)
        return nullptr;
    return std::make_unique<StartupDialog>(
        parent, ProgramStartMessage(opened), std::move(*good), session);
}
