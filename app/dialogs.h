#pragma once

#include "resources.h"

#include <QSize>

#include <memory>

class QDialog;
class QFont;
class QIcon;
class QWidget;

// Dialog units in pixels for `font`: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height.
QSize DialogUnitsToPixels(int widthUnits, int heightUnits, const QFont& font);

// The "TG" icon at every size the program ships.
QIcon ApplicationIcon();

// The help dialog of `resource`, modal over `parent`, not yet shown.
std::unique_ptr<QDialog> BuildHelpDialog(const HelpDialogResource& resource, QWidget* parent);

// The About box, modal over `parent`, not yet shown.
std::unique_ptr<QDialog> BuildAboutBox(QWidget* parent);
