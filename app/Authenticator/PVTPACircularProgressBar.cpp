/*
 * Passes the base ring its frame, the track colour D3DBF0 and the line width of 9.
 */
#include "app/Authenticator/PVTPACircularProgressBar.h"

#include "app/UIColorExtension.h"

namespace keyvant {

PVTPACircularProgressBar::PVTPACircularProgressBar(platform::ui::Rect frame)
    : CircularProgressBar(frame, UIColorExtension::fromHexString("D3DBF0"), kLineWidth) {}

}  // namespace keyvant
