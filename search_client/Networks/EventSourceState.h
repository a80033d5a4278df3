/*
 * Names the three stages a client's event stream connection can report.
 */
#pragma once

namespace searchclient {

enum class EventSourceState { connecting, open, closed };

}  // namespace searchclient
