#include "dialog_size.h"

#include "dialogs.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

void FitDialogToText(QDialog& dialog, QPlainTextEdit& list, int listLinesShown)
{
    QLayout& layout = *dialog.layout();
    const QFontMetrics metrics(dialog.font());
    QFont captionFont = dialog.font();
    captionFont.setBold(true);
    // The window manager's title bar holds the caption beside its icon and buttons, about as
    // wide as six lines are high.
    const int caption
        = QFontMetrics(captionFont).horizontalAdvance(dialog.windowTitle()) + 6 * metrics.height();
    const int reading = DialogUnitsToPixels(260, 0, dialog.font()).width();
    int width = std::max({ reading, caption, layout.totalMinimumSize().width() });
    if (list.isVisibleTo(&dialog)) {
        const QMargins outside = layout.contentsMargins();
        // Between the list's edges and its text: the frame and the document's margin.
        const int inside = 2 * list.frameWidth()
            + 2 * static_cast<int>(std::ceil(list.document()->documentMargin()));
        const QStringList lines = list.toPlainText().split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        width = std::max(width,
            std::min(widest + inside + outside.left() + outside.right() + 1, reading * 3 / 2));
        // The lines as the list wraps them at its width, as far as the list shows them.
        const int shown = listLinesShown * metrics.lineSpacing();
        const int textWidth = width - outside.left() - outside.right() - inside;
        int height = 0;
        for (const QString& line : lines) {
            height += metrics
                          .boundingRect(QRect(0, 0, textWidth, shown), Qt::TextWordWrap,
                              line.isEmpty() ? QStringLiteral(" ") : line)
                          .height();
            if (height > shown)
                break;
        }
        // Half a line more than the text needs, so that the lines are never cut by a pixel of
        // rounding, which would bring a scroll bar.
        list.setFixedHeight(std::min(height, shown) + inside + metrics.height() / 2);
    }
    layout.invalidate();
    dialog.setFixedSize(width, layout.totalHeightForWidth(width));
}

QSize WrappedDialogSize(QDialog& dialog, int widthUnits)
{
    QLayout& layout = *dialog.layout();
    layout.invalidate();
    const int width = std::max(DialogUnitsToPixels(widthUnits, 0, dialog.font()).width(),
        layout.totalMinimumSize().width());
    return { width, layout.totalHeightForWidth(width) };
}
