#pragma once
// The two ways the frame shows that the app is waiting for the service: the boxed indicator (a
// dark box in the upper middle of the screen with a turning spinner, the logo inside it and a
// label, optionally over a dimming overlay that blocks the screen) and the platform's activity
// indicator. Both lie in the stage's overlay layers, above every screen, and survive screen
// changes; at most one boxed indicator exists at a time.
#include <memory>
#include <optional>
#include <string>

#include "platform/display/display_object.h"

namespace qv::app {

class Frame;

// The boxed indicator's parts in the stage's overlay layer, absent while it is not shown: the box
// group and its dimming overlay.
struct LoadingIndicatorState {
  GroupPtr loadingIndicatorContainer;
  std::shared_ptr<Rect> loadingIndicatorBackgroundOverlay;
};

// Shows the boxed indicator with `label` ("Loading" when absent), over the overlay unless
// `overlay` is 0. `progress` is accepted and not used (callers pass 0). A box already shown is
// replaced.
void showCustomLoadingIndicator(Frame& frame, std::optional<std::string> label = std::nullopt,
                                int progress = 0, std::optional<int> overlay = std::nullopt);
// Removes the box and the overlay; harmless when nothing is shown.
void hideCustomLoadingIndicator(Frame& frame);

// The platform's activity indicator, on and off.
void showLoadingIndicator(Frame& frame);
void hideLoadingIndicator(Frame& frame);

}  // namespace qv::app
