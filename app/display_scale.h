#pragma once

// The canvas is drawn pixel for pixel, so the windows are shown at a whole scale: the largest
// whole factor not above the scale the screen asks for (1.5 gives 1, 2.5 gives 2), every canvas
// pixel then a square of whole screen pixels. QT_SCALE_FACTOR_ROUNDING_POLICY overrides the
// rounding, and a factor forced through QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS is used as
// given (Qt does not round those).

// Before the QApplication is made: asks Qt to round the screens' scale down.
void UseWholeScaleFactors();

// Once the QApplication exists: sizes Qt's text to the rounded scale. Qt gives the part of the
// screen's scale that the rounding drops to the text instead (at 1.5 rounded to 1 it sizes text
// at 144 dots per inch), which would overflow the fixed buttons and menus; they were laid out
// for 96 dots per inch at the scale the windows are shown at.
void SizeTextForWholeScale();
