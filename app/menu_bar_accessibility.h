#pragma once

class QAccessibleInterface;
class QObject;

// The accessible menu bar of a window, whose Help popup stands in a bar of its own at the right
// end (the bar's corner widget): one bar with every popup as its child, Help last, so that a
// screen reader finds Help where it finds the others. Null for an object that is no menu bar.
QAccessibleInterface* MenuBarAccessible(QObject* object);
