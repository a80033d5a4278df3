#pragma once

namespace platform::ui {

// What the device reports to the key window: a touch, a motion (the shake) or a remote control.
enum class EventType { touches = 0, motion = 1, remoteControl = 2 };
enum class EventSubtype { none = 0, motionShake = 1 };

struct Event {
  EventType type = EventType::touches;
  EventSubtype subtype = EventSubtype::none;
};

}  // namespace platform::ui
