#pragma once

#include "canvas.h"

#include <QImage>
#include <QWidget>

#include <functional>

// What the client area shows and answers: the view of the window that holds it.
class CanvasView {
public:
    // The view's drawing: every paint draws the whole view, the canvas clips it.
    virtual void Paint(Canvas& canvas) = 0;
    // A left-button press at a client pixel; only a few views answer it.
    virtual void LeftButtonPress(int x, int y) = 0;

protected:
    ~CanvasView() = default;
};

// The 640 x 440 client area. Its image is what the screen shows: Qt's paint events only copy it
// out, and the window's own paint runs when the window is first shown or uncovered (on an image
// cleared to LightGray) or after InvalidateAnalysisArea (clipped to the analysis area, not
// cleared).
class CanvasWidget final : public QWidget {
public:
    // A child of `window`, showing `view`.
    CanvasWidget(QWidget& window, CanvasView& view);

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }

    // The paint the platform asks for: clear to LightGray, then paint the whole view.
    void PaintAsUncovered();
    // Marks the analysis area for the next paint, without erasing it.
    void InvalidateAnalysisArea();
    // Runs a pending paint now instead of waiting for the event loop.
    void PaintPending();
    // Draws at once on the whole client area, outside any paint, and shows the result.
    void DrawDirect(const std::function<void(Canvas&)>& routine);

    // Shows each canvas pixel as a square `scale` logical pixels a side (1 unless the player
    // chose a scale, view_zoom.h); the widget's fixed size follows, and presses are taken back
    // to canvas pixels.
    void SetScale(double scale);
    double scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CanvasView& m_view;
    QImage m_image;
    bool m_platformPaintDue = true;
    PixelRect m_pendingRepaint {};
    double m_scale = 1;
};
