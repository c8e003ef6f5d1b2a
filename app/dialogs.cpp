#include "dialogs.h"

#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The resources' texts are UTF-8, as every text of ours is.
QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect DialogRect(const DialogBox& box, const QFont& font)
{
    const QSize origin = DialogUnitsToPixels(box.x, box.y, font);
    const QSize size = DialogUnitsToPixels(box.width, box.height, font);
    return { origin.width(), origin.height(), size.width(), size.height() };
}

QPushButton* AddOkButton(QDialog& dialog, const QFont& font)
{
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    ok->setFixedSize(DialogUnitsToPixels(40, 18, font));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    return ok;
}

} // namespace

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : { 16, 32, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/icons/tg-%1.png").arg(size), QSize(size, size));
    return icon;
}

QSize DialogUnitsToPixels(int widthUnits, int heightUnits, const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Rounded to the nearest pixel, as dialog units are.
    const int averageWidth = (metrics.horizontalAdvance(alphabet) + 26) / 52;
    const int height = metrics.height();
    return { (widthUnits * averageWidth + 2) / 4, (heightUnits * height + 4) / 8 };
}

std::unique_ptr<QDialog> BuildHelpDialog(const HelpDialogResource& resource, QWidget* parent)
{
    auto dialog = std::make_unique<QDialog>(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setModal(true);
    dialog->setWindowTitle(Text(resource.caption));
    const QFont font = dialog->font();

    auto* layout = new QVBoxLayout(dialog.get());
    // The size is worked out below; a top-level layout would size the dialog from the labels'
    // one-line minimum heights, not from the height of their wrapped text, and cut it off.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    for (const DialogRow& row : resource.rows) {
        auto* line = new QHBoxLayout;
        for (const std::string_view text : row.texts) {
            auto* label = new QLabel(Text(text), dialog.get());
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            line->addWidget(label, 1);
        }
        layout->addLayout(line);
    }
    layout->addStretch(1);
    layout->addWidget(AddOkButton(*dialog, font), 0, Qt::AlignHCenter);
    // The resource's size, grown where this font needs more room: as wide as the widest word
    // of a column needs, and as high as the texts wrapped at that width.
    const QSize units = DialogUnitsToPixels(resource.widthUnits, resource.heightUnits, font);
    const int width = std::max(units.width(), layout->totalMinimumSize().width());
    const int height = std::max(units.height(), layout->totalHeightForWidth(width));
    dialog->setFixedSize(width, height);
    return dialog;
}

std::unique_ptr<QDialog> BuildAboutBox(QWidget* parent)
{
    const AboutBoxResource& about = AboutBox();
    auto dialog = std::make_unique<QDialog>(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setModal(true);
    dialog->setWindowTitle(Text(about.caption));
    QFont font = dialog->font();
    font.setPointSize(about.fontPointSize);
    dialog->setFont(font);
    const QFontMetrics metrics(font);

    // Each text stands at its point and is centred in the frame: its box reaches as far past
    // the frame's middle as its point stands before it. A font whose letters are wider than its
    // average (a monospaced one) may need more than the box; then the frame and the dialog grow
    // by what the widest text lacks, half on each side of every centred item.
    const auto centredBox = [&](DialogPoint at, int heightUnits) {
        const int width = about.frame.width - 2 * (at.x - about.frame.x);
        return DialogRect({ at.x, at.y, width, heightUnits }, font);
    };
    QRect titleBox = centredBox(about.titleAt, 10);
    QRect platformBox = centredBox(about.platformLineAt, 10);
    const int lacking
        = std::max({ 0, metrics.horizontalAdvance(Text(about.title)) - titleBox.width(),
            metrics.horizontalAdvance(Text(about.platformLine)) - platformBox.width() });
    const int grow = lacking + lacking % 2;
    const auto centredGrow = [grow](QRect box) { return box.adjusted(0, 0, grow, 0); };
    const auto shift = [grow](QRect box) { return box.translated(grow / 2, 0); };

    auto* frame = new QFrame(dialog.get());
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("QFrame { border: 1px solid black; }"));
    frame->setGeometry(centredGrow(DialogRect(about.frame, font)));

    auto* title = new QLabel(Text(about.title), dialog.get());
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(centredGrow(titleBox));

    auto* icon = new QLabel(dialog.get());
    icon->setPixmap(ApplicationIcon().pixmap(32, 32));
    const QSize iconAt = DialogUnitsToPixels(about.iconAt.x, about.iconAt.y, font);
    icon->setGeometry(shift(QRect(iconAt.width(), iconAt.height(), 32, 32)));

    auto* platform = new QLabel(Text(about.platformLine), dialog.get());
    platform->setAlignment(Qt::AlignCenter);
    platform->setGeometry(centredGrow(platformBox));

    QPushButton* ok = AddOkButton(*dialog, font);
    ok->setGeometry(shift(DialogRect(about.okButton, font)));
    dialog->setFixedSize(
        DialogUnitsToPixels(about.widthUnits, about.heightUnits, font) + QSize(grow, 0));
    return dialog;
}
