#include "canvas_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

CanvasWidget::CanvasWidget(QWidget& window, CanvasView& view)
    : QWidget(&window)
    , m_view(view)
    , m_image(clientWidth, clientHeight, QImage::Format_RGB32)
{
    setFixedSize(clientWidth, clientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_image.fill(ToQRgb(LightGray));
}

void CanvasWidget::PaintAsUncovered()
{
    m_platformPaintDue = true;
    update();
}

void CanvasWidget::InvalidateAnalysisArea()
{
    if (m_pendingRepaint.IsEmpty())
        m_pendingRepaint = analysisArea;
    if (m_scale != 1) {
        update();
        return;
    }
    update(analysisArea.left, analysisArea.top, analysisArea.right - analysisArea.left,
        analysisArea.bottom - analysisArea.top);
}

void CanvasWidget::SetScale(double scale)
{
    m_scale = scale;
    setFixedSize(static_cast<int>(std::lround(clientWidth * scale)),
        static_cast<int>(std::lround(clientHeight * scale)));
    update();
}

void CanvasWidget::PaintPending()
{
    if (m_platformPaintDue) {
        m_platformPaintDue = false;
        m_pendingRepaint = {};
        m_image.fill(ToQRgb(LightGray));
        Canvas canvas(m_image);
        m_view.Paint(canvas);
    } else if (!m_pendingRepaint.IsEmpty()) {
        Canvas canvas(m_image, m_pendingRepaint);
        m_pendingRepaint = {};
        m_view.Paint(canvas);
    }
}

void CanvasWidget::DrawDirect(const std::function<void(Canvas&)>& routine)
{
    Canvas canvas(m_image);
    routine(canvas);
    update();
}

void CanvasWidget::paintEvent(QPaintEvent* event)
{
    PaintPending();
    QPainter painter(this);
    // On a scaled screen every canvas pixel becomes a block of whole screen pixels, never a
    // blend of its neighbours, so lines and text stay crisp: k x k at a whole device pixel ratio
    // k, which the program asks Qt for (display_scale.h), and one or two screen pixels wide at a
    // fractional ratio forced through QT_SCALE_FACTOR.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (m_scale == 1) {
        painter.drawImage(event->rect(), m_image, event->rect());
        return;
    }
    // At a chosen scale the whole image is drawn stretched; the painter clips it to the region.
    painter.drawImage(QRectF(rect()), m_image);
}

void CanvasWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPointF position = event->position() / m_scale;
        m_view.LeftButtonPress(
            std::clamp(static_cast<int>(std::floor(position.x())), 0, clientWidth - 1),
            std::clamp(static_cast<int>(std::floor(position.y())), 0, clientHeight - 1));
    }
}
