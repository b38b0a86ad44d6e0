#pragma once
// The phone's status bar as both hosts draw it: a band in the system's default style across the
// top of the screen, over whatever the app draws there.
#include <QPainter>
#include <QRectF>

#include "platform/system/device_profile.h"

namespace qv {

// Paints the band over `target`, the whole screen as it is drawn (any scale).
void paintStatusBar(QPainter& p, const DeviceProfile& profile, const QRectF& target);

}  // namespace qv
