#pragma once
// Paints the display tree with QPainter: onto a window, or into a QImage / PNG file headless.
//
// The target shows the stage's visible bounds (the letterboxed content area): content
// coordinates are scaled to the target's pixel size, and the bars around the content take the
// stage's background colour.
#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <string>

#include "platform/display/stage.h"

namespace qv {

// Paints the whole stage into `target` (a rectangle of the painter's device, in its pixels).
void paintStage(QPainter& painter, const Stage& stage, const QRectF& target);

// Paints one object and its children. `parent` maps the object's parent coordinates to the
// device, `parentAlpha` is the product of the ancestors' alphas.
void paintObject(QPainter& painter, const DisplayObject& obj, const QTransform& parent, float parentAlpha);

// The stage rendered into a new picture of `sizePx`.
QImage renderStage(const Stage& stage, QSize sizePx);

// Writes a picture as PNG; on failure says why in `error`.
bool writePng(const QImage& image, const std::string& path, std::string* error = nullptr);

// A colour of the display tree as Qt takes it.
QColor toQColor(Color c);

// A paint as a brush over the local box (0, 0, w, h).
QBrush brushFor(const Paint& p, float w, float h);

// The painter's device transform for content coordinates onto `target`.
QTransform contentToTarget(const Stage& stage, const QRectF& target);

}  // namespace qv
