#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;
class QPainterPath;

// Painting helpers for the vacuum-fluorescent look of the front panel: seven-segment digits
// with dim unlit segments, glowing fills and texts, and the panel's fonts and palette.
// Stateless; every function leaves the painter's state as it found it.
// GUI thread (or any thread that owns the painter's device).
namespace Vfd {

// Each dim colour is the unlit or background counterpart of its bright colour.
inline constexpr QColor Background{0x06, 0x08, 0x09};
inline constexpr QColor Cyan{0x56, 0xF0, 0xE2};
inline constexpr QColor CyanDim{0x12, 0x3A, 0x38};
inline constexpr QColor Amber{0xFF, 0xB6, 0x42};
inline constexpr QColor AmberDim{0x3E, 0x2C, 0x10};
inline constexpr QColor Red{0xFF, 0x48, 0x38};
inline constexpr QColor RedDim{0x40, 0x14, 0x12};
inline constexpr QColor White{0xE2, 0xF6, 0xF4};
inline constexpr QColor WhiteDim{0x2C, 0x38, 0x38};

// Width that drawSevenSegment uses for text at this height; 0 for an empty text.
double sevenSegmentWidth(const QString &text, double height);

// Paints text as seven-segment cells as tall as rect, right-aligned in it (a wider text
// extends past the left edge). A positive skew leans the digits forward about the bottom
// edge. Returns the width used.
double drawSevenSegment(QPainter &painter, const QRectF &rect, const QString &text,
                        const QColor &on, const QColor &off, double skewDegrees);

// Fills path with color and a halo glowWidth wide.
void fillGlow(QPainter &painter, const QPainterPath &path, const QColor &color, double glowWidth);

// Draws text with a soft halo; flags as for QPainter::drawText.
void drawGlowText(QPainter &painter, const QRectF &rect, int flags, const QString &text,
                  const QColor &color);

QFont captionFont(int pixelSize, bool bold);
QFont labelFont(int pixelSize);

} // namespace Vfd
