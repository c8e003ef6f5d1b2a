#include "results_sources.h"

#include "app_state.h"
#include "command_desk.h"
#include "command_window.h"
#include "dialogs.h"
#include "keyboard.h"
#include "merge_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

namespace {

const QString clipboardName = QStringLiteral("The clipboard");

// As much text as a results file may hold; a clipboard with more is no table of draws.
constexpr qsizetype maxClipboardCharacters = 8 * 1024 * 1024;

// The one local file a drag carries, or an empty string.
QString DroppedFile(const QMimeData* mime)
{
    if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1)
        return {};
    const QUrl url = mime->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

bool TakesResults(const CommandWindow& window)
{
    return window.state().viewState == viewMain;
}

class DropFilter final : public QObject {
public:
    explicit DropFilter(CommandWindow& window)
        : QObject(&window)
        , m_window(window)
    { }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched != &m_window
            || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
            return QObject::eventFilter(watched, event);
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = DroppedFile(drop->mimeData());
        if (!TakesResults(m_window) || path.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        if (type == QEvent::Drop)
            OfferMerge(m_window, path);
        return true;
    }

private:
    CommandWindow& m_window;
};

void Warn(CommandWindow& window, const QString& text)
{
    window.shell().dialogs().ShowWarning(window, QStringLiteral("Merge Pasted Results"), text);
}

void PasteResults(CommandWindow& window)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    const QString html = mime != nullptr && mime->hasHtml() ? mime->html() : QString();
    const QString text = mime != nullptr && mime->hasText() ? mime->text() : QString();
    if (html.trimmed().isEmpty() && text.trimmed().isEmpty()) {
        Warn(window,
            QStringLiteral("The clipboard holds no text to merge. Copy a table of draws from a "
                           "results page or a spreadsheet, then press Ctrl+V here."));
        return;
    }
    if (html.size() > maxClipboardCharacters || text.size() > maxClipboardCharacters) {
        Warn(window,
            QStringLiteral("The clipboard holds more than %1 MiB of text, far more than any table "
                           "of draws.")
                .arg(maxClipboardCharacters / (1024 * 1024)));
        return;
    }
    ResultsSource source;
    source.clipboard = true;
    source.caption = QStringLiteral("Merge Pasted Results");
    source.name = clipboardName;
    source.reading = QStringLiteral("Reading the clipboard…");
    source.unreadable = QStringLiteral("it is not a table of draws this program can read");
    source.html = html;
    source.text = text;
    OpenMergeDialog(window, std::move(source), [&window] {
        Warn(window,
            QStringLiteral("The clipboard holds no table of draws. Copy a table of draws from a "
                           "results page or a spreadsheet, then press Ctrl+V here."));
    });
}

void ChooseResultsFile(CommandWindow& window)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    auto* dialog = new QFileDialog(&window, QStringLiteral("Open Results File"), folder,
        QStringLiteral("Results files (*.csv *.txt *.tsv *.xlsx *.ods *.xls *.html *.htm *.json);;"
                       "All files (*)"));
    dialog->setObjectName(QStringLiteral("openResultsDialog"));
    // Qt's own dialog looks and works the same under every desktop, and in the tests.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, &window, [&window](const QString& path) {
        if (TakesResults(window))
            OfferMerge(window, path);
    });
    dialog->open();
}

} // namespace

void AcceptResultsFiles(CommandWindow& mainWindow)
{
    mainWindow.setAcceptDrops(true);
    mainWindow.installEventFilter(new DropFilter(mainWindow));
    mainWindow.keyboard().SetResultsKeys([&mainWindow] { return TakesResults(mainWindow); },
        [&mainWindow] { PasteResults(mainWindow); },
        [&mainWindow] { ChooseResultsFile(mainWindow); });
}

void OfferMerge(CommandWindow& mainWindow, const QString& path)
{
    // Read once: a file read again for another order of its dates must be the file the dialog
    // showed.
    ResultsSource source;
    source.caption = QStringLiteral("Merge Results File");
    source.name = QFileInfo(path).fileName();
    source.reading = QStringLiteral("Reading %1…").arg(source.name);
    source.unreadable = QStringLiteral("it is not a results file this program can read");
    source.path = path;
    OpenMergeDialog(mainWindow, std::move(source));
}

void OfferMergeOfBytes(
    CommandWindow& mainWindow, const QString& caption, const QString& name, const QByteArray& bytes)
{
    ResultsSource source;
    source.caption = caption;
    source.name = name;
    source.reading = QStringLiteral("Reading %1…").arg(name);
    source.unreadable = QStringLiteral("it is not a results page this program can read");
    source.bytes = bytes;
    OpenMergeDialog(mainWindow, std::move(source));
}
