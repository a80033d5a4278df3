#pragma once

namespace searchclient {

// A wiki of the user's own, or one the user subscribes to.
enum class LorraPortalType { PERSONAL, SUBSCRIBED };

}  // namespace searchclient
