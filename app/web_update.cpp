#include "web_update.h"

#include "app_state.h"
#include "command_window.h"
#include "dialog_size.h"
#include "dialogs.h"
#include "keyboard.h"
#include "results_file.h"
#include "results_sources.h"
#include "results_text.h"
#include "update_settings.h"
#include "web_fetch.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

const QString updateCaption = QStringLiteral("Update from the Web");

class UpdateDialog final : public QDialog {
public:
    explicit UpdateDialog(CommandWindow& window)
        : QDialog(&window,
            Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
        , m_window(window)
    {
        setObjectName(QStringLiteral("updateDialog"));
        setWindowTitle(updateCaption);
        setAttribute(Qt::WA_DeleteOnClose);
        auto* prompt = new QLabel(
            QStringLiteral("The address of the results: a CSV or workbook file, or a page with a "
                           "table of draws (http:// or https://)."),
            this);
        prompt->setWordWrap(true);
        m_address = new QLineEdit(this);
        m_address->setObjectName(QStringLiteral("updateAddress"));
        m_address->setText(CurrentAddress());
        prompt->setBuddy(m_address);
        m_progress = new QProgressBar(this);
        m_progress->setObjectName(QStringLiteral("updateProgress"));
        m_progress->setTextVisible(true);
        m_progress->hide();
        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("updateStatus"));
        m_status->setWordWrap(true);
        m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* buttons = new QDialogButtonBox(this);
        m_update = buttons->addButton(QStringLiteral("Update"), QDialogButtonBox::AcceptRole);
        QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
        cancel->setText(QStringLiteral("Cancel"));
        // Update changes nothing by itself: the merge dialog after it asks.
        m_update->setDefault(true);
        connect(m_update, &QPushButton::clicked, this, [this] { Start(); });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(prompt);
        layout->addWidget(m_address);
        layout->addWidget(m_progress);
        layout->addWidget(m_status);
        layout->addStretch(1);
        layout->addWidget(buttons);
        resize(WrappedDialogSize(*this, 300));
        m_address->setFocus();
        m_address->selectAll();
    }

    // A fetch under way stops at once: its thread is told, and its wait in libcurl is woken.
    ~UpdateDialog() override
    {
        if (m_thread != nullptr) {
            m_fetch->Cancel();
            m_thread->wait();
        }
    }

private:
    static QString CurrentAddress()
    {
        const SettingsLocation place = UpdateSettingsLocation();
        return place.path.isEmpty() ? QString() : ReadUpdateSettings(place.path).settings.current;
    }

    void Start()
    {
        if (m_thread != nullptr)
            return;
        const QString address = m_address->text().trimmed();
        if (!IsWebAddress(address)) {
            m_status->setText(
                QStringLiteral("Give an address that begins with http:// or https://."));
            return;
        }
        m_update->setEnabled(false);
        m_address->setEnabled(false);
        m_status->setText(QStringLiteral("Fetching %1 ...").arg(address));
        m_progress->setRange(0, 0); // busy until the size is known
        m_progress->setFormat(QStringLiteral("connecting"));
        m_progress->show();
        m_fetch = std::make_shared<WebFetch>();
        std::shared_ptr<WebFetch> fetch = m_fetch;
        FetchRequest request;
        request.address = address;
        // The worker holds the fetch; what it reports reaches the dialog only while the dialog
        // lives (invokeMethod with the dialog as context drops it after).
        m_thread = QThread::create([this, fetch, request] {
            const FetchResult result = fetch->Run(request, [this](qint64 received, qint64 total) {
                QMetaObject::invokeMethod(
                    this, [this, received, total] { Progress(received, total); },
                    Qt::QueuedConnection);
            });
            QMetaObject::invokeMethod(
                this, [this, result] { Finished(result); }, Qt::QueuedConnection);
        });
        m_thread->setParent(this);
        m_thread->start();
    }

    void Progress(qint64 received, qint64 total)
    {
        const int kib = static_cast<int>(received / 1024);
        if (total > 0) {
            m_progress->setRange(0, static_cast<int>(std::max<qint64>(1, total / 1024)));
            m_progress->setValue(std::min(kib, m_progress->maximum()));
        } else {
            m_progress->setRange(0, 0);
        }
        m_progress->setFormat(QStringLiteral("%1 KiB read").arg(kib));
    }

    void Finished(const FetchResult& result)
    {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        m_fetch.reset();
        const QString address = m_address->text().trimmed();
        m_progress->hide();
        m_update->setEnabled(true);
        m_address->setEnabled(true);
        if (result.status == FetchResult::Status::Cancelled)
            return;
        if (result.status != FetchResult::Status::Fetched) {
            m_status->setText(QStringLiteral("Cannot fetch %1: %2.").arg(address, result.problem));
            return;
        }
        // Only a page is read here, on the window's thread, to tell a page that loads its
        // results by script; any other file (an .xls, read by a process of its own) is read
        // by the merge dialog's worker alone.
        if (SniffResults(result.body).kind == ResultsFileKind::Page
            && ReadResultsOfBytes(address, result.body, {}).read.draws.empty()) {
            m_status->setText(QStringLiteral("The page at %1 holds no table of draws; it may load "
                                             "its results by script: look on it for a download "
                                             "link (CSV, XLSX).")
                                  .arg(address));
            return;
        }
        Remember(address);
        CommandWindow& window = m_window;
        const QByteArray body = result.body;
        close();
        OfferMergeOfBytes(window, updateCaption, address, body);
    }

    // The address is the one to fill in next time, and the one the companion's update and its
    // timer fetch. Its validators stay as they are: only a merge written by the companion
    // keeps them. A failure to keep it costs only the filling in.
    static void Remember(const QString& address)
    {
        const SettingsLocation place = UpdateSettingsLocation();
        if (place.path.isEmpty())
            return;
        SettingsRead read = ReadUpdateSettings(place.path);
        if (!read.problem.isEmpty())
            return; // a damaged file is left for the player to see
        read.settings.current = address;
        RememberedAddress& entry = read.settings.Take(address);
        entry.lastFetch = QDateTime::currentDateTimeUtc();
        entry.lastResult = QStringLiteral("fetched by the analyzer");
        (void)WriteUpdateSettings(place.path, read.settings);
    }

    CommandWindow& m_window;
    QLineEdit* m_address;
    QProgressBar* m_progress;
    QLabel* m_status;
    QPushButton* m_update;
    std::shared_ptr<WebFetch> m_fetch;
    QThread* m_thread = nullptr;
};

} // namespace

void AcceptWebUpdate(CommandWindow& mainWindow)
{
    mainWindow.keyboard().SetUpdateKey(
        [&mainWindow] { return mainWindow.state().viewState == viewMain; },
        [&mainWindow] { (new UpdateDialog(mainWindow))->open(); });
}
