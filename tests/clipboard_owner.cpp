// Owns the X clipboard as a browser does after a table is copied from a page: its HTML and its
// text, offered to whoever pastes, from another process, so that a paste goes through the X
// server and not through Qt's shortcut for a clipboard of its own.
//   tg_clipboard_owner HTML-FILE TEXT-FILE
// Prints "ready" once it owns the clipboard, and ends when its standard input is closed.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

QString FileText(const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tg_clipboard_owner HTML-FILE TEXT-FILE\n");
        return 2;
    }
    QApplication application(argc, argv);
    auto* copied = new QMimeData;
    copied->setHtml(FileText(argv[1]));
    copied->setText(FileText(argv[2]));
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setMimeData(copied);
    if (!clipboard->ownsClipboard()) {
        std::fprintf(stderr, "tg_clipboard_owner: the clipboard could not be taken\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    // The test closes our standard input when it is done with the clipboard.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char byte;
        if (read(STDIN_FILENO, &byte, 1) <= 0)
            QApplication::quit();
    });
    return QApplication::exec();
}
