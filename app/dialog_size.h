#pragma once

#include <QSize>

class QDialog;
class QPlainTextEdit;

// Sizes `dialog` to its text, as the help dialogs are: wide enough for its caption and its
// buttons, wider for a long line of `list` (up to half as wide again) while the list is shown,
// and as high as the texts wrapped at that width. The list is made as high as its lines wrapped
// at that width, up to `listLinesShown` lines; a longer list scrolls. The dialog's layout must
// leave the size to this (QLayout::SetNoConstraint): a top-level layout would size the dialog
// from wrapping labels' one-line minimum heights and cut their text off.
void FitDialogToText(QDialog& dialog, QPlainTextEdit& list, int listLinesShown);

// The size of a dialog of wrapping texts: `widthUnits` dialog units wide, or as wide as its
// layout needs, and as high as its texts wrapped at that width. Its layout must leave the size to
// the caller (QLayout::SetNoConstraint), for the reason above.
QSize WrappedDialogSize(QDialog& dialog, int widthUnits);
