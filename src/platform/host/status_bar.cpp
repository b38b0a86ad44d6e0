/*
 * Paints a black band across the target's top, as tall as the status bar's share of the screen.
 */
#include "platform/host/status_bar.h"

namespace qv {

void paintStatusBar(QPainter& p, const DeviceProfile& profile, const QRectF& target) {
  if (profile.statusBarHeightPx <= 0 || profile.screenHeightPx <= 0) return;
  // A bar of 48 px on a 1920 px screen is 24 high on a target 960 high.
  const qreal height = target.height() * profile.statusBarHeightPx / profile.screenHeightPx;
  p.fillRect(QRectF(target.left(), target.top(), target.width(), height), Qt::black);
}

}  // namespace qv
